#pragma once
// Numbers of the word processor's dialogs without a window: centimetres and twips, paper sizes,
// the page values a page may have, table sizes, paragraph lines and header distances.

#include <QLocale>
#include <QString>
#include <QStringList>

namespace wp {

constexpr int TwipsJeZentimeter = 567;

// A dialog's number (centimetres, in the locale) as twips: 0 for an empty text; halves round to
// the even neighbour. ok is false for text that is no number or a value beyond the twips range.
long DlgString2Twips(const QString &text, bool *ok = nullptr, const QLocale &locale = QLocale());
// Twips as centimetres with two decimals in the locale ("21,00"), no group separator.
QString Twips2DlgString(long twips, const QLocale &locale = QLocale());

struct Papierformat {
    const char *name;
    int breite, hoehe; // twips, portrait
};
// "A4", "A5", "B5", "Letter", "Legal"; then "Benutzer definiert" without a size.
const QList<Papierformat> &papierformate();
QStringList papierNamen();
// The entry whose width and height each lie within 9 twips of the values; the last entry
// ("Benutzer definiert") when none does.
int papierEintrag(long breite, long hoehe);

// The six values of the page dialog, in twips.
struct Seitenwerte {
    long breite = 0, hoehe = 0, links = 0, oben = 0, rechts = 0, unten = 0;
};
// Width 1..16383, height 1..32767, every margin above 0, and room for text between the margins.
bool IsPageInputValid(const Seitenwerte &w);
// The same from the six texts of the dialog (width, height, left, top, right, bottom); text that
// is no number makes the input invalid.
bool IsPageInputValid(const QStringList &texte, const QLocale &locale = QLocale(), Seitenwerte *werte = nullptr);

// Tables keep within 1..1000 rows and 1..63 columns.
constexpr int TabelleMaxZeilen = 1000;
constexpr int TabelleMaxSpalten = 63;
inline bool tabellenGroesseErlaubt(long zeilen, long spalten)
{
    return zeilen >= 1 && zeilen <= TabelleMaxZeilen && spalten >= 1 && spalten <= TabelleMaxSpalten;
}
// The whole number at the start of a box's text ("12 Zeilen" gives 12); 0 without one.
long fuehrendeZahl(const QString &text, const QLocale &locale = QLocale());

// Paragraph lines: bits of the line style.
enum Rahmenbits {
    rbLinks = 1, rbRechts = 2, rbOben = 4, rbUnten = 8, rbTab = 16, rbEinfach = 32, rbDoppelt = 64,
    rbVerbunden = 128, rbLinksAus = 256, rbRechtsAus = 512, rbObenAus = 1024, rbUntenAus = 2048, rbTabAus = 4096
};
struct Rahmenwahl {
    bool links = false, rechts = false, oben = false, unten = false, tab = false, verbunden = false,
         doppelt = false;
};
Rahmenwahl rahmenwahl(int stil);
int rahmenstil(const Rahmenwahl &w);
// " 1 pt" .. " 12 pt" (width) or " 0 pt" .. (distance); a value in twips as "1,5 pt".
QStringList punktEintraege(int von, int bis);
QString punktText(int twips, const QLocale &locale = QLocale());
// The leading number of a points box, rounded to whole points within von..bis, as twips; -1 for
// an empty box (nothing to change).
int punkteAusText(const QString &text, int von, int bis, const QLocale &locale = QLocale());

// A filter text of "description|pattern" pairs joined by "|" cut into its pairs, each one entry
// "description|pattern"; an odd piece at the end is an entry of its own.
QStringList filterEintraege(const QString &filter);

// Header and footer distances: millimetres in the dialog, twips in the document (56.7 a mm).
int twipsZuMillimeter(int twips);
// -1 for text that is no number or out of range.
int millimeterZuTwips(const QString &text, const QLocale &locale = QLocale());

} // namespace wp
