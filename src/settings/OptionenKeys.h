#pragma once
#include <QColor>
#include <QString>
#include <optional>

// The general settings of the program: section "Options" of the program's settings, keys "1" to
// "27" and "Show Tips at Startup". Every value is text: numbers and colours in decimal, the speaker
// and font flags "True"/"False", check boxes "0"/"1".

// The application name under which "Options", "lastDOC" and the voice sections are kept.
#include "common/ProgrammInfo.h"
#include "platform/ui/VbFarbe.h"

namespace optionen {

namespace OptKey {
inline constexpr const char *VerzeichnisHintergrund = "1"; // dirVerzeichnis back colour
inline constexpr const char *VerzeichnisVordergrund = "2"; // dirVerzeichnis fore colour
inline constexpr const char *DateiHintergrund = "3";       // filDatei back colour
inline constexpr const char *DateiVordergrund = "4";       // filDatei fore colour
inline constexpr const char *TextHintergrund = "5";        // txtAnzeige (and picAnzeige) back colour
inline constexpr const char *Fett = "6";                   // "True"/"False"
inline constexpr const char *Schriftname = "7";
inline constexpr const char *Schriftgroesse = "8";         // points
inline constexpr const char *Kursiv = "9";                 // "True"/"False"
inline constexpr const char *Verzeichnis = "10";           // folder of the file browser
inline constexpr const char *Laufwerk = "11";              // drive of drvLaufwerk
inline constexpr const char *LaufwerkVordergrund = "12";
inline constexpr const char *LaufwerkHintergrund = "13";
inline constexpr const char *Caret = "14";                 // caret position in txtAnzeige
inline constexpr const char *Sprache = "15";               // language key as in lblSprache
inline constexpr const char *TextSpeichern = "16";         // chkSpeichern "0"/"1"
inline constexpr const char *Mann = "17";                  // optMann "True"/"False"
inline constexpr const char *Frau = "18";                  // optFrau "True"/"False"
inline constexpr const char *Figur = "19";                 // chkFigur
inline constexpr const char *Begruessung = "20";           // chkBegruessung
inline constexpr const char *Startzaehler = "21";
inline constexpr const char *WortPerClick = "22";          // chkWort_per_Click_lesen
inline constexpr const char *Installation = "23";          // "0"/absent, "1", "2"
inline constexpr const char *Signatur = "24";
inline constexpr const char *Onlinehinweis = "25";         // chkOnlineverbindung
inline constexpr const char *Router = "26";                // chkRouter
inline constexpr const char *Textfarbe = "27";             // colour of the text in txtAnzeige
inline constexpr const char *Tipps = "Show Tips at Startup";
} // namespace OptKey

namespace Optionen {

inline constexpr const char *Abschnitt = "Options";

struct Schluessel
{
    const char *key;
    const char *standard;   // default text; see Standard() for "8", "10" and "11"
    const char *bedeutung;
};
// The whole table, "1" to "27" then "Show Tips at Startup".
const Schluessel *Tabelle(int *anzahl);

// Colours used as defaults (stored form: blue in the high byte).
inline constexpr long long StandardTextHintergrund = 0xC0FFFF;      // first colour pass, samples
inline constexpr long long StandardTextHintergrundLaden = 0x80FFFF; // Einstellungen_laden

// Default of a key: the table's, with "8" = 20 (Maxi) or 14 (Midi, Mini) and "10"/"11" = AppPfad().
QString Standard(const QString &key, bool maxi = true);

// Section "Options" of ProgrammName().
QString Lesen(const QString &key);                         // with the table's default
QString Lesen(const QString &key, const QString &standard);
void Schreiben(const QString &key, const QString &wert);
void Loeschen(const QString &key);

// Conversions as the readers need them; nullopt when the text has the wrong form.
std::optional<bool> AlsBool(const QString &text);          // "True"/"False" (any case) or a number
std::optional<long long> AlsZahl(const QString &text);     // whole number, also "&H.." hex
std::optional<double> AlsGroesse(const QString &text);     // "10,5" or "10.5" (any locale)
QString BoolText(bool b);                                  // "True"/"False"
QString GroesseText(double punkte);                        // user's number format, "20" or "10,5"

// Convenience readers with the table default; nullopt when the stored text does not convert.
std::optional<bool> LeseBool(const QString &key);
std::optional<long long> LeseZahl(const QString &key);

} // namespace Optionen

// Colours as stored (FarbeAusWert, WertAusFarbe: platform/ui/VbFarbe.h).
QString FarbText(const QColor &farbe);                           // decimal text
std::optional<QColor> FarbeAusText(const QString &text);         // nullopt: not a colour value
// Reads a colour key of "Options" with the given default value.
std::optional<QColor> FarbeLesen(const QString &key, long long standard);
void FarbeSchreiben(const QString &key, const QColor &farbe);

} // namespace optionen
