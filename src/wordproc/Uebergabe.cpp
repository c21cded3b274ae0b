/*
 * Carries the active document's text into speech and into the reading window, saves it for the
 * send window, and imports a saved mail. Text for speech and reading passes through
 * ohneSeitenumbruch. Vorlesetext and Uebergabetext choose between the selection and the whole
 * document. The send window is a function-local callable that stays empty until the program
 * assigns one.
 */
#include "wordproc/Uebergabe.h"

#include "common/NichtVorhanden.h"
#include "documents/MailText.h"
#include "documents/MimeMessage.h"
#include "platform/doccontrol/DocControl.h"
#include "platform/richtext/TextField.h"
#include "platform/ui/Dialoge.h"
#include "reading/frmLesen.h"
#include "speech/Sprachsteuerung.h"
#include "speech/Sprechen.h"
#include "wordproc/Datei.h"
#include "wordproc/Vorlesen.h"
#include "wordproc/frmMDIChild.h"
#include "wordproc/frmMDIParent.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

using sprache::Alles_stoppen;
using sprache::Ansage_sprechen;
using sprache::Textstuecke;

using lesen::frmLesen;

using gemeinsam::Nicht_vorhanden_Text;
using gemeinsam::Nicht_vorhanden_Titel;

using richtext::TextField;

using ui::MsgBox;
using ui::dialoge;
using ui::vbInformation;
using ui::vbOKOnly;

namespace wp {

namespace {
// The reading window and the speech know no pages: a page break is a paragraph end there.
QString ohneSeitenumbruch(QString text)
{
    // Each form feed becomes CR LF, so the text grows by one character per page break.
    return text.replace(QChar(12), QLatin1String("\r\n"));
}
} // namespace

void Dokument_vorlesen(frmMDIParent &f)
{
    frmMDIChild *w = f.ActiveForm();
    if (!w)
        return;
    // Running speech stops before the text is chosen, even when a message then ends the command.
    Alles_stoppen();
    const DocControl &tx = *w->TXTextControl1;
    const Vorlesewahl v = Vorlesetext(ohneSeitenumbruch(tx.Text()), ohneSeitenumbruch(tx.SelText()));
    if (!v.meldung.isEmpty()) {
        MsgBox(v.meldung, vbInformation | vbOKOnly, QString(), &f);
        return;
    }
    if (v.text.isEmpty())
        return;
    // The pieces are queued in order, each as its own announcement.
    for (const QString &stueck : Textstuecke(v.text))
        Ansage_sprechen(stueck);
}

void Text_zu_Tormand(frmMDIParent &f, bool hinzufuegen)
{
    frmMDIChild *w = f.ActiveForm();
    frmLesen *lesen = frmLesen::offen();
    if (!w || !lesen)
        return;
    const DocControl &tx = *w->TXTextControl1;
    const QString text = Uebergabetext(ohneSeitenumbruch(tx.Text()), ohneSeitenumbruch(tx.SelText()));
    // the reading modes keep positions in the old text: they end before it changes
    Alles_stoppen();
    TextField &anzeige = lesen->txtAnzeige();
    // With hinzufuegen, Hinzugefuegt joins the new text to what the window already shows.
    anzeige.setText(hinzufuegen ? Hinzugefuegt(anzeige.Text(), text) : text);
}

std::function<void(QWidget *, const QString &)> &Versandfenster()
{
    static std::function<void(QWidget *, const QString &)> f;
    return f;
}

void Versand_als_Anhang(frmMDIParent &f)
{
    // A QPointer turns null if the window is deleted during the save or the send window, and the
    // check below relies on that.
    QPointer<frmMDIChild> w = f.ActiveForm();
    if (!w)
        return;
    // Cleared first, so a name left over from an earlier save is not attached after a cancelled
    // one.
    LastSaveAsName().clear();
    FileSaveAs(f);
    // empty after a cancelled or failed save: nothing is attached then
    const QString anhang = LastSaveAsName();
    if (!Versandfenster()) {
        MsgBox(Nicht_vorhanden_Text(QStringLiteral("Versand als E-Mail Anhang")), vbInformation,
               Nicht_vorhanden_Titel, &f);
        return;
    }
    Versandfenster()(&f, anhang);
    // the document window comes back to the front
    if (w)
        if (QMdiSubWindow *sw = f.rahmen(w)) {
            f.mdiArea()->setActiveSubWindow(sw);
            sw->raise();
        }
}

void EMail_Import(frmMDIChild &w)
{
    const auto wahl = dialoge().oeffnen({.titel = QStringLiteral("Open"),
                                         .filter = QStringLiteral("E-Mail (*.eml)|*.eml"),
                                         .eltern = &w});
    if (!wahl || wahl->pfad.isEmpty())
        return;
    dokumente::MimeMessage m;
    // When the file cannot be loaded, the document text stays as it was.
    if (m.LoadFromFile(wahl->pfad))
        w.TXTextControl1->setText(dokumente::Mail_Klartext(m));
    w.DirtyFlag = true;
}

} // namespace wp
