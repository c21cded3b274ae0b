// The numbers of the word processor's dialogs: centimetres and twips, paper sizes, page values,
// table sizes, paragraph lines and header distances.
#include "wordproc/Masse.h"

#include <gtest/gtest.h>

using namespace wp;

namespace {
// The German locale reads and writes a decimal comma; the US one below uses a point.
const QLocale de(QLocale::German, QLocale::Germany);
const QLocale en(QLocale::English, QLocale::UnitedStates);
} // namespace

TEST(WordProcMeasures, CentimetresAndTwipsBothWaysInTheLocale)
{
    // Each case gives the input text, the locale, the expected twips and the expected ok flag. The
    // conversion uses 567 twips per centimetre: "21" gives 21 × 567 = 11907, "1,5" gives 850.5,
    // which goes to the even 850, and " 2,54 " gives 1440.18, so 1440. Empty text counts as 0 and
    // ok, while an overflowing "1e30" is not ok.
    struct Fall { const char *text; const QLocale *l; long twips; bool ok; };
    const Fall faelle[] = {
        {"", &de, 0, true},          {"21", &de, 11907, true},     {"1,5", &de, 850, true},
        {"1.5", &en, 850, true},     {"0,5", &de, 284, true},      {"abc", &de, 0, false},
        {"1e30", &de, 0, false},     {"-1", &de, -567, true},      {" 2,54 ", &de, 1440, true},
    };
    for (const auto &f : faelle) {
        // ok starts as the opposite of the expected flag, so the check also proves that the
        // function writes it.
        bool ok = !f.ok;
        EXPECT_EQ(DlgString2Twips(QString::fromUtf8(f.text), &ok, *f.l), f.twips) << f.text;
        EXPECT_EQ(ok, f.ok) << f.text;
    }
    // halves go to the even neighbour: 0,5 twips above and below
    EXPECT_EQ(DlgString2Twips(de.toString(0.5 / 567, 'g', 17), nullptr, de), 0);
    EXPECT_EQ(DlgString2Twips(de.toString(1.5 / 567, 'g', 17), nullptr, de), 2);

    // Back to centimetres with two decimals: 11906 / 567 = 20.998 becomes "21,00", 16837 / 567 =
    // 29.695 becomes "29,69", and 850 / 567 = 1.499 becomes "1,50".
    EXPECT_EQ(Twips2DlgString(11906, de), "21,00");
    EXPECT_EQ(Twips2DlgString(16837, de), "29,69");
    EXPECT_EQ(Twips2DlgString(12240, de), "21,59");
    EXPECT_EQ(Twips2DlgString(20160, de), "35,56");
    EXPECT_EQ(Twips2DlgString(0, de), "0,00");
    EXPECT_EQ(Twips2DlgString(567 * 1000, de), "1000,00");   // no group separator
    EXPECT_EQ(Twips2DlgString(850, en), "1.50");
    // "1,5" read and written again stays 1,5
    EXPECT_EQ(Twips2DlgString(DlgString2Twips("1,5", nullptr, de), de), "1,50");
}

