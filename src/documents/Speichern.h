#pragma once
#include <QString>

namespace richtext { class TextField; }
namespace wp {
class Document;
}
class QWidget;

namespace dokumente {

class DateiBrowser;

// Saving and printing the reading window's text.

// What the save dialog remembers from one call to the next (its own, not the open dialog's, so
// an imported file is never offered for overwriting).
struct SpeicherDialogZustand {
    QString dateiname;
    int filterIndex = 1;
};

struct SpeicherErgebnis {
    bool gespeichert = false;
    bool abgebrochen = false;
    QString pfad;          // where it went
    QString meldung;       // message shown on failure
};

// The name the text is saved under: with the text entry (1) a ".rtf" ending becomes ".txt", with
// the RTF entry (2) a ".txt" ending becomes ".rtf" (exact case; folders stay as they are).
QString Speichername(const QString &gewaehlt, int filterIndex);

// Menu "&Speichern", F4, toolbar "Speichern": save dialog, then the text as plain text (entry 1)
// or RTF (entry 2). The file is written completely beside the old one and then put in its place.
SpeicherErgebnis Datei_speichern(richtext::TextField &txtAnzeige, SpeicherDialogZustand &zustand,
                                 DateiBrowser *browser = nullptr, QWidget *eltern = nullptr);

// The window's text into the document (emptied first), then the print preview.
void Druckvorschau(richtext::TextField &txtAnzeige, wp::Document &dokument, QWidget *eltern = nullptr);

} // namespace dokumente
