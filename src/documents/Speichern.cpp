/*
 * Lets the user save a text field's contents as plain text or RTF through a save dialog, and shows
 * a print preview of that text. Datei_speichern opens the dialog with the filter and name kept in
 * the caller's SpeicherDialogZustand from the last call, fits the file ending to the chosen filter
 * through Speichername, saves, and reports a failure in a message box.
 */
#include "documents/Speichern.h"

#include "documents/DateiBrowser.h"
#include "platform/doccontrol/Document.h"
#include "platform/richtext/TextField.h"
#include "platform/ui/Dialoge.h"
#include "documents/preview/frmPrintPreview.h"

#include <QFileInfo>

using richtext::RichTextError;
using richtext::TextField;

using ui::DateiDialog;
using ui::MsgBox;
using ui::dialoge;
using ui::vbExclamation;

namespace dokumente {

QString Speichername(const QString &gewaehlt, int filterIndex)
{
    // Only the part after the last slash is changed, so a folder name holding ".rtf" stays as it
    // is: "a.rtf/brief.rtf" with filter 1 gives "a.rtf/brief.txt".
    const qsizetype schnitt = gewaehlt.lastIndexOf(QLatin1Char('/')) + 1;
    const QString ordner = gewaehlt.left(schnitt);
    QString name = gewaehlt.mid(schnitt);
    if (filterIndex == 1)
        name.replace(QLatin1String(".rtf"), QLatin1String(".txt"));
    else if (filterIndex == 2)
        name.replace(QLatin1String(".txt"), QLatin1String(".rtf"));
    return ordner + name;
}

SpeicherErgebnis Datei_speichern(TextField &txtAnzeige, SpeicherDialogZustand &zustand,
                                 DateiBrowser *browser, QWidget *eltern)
{
    SpeicherErgebnis e;
    DateiDialog d;
    d.titel = QStringLiteral("TormandPRO - Datei speichern");
    d.filter = QStringLiteral("TXT-Datei (Text Format)|*.txt|RTF-Datei (Rich Text Format)|*.rtf");
    // Any kept index other than 2, including 0 before the first save, opens the dialog on the TXT
    // filter.
    d.filterIndex = zustand.filterIndex == 2 ? 2 : 1;
    d.dateiname = zustand.dateiname;
    d.standardEndung = QStringLiteral("txt");
    d.ueberschreibenFragen = false;
    d.eltern = eltern;
    const auto wahl = dialoge().speichern(d);
    if (!wahl || wahl->pfad.isEmpty()) {
        e.abgebrochen = true;
    } else {
        zustand.filterIndex = wahl->filterIndex;
        zustand.dateiname = wahl->pfad;
        // With any other filter index nothing is written, and the result is neither cancelled nor
        // saved.
        if (wahl->filterIndex == 1 || wahl->filterIndex == 2) {
            e.pfad = Speichername(wahl->pfad, wahl->filterIndex);
            const RichTextError err = txtAnzeige.SaveFile(
                e.pfad, wahl->filterIndex == 1 ? TextField::rtfText : TextField::rtfRTF);
            e.gespeichert = err.ok();
            if (err.failed()) {
                e.meldung = QStringLiteral("Die Datei ") + e.pfad
                            + QStringLiteral(" konnte nicht gespeichert werden. Grund: ") + err.description;
                MsgBox(e.meldung, vbExclamation, QString(), eltern);
            }
        }
    }
    // The file list is refreshed after a cancel or a failure too.
    if (browser)
        browser->DateilisteAktualisieren();
    return e;
}

void Druckvorschau(TextField &txtAnzeige, wp::Document &dokument, QWidget *eltern)
{
    // Cleared first so the preview shows only the field's current text.
    dokument.ResetContents();
    dokument.setText(txtAnzeige.Text());
    frmPrintPreview vorschau(eltern);
    vorschau.ShowPreview(dokument);
}

} // namespace dokumente
