/*
 * Maps output language keys to a fixed language and country, and formats short dates in that
 * locale regardless of the system's locale.
 */
#include "common/SprachDatum.h"

namespace gemeinsam {

namespace {
struct Ort { const char *schluessel; QLocale::Language sprache; QLocale::Territory land; };
// The territories follow the voices: Portuguese is spoken with the Brazilian voice.
const Ort kOrte[] = {
    {"DEUTSCH", QLocale::German, QLocale::Germany},
    {"ENGLISCH", QLocale::English, QLocale::UnitedStates},
    {"Englisch_GB", QLocale::English, QLocale::UnitedKingdom},
    {"Französisch", QLocale::French, QLocale::France},
    {"Holländisch", QLocale::Dutch, QLocale::Netherlands},
    {"Italienisch", QLocale::Italian, QLocale::Italy},
    {"Portugiesisch", QLocale::Portuguese, QLocale::Brazil},
    {"Russisch", QLocale::Russian, QLocale::Russia},
    {"Spanisch", QLocale::Spanish, QLocale::Spain},
};
} // namespace

QLocale Ort_der_Sprache(const QString &schluessel)
{
    // A linear search with an exact, case-sensitive comparison: "deutsch" does not match "DEUTSCH"
    // and reaches German only through the fallback.
    for (const Ort &o : kOrte)
        if (schluessel == QString::fromUtf8(o.schluessel))
            return QLocale(o.sprache, o.land);
    return QLocale(QLocale::German, QLocale::Germany);
}

QString Kurzdatum_in_Sprache(const QDate &datum, const QString &schluessel)
{
    // QLocale's short format differs by country, so the same date reads differently for "ENGLISCH"
    // and "Englisch_GB".
    return Ort_der_Sprache(schluessel).toString(datum, QLocale::ShortFormat);
}

} // namespace gemeinsam
