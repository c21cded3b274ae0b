#include "wordproc/Datei.h"

#include "documents/preview/frmPrintPreview.h"
#include "platform/doccontrol/DocControl.h"
#include "platform/doccontrol/Document.h"
#include "platform/ui/Dialoge.h"
#include "wordproc/Global.h"
#include "wordproc/Regeln.h"
#include "wordproc/frmMDIChild.h"
#include "wordproc/frmMDIParent.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <functional>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDir>
#include <QPointer>

using richtext::RichTextError;

using ui::DateiDialog;
using ui::DruckDialog;
using ui::MsgBox;
using ui::dialoge;
using ui::vbExclamation;
using ui::vbOKOnly;

namespace wp {

namespace {
const QString DokumentFilter = QStringLiteral(
    "Microsoft Word (*.doc)|*.doc|Rich Text Format (*.rtf)|*.rtf|Hypertext Markup Language (*.htm)|*.htm|"
    "Text Documents (*.txt)|*.txt");

// The hourglass while a file is read or written.
struct Sanduhr {
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() { QApplication::restoreOverrideCursor(); }
};

// Runs a step on a file under the hourglass; its error is shown once the pointer is back. True
// when it worked.
bool mitSanduhr(QWidget *eltern, const std::function<RichTextError()> &schritt)
{
    RichTextError e;
    {
        Sanduhr s;
        e = schritt();
    }
    if (e.failed())
        MsgBox(e.description, vbOKOnly, QString(), eltern);
    return e.ok();
}

} // namespace

QString &LastSaveAsName()
{
    static QString name;
    return name;
}

void FileOpen(frmMDIParent &f, QString &pfad)
{
    if (pfad.isEmpty()) {
        DateiDialog d;
        d.titel = QStringLiteral("Öffnen");
        // Word documents of both kinds; the program's own documents and every file can be chosen as well
        d.filter = QString(DokumentFilter).replace(QStringLiteral("|*.doc|"), QStringLiteral("|*.doc;*.docx|"))
                   + QStringLiteral("|TormandPRO Dokument (*.txm)|*.txm|alle Dateien (*.*)|*");
        d.filterIndex = 1;
        d.eltern = &f;
        const auto e = dialoge().oeffnen(d);
        if (!e)
            return;
        f.CmDialog1.filterIndex = e->filterIndex;
        pfad = e->pfad;
    }
    pfad = ohneAnfuehrungszeichen(pfad);
    OpenDocument(f, pfad, GetStreamType(pfad));
}

frmMDIChild *OpenDocument(frmMDIParent &f, const QString &pfad, int streamType)
{
    if (streamType == 12) {
        MsgBox(QStringLiteral("Die Datei \"%1\" ist ein PDF-Dokument. PDF-Dokumente kann die Textverarbeitung "
                              "nur schreiben (Export), nicht öffnen.").arg(pfad),
               vbExclamation, QString(), &f);
        return nullptr;
    }
    // the window the user was working in, which stays in front when the file cannot be read
    QPointer<QMdiSubWindow> vorher = f.mdiArea()->currentSubWindow();
    frmMDIChild *w = f.neuesDokument();
    DocControl &tx = *w->TXTextControl1;
    tx.setLoadSaveAttribute(37, 1);
    // page values the file gives replace the new window's, the others stay
    RichTextError e;
    {
        Sanduhr s;
        w->ohneAenderung([&] { e = tx.LoadFile(pfad); });
    }
    if (e.failed()) {
        if (QMdiSubWindow *sw = f.rahmen(w))
            delete sw;
        if (vorher)
            f.mdiArea()->setActiveSubWindow(vorher);
        UpdateToolbarButtons(f);
        f.menuleisteAktualisieren();
        MsgBox(oeffnenFehler(e.description, pfad), vbOKOnly, frmMDIParent::Titel, &f);
        if (vorher) {
            // the box gave the focus back to whichever window; the user's window takes it again
            f.mdiArea()->setActiveSubWindow(vorher);
            if (auto *alt = qobject_cast<frmMDIChild *>(vorher->widget()))
                alt->TXTextControl1->setFocus();
        }
        return nullptr;
    }
    w->DirtyFlag = false;
    w->setPfad(QFileInfo(pfad).absoluteFilePath());
    w->setCaption(pfad.toUpper());
    f.zeigeDokument(w);
    UpdateToolbarButtons(f);
    return w;
}

void FileSave(frmMDIParent &f)
{
    frmMDIChild *w = f.ActiveForm();
    if (!w)
        return;
    const QString name = w->namenlos() || w->pfad().isEmpty() ? SaveAsDialog(f) : w->pfad();
    if (!name.isEmpty())
        SaveDocument(*w, name);
}

void FileSaveAs(frmMDIParent &f)
{
    frmMDIChild *w = f.ActiveForm();
    if (!w)
        return;
    const QString name = SaveAsDialog(f);
    // only a name that now holds the document counts
    LastSaveAsName() = !name.isEmpty() && SaveDocument(*w, name) ? name : QString();
}

QString SaveAsDialog(frmMDIParent &f)
{
    DateiDialog d;
    d.titel = QStringLiteral("Speichern unter");
    d.filter = DokumentFilter;
    d.filterIndex = f.CmDialog1.filterIndex;
    d.standardEndung = QStringLiteral("txm");
    d.eltern = &f;
    const auto e = dialoge().speichern(d);
    if (!e)
        return {};
    f.CmDialog1.filterIndex = e->filterIndex;
    return e->pfad;
}

bool SaveDocument(frmMDIParent &f, const QString &pfad)
{
    frmMDIChild *w = f.ActiveForm();
    return w && SaveDocument(*w, pfad);
}

bool SaveDocument(frmMDIChild &w, const QString &pfad)
{
    // the own format with its page header, HTML, RTF, Word and PDF with the page values
    if (!mitSanduhr(&w, [&] { return w.TXTextControl1->SaveFile(pfad); }))
        return false;
    w.setPfad(QFileInfo(pfad).absoluteFilePath());
    w.setCaption(pfad.toUpper());
    w.DirtyFlag = false;
    UpdateToolbarButtons(w.frame());
    return true;
}

void FileExport(frmMDIParent &f)
{
    if (!f.ActiveForm())
        return;
    const QString name = ExportDialog(f);
    if (!name.isEmpty())
        ExportDocument(f, name);
}

QString ExportDialog(frmMDIParent &f)
{
    DateiDialog d;
    d.titel = QStringLiteral("Export");
    d.filter = QStringLiteral("Portable Document Format (*.pdf)|*.pdf");
    d.standardEndung = QStringLiteral("pdf");
    d.eltern = &f;
    const auto e = dialoge().speichern(d);
    return e ? e->pfad : QString();
}

bool ExportDocument(frmMDIParent &f, const QString &pfad)
{
    frmMDIChild *w = f.ActiveForm();
    if (!w)
        return false;
    return mitSanduhr(&f, [&] { return w->TXTextControl1->ExportFile(pfad); });
}

void InsertTextFile(frmMDIParent &f)
{
    frmMDIChild *w = f.ActiveForm();
    if (!w)
        return;
    DateiDialog d;
    d.titel = QStringLiteral("Text einfügen");
    d.filter = QStringLiteral("Text (*.txt)|*.txt|RTF Format (*.rtf)|*.rtf");
    d.dateiname = f.CmDialog1.dateiname;
    d.filterIndex = f.CmDialog1.filterIndex;
    d.eltern = &f;
    const auto e = dialoge().oeffnen(d);
    if (!e)
        return;
    const QString name = e->pfad;
    f.CmDialog1.dateiname = QFileInfo(name).fileName();
    f.CmDialog1.filterIndex = e->filterIndex;
    const bool rtf = GetStreamType(name) == 5;
    if (!rtf) {
        // text goes in as UTF-8 or Windows-1252; other files would only bring garbage
        QFile datei(name);
        if (datei.open(QIODevice::ReadOnly) && istBinaer(datei.read(64 * 1024))) {
            MsgBox(QStringLiteral("Die Datei \"%1\" ist keine Textdatei und kann nicht eingefügt werden.")
                       .arg(QFileInfo(name).fileName()),
                   vbExclamation, QString(), &f);
            return;
        }
    }
    mitSanduhr(&f, [&] { return w->TXTextControl1->Load(name, 0, rtf ? 5 : 1, true); });
}

void FilePrint(frmMDIParent &f)
{
    frmMDIChild *w = f.ActiveForm();
    if (!w)
        return;
    DocControl &tx = *w->TXTextControl1;
    const int seiten = qMax(1, tx.CurrentPages());
    DruckDialog d = DruckDialog::alleSeiten(seiten);
    d.inDatei = true;   // without a printer a PDF file is the only way to paper
    d.eltern = &f;
    QPrinter drucker(QPrinter::HighResolution);
    // a PDF file offered by the print dialog is named after the document
    drucker.setDocName(w->pfad().isEmpty() ? w->caption() : QFileInfo(w->caption()).fileName());
    if (!dialoge().drucken(d, &drucker))
        return;
    const int von = d.seitenbereich ? d.von : 1;
    const int bis = d.seitenbereich ? d.bis : seiten;
    mitSanduhr(&f, [&] { return tx.PrintDoc(&drucker, w->caption(), von, bis, d.kopien); });
}

void ShowPreview(frmMDIParent &f)
{
    frmMDIChild *w = f.ActiveForm();
    if (!w)
        return;
    dokumente::frmPrintPreview vorschau(&f);
    vorschau.ShowPreview(*w->TXTextControl1);
}

} // namespace wp
