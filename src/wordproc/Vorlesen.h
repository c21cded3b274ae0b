#pragma once
// What "Lesen" reads of a document: the selection or the whole text, and the messages when a
// long document has no fitting selection.
//
//   const Vorlesewahl v = Vorlesetext(tx.Text(), tx.SelText());
//   if (!v.meldung.isEmpty()) MsgBox(v.meldung, vbInformation); else if (!v.text.isEmpty()) ...
#include <QString>

namespace wp {

// From this many characters on only a selection is read, and only a shorter one.
inline constexpr qsizetype Vorlesegrenze = 25000;

inline const QString Meldung_Lange_Auswahl =
    QStringLiteral("Lange Dokumente bitte gleich zu Tormand senden!\r\nOder markieren Sie einen kleineren Textabschnitt.");
inline const QString Meldung_Keine_Auswahl = QStringLiteral("Bitte zunächst vorzulesenden Text markieren!");

struct Vorlesewahl {
    QString text;      // what to read; empty: nothing
    QString meldung;   // the message to show instead; empty: none
};

Vorlesewahl Vorlesetext(const QString &text, const QString &auswahl);

// "&Text zu Tormand" and "&Hinzufügen (zu Tormand)": the selection, else the whole text.
QString Uebergabetext(const QString &text, const QString &auswahl);
// The reading window's text after "&Hinzufügen (zu Tormand)".
QString Hinzugefuegt(const QString &bisher, const QString &text);

} // namespace wp
