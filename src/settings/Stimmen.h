#pragma once
#include <QString>

namespace optionen {

// The voice values in force. Every speaking routine reads them when it builds its speech-tag
// prefix; they are written by Stimmen_auslesen and by the options dialog's test buttons.
extern int Woerter_Peedy;     // speed, words per minute
extern int Frequenz_Peedy;    // pitch in Hz
extern int Ausgabe_Peedy;     // style: 1 normal, 2 monotone, 3 whisper
extern int Textinhalt_Peedy;  // context: 1 addresses, 2 e-mail, 3 standard
extern int Volume_Peedy;      // -32767 .. 32767 (the volume tag adds 32768)
extern int Woerter_Zozu;
extern int Frequenz_Zozu;
extern int Ausgabe_Zozu;
extern int Textinhalt_Zozu;
extern int Volume_Zozu;

// One voice set: the ten values of a language section, in the order of its keys.
struct Stimmsatz
{
    int Woerter_Peedy = 130;
    int Woerter_Zozu = 130;
    int Frequenz_Peedy = 85;
    int Frequenz_Zozu = 160;
    int Textinhalt_Peedy = 3;
    int Textinhalt_Zozu = 3;
    int Ausgabe_Peedy = 1;
    int Ausgabe_Zozu = 1;
    int Volume_Peedy = 32767;
    int Volume_Zozu = 32767;
    bool operator==(const Stimmsatz &) const = default;
};

namespace Stimmen {

// The ten keys of a voice section in order ("Woerter-Peedy" ... "Volume-Zozu") and their defaults.
inline constexpr int Anzahl = 10;
const char *Schluessel(int i);
int Standard(int i);
// The slider range of each value (the bounds of every value in force).
int Minimum(int i);
int Maximum(int i);
int &Feld(Stimmsatz &s, int i);
int Feld(const Stimmsatz &s, int i);

// Reads the set of a section (e.g. "Deutsch"). A missing key gives its default; a value outside
// its range is clamped; a value that is not a whole number keeps the value of `bisher`.
Stimmsatz Laden(const QString &abschnitt, const Stimmsatz &bisher = Stimmsatz());
// Writes all ten values as decimal text.
void Speichern(const QString &abschnitt, const Stimmsatz &satz);

// The globals as one set, and back.
Stimmsatz Globale();
void GlobaleSetzen(const Stimmsatz &satz);

} // namespace Stimmen

// Loads the set of the language selected in the options dialog into its ten sliders and the ten
// globals (nothing when no language is selected). Loads the options dialog if needed.
void Stimmen_auslesen();

} // namespace optionen
