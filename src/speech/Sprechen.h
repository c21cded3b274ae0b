#pragma once
// Speaking procedures of the reading window.
//
// Everything the reading window reads in one go passes through one of six procedures: Mann, Mann2,
// Mann3 (Peedy) and Frau, Frau2, Frau3 (Girl). Each takes the text of its slot, puts the voice
// tags of its speaker in front, and queues it with its character in pieces of at most 25000
// characters. The caller fills the slot first:
//
//   Worttext = satz;   Mann3();          // Peedy reads one sentence
//   Lesetext = text;   Textsprechen();   // the chosen speaker reads, then hides
//
// The procedures work on the open reading window; without one they do nothing. They never stop
// or hide a character: their requests join what it has queued already. No error reaches the
// caller. Afterwards the slot holds the window's whole text.

#include <QString>
#include <QStringList>

namespace sprache {

// Text slots shared by all reading windows (lengths count 16-bit characters).
extern QString Lesetext;     // read by Mann / Frau (and Textsprechen)
extern QString Auswahltext;  // a selection, read by Mann2 / Frau2
extern QString Worttext;     // a sentence or word, read by Mann3 / Frau3

// One speaker's voice as the speech tags carry it.
struct Stimmwerte {
    int frequenz = 85;    // pitch, "\pit=..\"
    int woerter = 130;    // words per minute, "\spd=..\"
    int ausgabe = 1;      // style: 1 Normal, 2 Monotone, 3 Whisper (others: no tag)
    int textinhalt = 3;   // context: 1 Address, 2 Email, 3 Unknown (others: no tag)
    int volume = 32767;   // -32767..32767; the tag carries volume + 32768
};

// The voices in force (the voice globals Frequenz_Peedy, Woerter_Peedy, ... and _Zozu).
Stimmwerte Stimme_Peedy();
Stimmwerte Stimme_Zozu();

// The speech-tag prefix, e.g. for the defaults:  \pit=85\\spd=130\\Chr="Normal"\\Ctx="Unknown"\\vol=65535\"
// (it ends with one double-quote character).
QString Sprachtags(const Stimmwerte &s);
QString Sprachtags_Peedy();
QString Sprachtags_Zozu();

// Cutting of long texts.
inline constexpr qsizetype Stueckgroesse = 25000;   // characters per Speak request
inline constexpr int MaxStuecke = 30;                // the 30th piece holds the whole rest
inline constexpr qsizetype Mengengrenze = 750000;    // from here the speaker thinks aloud first
inline const QString Gedanke1 = QStringLiteral("Na sowas, das ist aber eine Menge Text...");
inline const QString Gedanke2 = QStringLiteral("... kann ja Stunden dauern ... ");
inline const QString Leertext_Warnung = QStringLiteral(
    "\\emp\\Achtung: Es wurde noch kein\\emp\\ sinnvoller \\emp\\ Text zum \\emp\\Lesen ausgewählt. ");

// The pieces a text is spoken in: one piece below 25000 characters (an empty text gives one empty
// piece), else consecutive pieces of 25000, at most 30. A cut never splits a surrogate pair.
QStringList Textstuecke(const QString &text);

// The six procedures (Peedy: Mann*, Girl: Frau*).
void Mann();    // Lesetext; always refreshes the character count first
void Mann2();   // Auswahltext
void Mann3();   // Worttext
void Frau();    // Lesetext
void Frau2();   // Auswahltext
void Frau3();   // Worttext

// Reads Lesetext with the chosen speaker: stops speech output, shows only that speaker, speaks,
// then hides it (queued). A Lesetext of nothing but line breaks and blanks speaks a warning.
void Textsprechen();

} // namespace sprache
