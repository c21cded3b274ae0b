#pragma once
// Dates are spoken in the language of the voice that speaks them, whatever the system's locale.
#include <QDate>
#include <QLocale>
#include <QString>

namespace gemeinsam {

// The locale of an output language key as the language label shows it ("DEUTSCH", "ENGLISCH",
// "Englisch_GB", "Französisch", ...). An unknown key gives German, the program's own language.
QLocale Ort_der_Sprache(const QString &schluessel);

// The short date in that language (for example 05.03.24, 3/5/24, 05/03/2024).
QString Kurzdatum_in_Sprache(const QDate &datum, const QString &schluessel);

} // namespace gemeinsam
