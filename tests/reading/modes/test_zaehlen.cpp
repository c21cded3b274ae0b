// Word count, reading time, character count and line display.
#include "TestFenster.h"

#include <gtest/gtest.h>
#include <random>

using optionen::Woerter_Zozu;

using lesen::Lesemodi;

namespace {

TEST(Zaehlen, WordCountTable)
{
    struct Fall { QString text; qint64 woerter; };
    const Fall faelle[] = {
        {"", 0},
        {"...!! -- ***", 0},
        {"3D-Modell", 2},
        {"Größe", 1},                 // letters of every alphabet form words
        {"Straße und Maß", 3},
        {"Привет, мир!", 2},
        {"Καλημέρα κόσμε", 2},
        {"a1 b2\r\nc3\td4", 4},
        {QStringLiteral("\U0001D49Cbc x"), 2},   // a letter outside the 16-bit range
        {"  Leer  am Rand  ", 3},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(Lesemodi::anzahlWoerter(f.text), f.woerter) << f.text.toStdString();
        EXPECT_EQ(Lesemodi::Anzahl_W(f.text), QString::number(f.woerter));
    }
}

// The count takes ASCII runs eight at a time; it must agree with the plain definition (runs of
// letters and digits of any script, a surrogate pair as one character) wherever the other
// characters fall, including at the edges of those runs and of the text.
TEST(Zaehlen, WordCountAgreesWithThePlainDefinitionAtEveryPosition)
{
    auto schlicht = [](QStringView t) {
        qint64 n = 0;
        bool im = false;
        for (qsizetype i = 0; i < t.size(); ++i) {
            char32_t c = t[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(t[i].unicode(), t[i + 1].unicode());
                ++i;
            }
            const bool w = QChar::isLetterOrNumber(c);
            n += w && !im;
            im = w;
        }
        return n;
    };
    const QString teile[] = {"a", "Z", "7", " ", "-", "\r\n", QString::fromUtf8("ä"), QString::fromUtf8("ß"),
                             QString::fromUtf8("П"), QString::fromUtf8("€"), QString(QChar(0xA0)),
                             QStringLiteral("\U0001D49C"),          // letter beyond 16 bits
                             QStringLiteral("\U0001F600"),          // symbol beyond 16 bits
                             QString(QChar(0xD835)), QString(QChar(0xDC9C))}; // lone halves
    std::mt19937 zufall(17);
    for (int runde = 0; runde < 3000; ++runde) {
        QString t;
        const int laenge = int(zufall() % 60);
        for (int k = 0; k < laenge; ++k) {
            // Mostly ASCII letters, so that whole runs of eight occur.
            const unsigned r = zufall() % 40;
            t += r < 26 ? teile[r % 2] : teile[r - 25];
        }
        ASSERT_EQ(Lesemodi::anzahlWoerter(t), schlicht(t)) << runde << ": " << t.toStdString();
    }
}

TEST(Zaehlen, ReadingTimeTable)
{
    struct Fall { qint64 woerter; int tempo; QString text; };
    const Fall faelle[] = {
        {1000, 130, "00:06:00"},
        {155, 130, " < 1 min"},
        {156, 130, "00:01:00"},
        {0, 130, " < 1 min"},
        {1000, 0, " < 1 min"},          // no speed yet
        {5000000, 130, "22 Tage  07:15:00"}, // beyond 32-bit products
        {100000, 50, "01 Tag  03:50:00"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(Lesemodi::lesezeitText(f.woerter, f.tempo), f.text) << f.woerter << " " << f.tempo;
}

TEST(Zaehlen, LabelsOfTheWindow)
{
    TestFenster w;
    Lesemodi &m = *w.modi;
    w.feld.setText(QStringLiteral("Eins zwei drei.\r\nVier fünf\r\nsechs"));
    EXPECT_EQ(w.lblZeichen, "33 Zeichen");   // the change of the text counts
    w.lblZeichen.clear();
    m.lblZeichen_Click();
    EXPECT_EQ(w.lblZeichen, "33 Zeichen");

    m.lblWorte_Click();
    EXPECT_EQ(w.lblWorte, "6");
    EXPECT_EQ(w.lblLesezeit, " < 1 min");

    m.auswahlSetzen(0, 9);
    m.lblWorte_Click();
    EXPECT_EQ(w.lblWorte, "2");

    m.ZW_Woerter(QString());
    EXPECT_EQ(w.lblWorte, "0");
    EXPECT_EQ(w.lblLesezeit, " < 1 min");

    w.setMann(false);
    Woerter_Zozu = 100;
    w.feld.setText(QStringLiteral("wort ").repeated(1000));
    m.Lesezeit_ausrechnen();
    EXPECT_EQ(w.lblWorte, "1000");
    EXPECT_EQ(w.lblLesezeit, "00:08:00");

    m.Neu();
    EXPECT_EQ(w.lblWorte, "Worte");
    EXPECT_EQ(w.lblLesezeit, "? min");
}

TEST(Zaehlen, LineDisplay)
{
    TestFenster w;
    Lesemodi &m = *w.modi;
    w.feld.setText(QStringLiteral("a\r\nb\r\nc"));
    struct Fall { int start, laenge; QString text; };
    const Fall faelle[] = {
        {0, 0, "Zeile 1 / 3"},
        {3, 0, "Zeile 2 / 3"},
        {0, 5, "Zeile 3 / 3"},
        {7, 0, "Zeile 3 / 3"},
    };
    for (const Fall &f : faelle) {
        m.auswahlSetzen(f.start, f.laenge);
        m.txtAnzeige_KeyUp();
        EXPECT_EQ(w.lblZeichen, f.text) << f.start << "," << f.laenge;
    }
}

} // namespace