TEST(WordProcMeasures, PaperSizesSnapWithinNineTwips)
{
    EXPECT_EQ(papierNamen(), QStringList({"A4", "A5", "B5", "Letter", "Legal", "Benutzer definiert"}));
    struct Fall { long b, h; int eintrag; };
    // A size within 9 twips of a paper's width and height picks that paper; 10 off, a rotated A4
    // or sizes matching no paper give entry 5, the user-defined one.
    const Fall faelle[] = {
        {11906, 16837, 0}, {11906 + 9, 16837 - 9, 0}, {11906 + 10, 16837, 5}, {11906, 16838, 0},
        {8418, 11906, 1},  {9978, 14174, 2},          {12240, 15840, 3},      {12240, 20160, 4},
        {16837, 11906, 5}, // landscape A4
        {40000, 40000, 5}, {0, 0, 5},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(papierEintrag(f.b, f.h), f.eintrag) << f.b << " x " << f.h;
    // 21,01 by 29,70 cm typed in snaps to A4
    EXPECT_EQ(papierEintrag(DlgString2Twips("21,01", nullptr, de), DlgString2Twips("29,70", nullptr, de)), 0);
}

TEST(WordProcMeasures, PageInputValidity)
{
    const Seitenwerte a4{11906, 16837, 1440, 1440, 1440, 1440};
    struct Fall { const char *was; Seitenwerte w; bool gueltig; };
    // Copies A4 and lets one lambda change a single field, so each case differs from a valid page
    // in one value only.
    auto mit = [&a4](auto f) { Seitenwerte w = a4; f(w); return w; };
    const Fall faelle[] = {
        {"A4", a4, true},
        {"width 16383", mit([](Seitenwerte &w) { w.breite = 16383; }), true},
        {"width 16384", mit([](Seitenwerte &w) { w.breite = 16384; }), false},
        {"landscape A4", mit([](Seitenwerte &w) { w.breite = 16837; w.hoehe = 11906; }), false},
        {"height 32767", mit([](Seitenwerte &w) { w.hoehe = 32767; }), true},
        {"height 32768", mit([](Seitenwerte &w) { w.hoehe = 32768; }), false},
        {"width 0", mit([](Seitenwerte &w) { w.breite = 0; }), false},
        {"margin 0", mit([](Seitenwerte &w) { w.links = 0; }), false},
        {"bottom 0", mit([](Seitenwerte &w) { w.unten = 0; }), false},
        {"margin = width", mit([](Seitenwerte &w) { w.links = w.breite; }), false},
        {"margins fill the width", mit([](Seitenwerte &w) { w.links = w.breite - 1440; }), false},
        {"one twip of room", mit([](Seitenwerte &w) { w.links = w.breite - 1441; }), true},
        {"margins fill the height", mit([](Seitenwerte &w) { w.oben = w.hoehe - 1440; }), false},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(IsPageInputValid(f.w), f.gueltig) << f.was;

    const QStringList gut = {"21,00", "29,69", "2,54", "2,54", "2,54", "2,54"};
    Seitenwerte w;
    // The string overload converts all six fields in the order width, height, then margins, and
    // fills w: "21,00" gives 11907 and "2,54" gives 1440.
    EXPECT_TRUE(IsPageInputValid(gut, de, &w));
    EXPECT_EQ(w.breite, 11907);
    EXPECT_EQ(w.unten, 1440);
    for (const char *schlecht : {"abc", "1e30", "", "0"}) {
        QStringList t = gut;
        t[2] = QString::fromUtf8(schlecht);
        EXPECT_FALSE(IsPageInputValid(t, de)) << schlecht;
    }
    // A list with fewer than six values is rejected.
    EXPECT_FALSE(IsPageInputValid(QStringList{"21"}, de));
}

TEST(WordProcMeasures, TableSizesAndLeadingNumbers)
{
    // These cases accept 1 to 1000 rows and 1 to 63 columns; zero and negative counts fail.
    EXPECT_TRUE(tabellenGroesseErlaubt(1, 1));
    EXPECT_TRUE(tabellenGroesseErlaubt(1000, 63));
    EXPECT_FALSE(tabellenGroesseErlaubt(1001, 2));
    EXPECT_FALSE(tabellenGroesseErlaubt(2, 64));
    EXPECT_FALSE(tabellenGroesseErlaubt(0, 2));
    EXPECT_FALSE(tabellenGroesseErlaubt(2, -1));
    EXPECT_EQ(fuehrendeZahl("150", de), 150);
    EXPECT_EQ(fuehrendeZahl(" 12 Zeilen", de), 12);
    // Only the number at the start counts; 2.5 goes to the even 2, and text with no number or a
    // number too large gives 0.
    EXPECT_EQ(fuehrendeZahl("2,5", de), 2);   // to the even neighbour
    EXPECT_EQ(fuehrendeZahl("abc", de), 0);
    EXPECT_EQ(fuehrendeZahl("99999999999999999999", de), 0);
}

TEST(WordProcMeasures, ParagraphLineBitsAndWidths)
{
    // only a bottom line: confirmed unchanged it names every other part as off, single lines
    const Rahmenwahl w = rahmenwahl(8);
    EXPECT_TRUE(w.unten);
    EXPECT_FALSE(w.links || w.rechts || w.oben || w.tab || w.verbunden || w.doppelt);
    EXPECT_EQ(rahmenstil(w), 5928);
    Rahmenwahl alle{true, true, true, true, true, true, true};
    EXPECT_EQ(rahmenstil(alle), 1 + 2 + 4 + 8 + 16 + 64 + 128);
    EXPECT_EQ(rahmenwahl(rahmenstil(alle)).doppelt, true);

    EXPECT_EQ(punktEintraege(1, 12).first(), " 1 pt");
    // The entries run from the first point value to the second inclusive, so 0 to 12 gives 13.
    EXPECT_EQ(punktEintraege(0, 12).size(), 13);
    // 20 twips per point: 20 is "1 pt" and 30 is "1,5 pt".
    EXPECT_EQ(punktText(20, de), "1 pt");
    EXPECT_EQ(punktText(30, de), "1,5 pt");
    struct Fall { const char *text; int von, twips; };
    const Fall faelle[] = {
        {" 1 pt", 1, 20}, {"25 pt", 1, 240}, {"0 pt", 1, 20},  {"-3", 0, 0},  {"1,5 pt", 1, 40},
        {"2,5", 1, 40},   {"", 1, -1},       {"abc", 1, -1},   {"1e30", 0, 20}, {"12", 0, 240},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(punkteAusText(QString::fromUtf8(f.text), f.von, 12, de), f.twips) << f.text;
}

TEST(WordProcMeasures, HeaderDistancesInMillimetres)
{
    EXPECT_EQ(twipsZuMillimeter(567), 10);
    // 15 mm is 1.5 cm × 567 = 850.5 twips, which goes to the even 850; 1.5 mm is 85.05, so 85.
    // Text with no number, an overflowing value or a negative value gives −1.
    EXPECT_EQ(millimeterZuTwips("15", de), 850);   // 850,5 to the even neighbour
    EXPECT_EQ(millimeterZuTwips("10", de), 567);
    EXPECT_EQ(millimeterZuTwips("1,5", de), 85);
    EXPECT_EQ(millimeterZuTwips("abc", de), -1);
    EXPECT_EQ(millimeterZuTwips("1e30", de), -1);
    EXPECT_EQ(millimeterZuTwips("-2", de), -1);
}

TEST(WordProcMeasures, ExportFilterCutIntoPairs)
{
    // The filter string is cut at every second "|", so each entry is one description with its
    // pattern; an odd last piece stands alone, and empty input gives no entries.
    EXPECT_EQ(filterEintraege("PNG-Bild (*.png)|*.png|BMP-Bild (*.bmp)|*.bmp"),
              QStringList({"PNG-Bild (*.png)|*.png", "BMP-Bild (*.bmp)|*.bmp"}));
    EXPECT_EQ(filterEintraege("Alle|*.*"), QStringList({"Alle|*.*"}));
    EXPECT_EQ(filterEintraege("a|b|c"), QStringList({"a|b", "c"}));
    EXPECT_TRUE(filterEintraege("").isEmpty());
}
