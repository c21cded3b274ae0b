#pragma once
#include "documents/DokumentImport.h"

namespace richtext { class TextField; }
class QWidget;

namespace dokumente {

class DateiBrowser;

// The widget side of the import: the window's text field takes the finished document, messages and
// the open dialog go through the dialog service, the hourglass is the application's wait cursor,
// and the file browser (if any) follows the import.
class ImportFeld : public ImportFenster
{
public:
    virtual richtext::TextField &txtAnzeige() = 0;
    virtual QWidget *fensterWidget() { return nullptr; } // parent of the message boxes
    DateiBrowser *browser = nullptr;

    void textUebernehmen(std::unique_ptr<QTextDocument> dok, QString text) override;
    int textLaenge() override;
    void textFokus() override;
    void meldung(const QString &text, Symbol symbol, const QString &titel) override;
    void sanduhr(bool an) override;
    std::optional<Wahl> dateiWaehlen(const QString &titel, const QString &filter, int filterIndex,
                                     const QString &dateiname) override;
    void browserAktualisieren() override;
    void dateilisteAktualisieren() override;
    void setDateilisteAktiv(bool aktiv) override;
    void browserZuDatei(const QString &pfad) override;
};

// The browser's Enter imports (Datei_oeffnen), its double-click imports and records the document
// (Datei_doppelklick).
void browserVerbinden(DokumentImport &import, DateiBrowser &browser);

} // namespace dokumente
