/*
 * Implements ImportFenster's hooks with widgets. The document goes into txtAnzeige, and messages
 * and the open dialog go through the dialog service with fensterWidget as parent. The hourglass
 * uses QApplication's override-cursor stack, and the browser hooks forward to browser when it is
 * set. browserVerbinden wires the browser's signals to the import.
 */
#include "documents/ImportFeld.h"

#include "documents/DateiBrowser.h"
#include "platform/richtext/TextField.h"
#include "platform/ui/Dialoge.h"

#include <QApplication>

using ui::DateiDialog;
using ui::MsgBox;
using ui::dialoge;
using ui::vbCritical;
using ui::vbExclamation;
using ui::vbOKOnly;

namespace dokumente {

void ImportFeld::textUebernehmen(std::unique_ptr<QTextDocument> dok, QString text)
{
    txtAnzeige().setTextDocument(std::move(dok), std::move(text));
}

int ImportFeld::textLaenge() { return txtAnzeige().TextLength(); }

void ImportFeld::textFokus() { txtAnzeige().setFocus(); }

void ImportFeld::meldung(const QString &text, Symbol symbol, const QString &titel)
{
    // Kritisch maps to vbCritical, Warnung to vbExclamation, and any other symbol to a plain
    // vbOKOnly box.
    const int stil = symbol == Symbol::Kritisch ? int(vbCritical) : symbol == Symbol::Warnung ? int(vbExclamation) : int(vbOKOnly);
    MsgBox(text, stil, titel, fensterWidget());
}

void ImportFeld::sanduhr(bool an)
{
    // Override cursors stack, so every sanduhr(true) needs a matching sanduhr(false), or the wait
    // cursor stays.
    if (an)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

std::optional<ImportFenster::Wahl> ImportFeld::dateiWaehlen(const QString &titel, const QString &filter,
                                                            int filterIndex, const QString &dateiname)
{
    DateiDialog d;
    d.titel = titel;
    d.filter = filter;
    d.filterIndex = filterIndex;
    d.dateiname = dateiname;
    d.eltern = fensterWidget();
    const auto wahl = dialoge().oeffnen(d);
    // A cancelled dialog gives nullopt; otherwise the path and the chosen filter index are passed
    // back.
    if (!wahl)
        return std::nullopt;
    return Wahl{wahl->pfad, wahl->filterIndex};
}

void ImportFeld::browserAktualisieren()
{
    // With no browser set, this hook and the three after it do nothing.
    if (browser)
        browser->Aktualisieren();
}

void ImportFeld::dateilisteAktualisieren()
{
    if (browser)
        browser->DateilisteAktualisieren();
}

void ImportFeld::setDateilisteAktiv(bool aktiv)
{
    if (browser)
        browser->setDateilisteAktiv(aktiv);
}

void ImportFeld::browserZuDatei(const QString &pfad)
{
    if (browser)
        browser->setDateiPfad(pfad);
}

void browserVerbinden(DokumentImport &import, DateiBrowser &browser)
{
    // The lambdas hold import by reference. Passing &import as the context object drops the
    // connections when the import is destroyed.
    QObject::connect(&browser, &DateiBrowser::dateiEnter, &import,
                     [&import](const QString &p) { import.Datei_oeffnen(p); });
    QObject::connect(&browser, &DateiBrowser::dateiDoppelklick, &import,
                     [&import](const QString &p) { import.Datei_doppelklick(p); });
}

} // namespace dokumente
