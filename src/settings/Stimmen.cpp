/*
 * Keeps the ten voice values of the two speakers in three forms and copies between them: the
 * globals in force, a Stimmsatz value, and a language section of the settings store. One table
 * gives each value its key, its default and its range in a fixed order. Feld maps the same index
 * to the matching Stimmsatz member, so every loop over 0..Anzahl-1 pairs a key, a range and a
 * field. Laden reads a section and clamps it on top of an earlier set, Speichern writes a set
 * back, and Globale and GlobaleSetzen copy a set out of and into the globals.
 */
#include "settings/Stimmen.h"

#include <algorithm>

#include "platform/settings/SettingsStore.h"
#include "settings/OptionenKeys.h"

using einstellungsspeicher::SettingsStore;

using gemeinsam::ProgrammName;

namespace optionen {

int Woerter_Peedy = 130;
int Frequenz_Peedy = 85;
int Ausgabe_Peedy = 1;
int Textinhalt_Peedy = 3;
int Volume_Peedy = 32767;
int Woerter_Zozu = 130;
int Frequenz_Zozu = 160;
int Ausgabe_Zozu = 1;
int Textinhalt_Zozu = 3;
int Volume_Zozu = 32767;

namespace Stimmen {

namespace {
struct Eintrag
{
    const char *key;
    int standard;
    int min;
    int max;
};
// Peedy and Zozu alternate, so even indices are Peedy's and odd ones are Zozu's. The defaults
// match the globals above and the Stimmsatz initialisers.
const Eintrag kEintraege[Anzahl] = {
    {"Woerter-Peedy", 130, 50, 250},       {"Woerter-Zozu", 130, 50, 250},
    {"Frequenz-Peedy", 85, 45, 200},       {"Frequenz-Zozu", 160, 50, 400},
    {"Textinhalt-Peedy", 3, 1, 3},         {"Textinhalt-Zozu", 3, 1, 3},
    {"Ausgabe-Peedy", 1, 1, 3},            {"Ausgabe-Zozu", 1, 1, 3},
    {"Volume-Peedy", 32767, -32767, 32767}, {"Volume-Zozu", 32767, -32767, 32767},
};
} // namespace

const char *Schluessel(int i) { return kEintraege[i].key; }
int Standard(int i) { return kEintraege[i].standard; }
int Minimum(int i) { return kEintraege[i].min; }
int Maximum(int i) { return kEintraege[i].max; }

// The case order must follow kEintraege. Any index past 8 reaches Volume_Zozu.
int &Feld(Stimmsatz &s, int i)
{
    switch (i) {
    case 0: return s.Woerter_Peedy;
    case 1: return s.Woerter_Zozu;
    case 2: return s.Frequenz_Peedy;
    case 3: return s.Frequenz_Zozu;
    case 4: return s.Textinhalt_Peedy;
    case 5: return s.Textinhalt_Zozu;
    case 6: return s.Ausgabe_Peedy;
    case 7: return s.Ausgabe_Zozu;
    case 8: return s.Volume_Peedy;
    default: return s.Volume_Zozu;
    }
}

// Reuses the writing overload. The result is returned by value, so s is never changed.
int Feld(const Stimmsatz &s, int i) { return Feld(const_cast<Stimmsatz &>(s), i); }

Stimmsatz Laden(const QString &abschnitt, const Stimmsatz &bisher)
{
    // Starting from bisher lets a key whose text does not parse keep its earlier value.
    Stimmsatz satz = bisher;
    for (int i = 0; i < Anzahl; ++i) {
        const QString text = SettingsStore::Read(ProgrammName(), abschnitt,
                                                 QLatin1String(kEintraege[i].key),
                                                 static_cast<long long>(kEintraege[i].standard));
        const auto wert = Optionen::AlsZahl(text);
        if (!wert)
            continue;   // keeps the previous value
        // Values out of range are pulled to the nearest bound: a stored 300 for Woerter-Peedy
        // becomes 250, and -40000 for Volume-Zozu becomes -32767.
        Feld(satz, i) = static_cast<int>(
            std::clamp<long long>(*wert, kEintraege[i].min, kEintraege[i].max));
    }
    return satz;
}

void Speichern(const QString &abschnitt, const Stimmsatz &satz)
{
    for (int i = 0; i < Anzahl; ++i)
        SettingsStore::Write(ProgrammName(), abschnitt, QLatin1String(kEintraege[i].key),
                             QString::number(Feld(satz, i)));
}

Stimmsatz Globale()
{
    Stimmsatz s;
    s.Woerter_Peedy = optionen::Woerter_Peedy;
    s.Woerter_Zozu = optionen::Woerter_Zozu;
    s.Frequenz_Peedy = optionen::Frequenz_Peedy;
    s.Frequenz_Zozu = optionen::Frequenz_Zozu;
    s.Textinhalt_Peedy = optionen::Textinhalt_Peedy;
    s.Textinhalt_Zozu = optionen::Textinhalt_Zozu;
    s.Ausgabe_Peedy = optionen::Ausgabe_Peedy;
    s.Ausgabe_Zozu = optionen::Ausgabe_Zozu;
    s.Volume_Peedy = optionen::Volume_Peedy;
    s.Volume_Zozu = optionen::Volume_Zozu;
    return s;
}

void GlobaleSetzen(const Stimmsatz &s)
{
    optionen::Woerter_Peedy = s.Woerter_Peedy;
    optionen::Woerter_Zozu = s.Woerter_Zozu;
    optionen::Frequenz_Peedy = s.Frequenz_Peedy;
    optionen::Frequenz_Zozu = s.Frequenz_Zozu;
    optionen::Textinhalt_Peedy = s.Textinhalt_Peedy;
    optionen::Textinhalt_Zozu = s.Textinhalt_Zozu;
    optionen::Ausgabe_Peedy = s.Ausgabe_Peedy;
    optionen::Ausgabe_Zozu = s.Ausgabe_Zozu;
    optionen::Volume_Peedy = s.Volume_Peedy;
    optionen::Volume_Zozu = s.Volume_Zozu;
}

} // namespace Stimmen

} // namespace optionen
