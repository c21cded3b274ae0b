// The word processor's rules without a window: captions, zoom, quotes, files that are no text,
// window arrangement.
#include "support/TestEnv.h"
#include "wordproc/Regeln.h"

#include <gtest/gtest.h>

using namespace wp;

// Kinds 1..3 name the undo step and 10..12 the redo step. Other values give the bare caption. A
// tab separates the shortcut text.
TEST(WordProcRules, EditMenuCaptionsByKind)
{
    EXPECT_EQ(undoBeschriftung(1), "Rückgängig Eingabe\tStrg+Z");
    EXPECT_EQ(undoBeschriftung(2), "Rückgängig Löschen\tStrg+Z");
    EXPECT_EQ(undoBeschriftung(3), "Rückgängig Formatierung\tStrg+Z");
    EXPECT_EQ(undoBeschriftung(0), "Rückgängig\tStrg+Z");
    EXPECT_EQ(redoBeschriftung(10), "Wiederholen Eingabe\tStrg+Y");
    EXPECT_EQ(redoBeschriftung(11), "Wiederholen Löschen\tStrg+Y");
    EXPECT_EQ(redoBeschriftung(12), "Wiederholen Formatierung\tStrg+Y");
    EXPECT_EQ(redoBeschriftung(0), "Wiederholen\tStrg+Y");

    // The first argument picks "Markierung" or "Dokument" in the caption. The item is off only in
    // the shown case of no selection in an empty document.
    EXPECT_EQ(vorlesepunkt(true, false).text, "Markierung &Vorlesen\tStrg+L");
    EXPECT_TRUE(vorlesepunkt(true, false).aktiv);
    EXPECT_EQ(vorlesepunkt(false, false).text, "Dokument &Vorlesen\tStrg+L");
    EXPECT_TRUE(vorlesepunkt(false, false).aktiv);
    EXPECT_FALSE(vorlesepunkt(false, true).aktiv);   // empty document, nothing selected
}

TEST(WordProcRules, ZoomFollowsWidthWithinLimits)
{
    // Both values are 12 % of the width: 800 → 96 and 1000 → 120. 50 gives 6 and 4000 gives 480,
    // both outside the allowed 10..400.
    EXPECT_EQ(zoomFuerBreite(800), 96);
    EXPECT_EQ(zoomFuerBreite(1000), 120);
    EXPECT_FALSE(zoomErlaubt(zoomFuerBreite(50)));   // 6 %: refused
    EXPECT_FALSE(zoomErlaubt(zoomFuerBreite(4000)));  // 480 %
    EXPECT_TRUE(zoomErlaubt(10));
    EXPECT_TRUE(zoomErlaubt(400));
    EXPECT_EQ(zoomAusBeschriftung("150%"), 150);
    // A caption without a percentage gives 0.
    EXPECT_EQ(zoomAusBeschriftung("&Zoom"), 0);
}

TEST(WordProcRules, QuotesAndBinaryFiles)
{
    // Quotes are removed only when they stand at both ends. A single leading quote, or a lone
    // quote character, comes back unchanged.
    EXPECT_EQ(ohneAnfuehrungszeichen("\"/tmp/a b.txt\""), "/tmp/a b.txt");
    EXPECT_EQ(ohneAnfuehrungszeichen("\"/tmp/a.txt"), "\"/tmp/a.txt");
    EXPECT_EQ(ohneAnfuehrungszeichen("\""), "\"");
    // CR, LF, tab and form feed count as text, and so do Windows-1252 umlaut bytes. The NUL and
    // 0x01 after "%PDF" make the data binary.
    EXPECT_FALSE(istBinaer("Grüße\r\n\tzeile\f"));
    EXPECT_FALSE(istBinaer(QByteArray("Gr\xfc\xdf" "e")));   // Windows-1252
    EXPECT_TRUE(istBinaer(QByteArray("%PDF\0\x01", 6)));
}

TEST(WordProcRules, WindowArrangement)
{
    const QRect f(0, 0, 900, 601);
    const QList<QRect> u = uebereinander(3, f);
    ASSERT_EQ(u.size(), 3);
    EXPECT_EQ(u[0], QRect(0, 0, 900, 200));
    // 601 / 3 = 200 per window with integer division, so the last one takes the remaining 201.
    // Side by side, 900 / 2 = 450.
    EXPECT_EQ(u[2], QRect(0, 400, 900, 201));   // the last one takes the rest
    const QList<QRect> n = nebeneinander(2, f);
    EXPECT_EQ(n[1], QRect(450, 0, 450, 601));
    EXPECT_TRUE(nebeneinander(0, f).isEmpty());
    const QList<QRect> s = symboleAnordnen(3, QRect(0, 0, 250, 400), QSize(100, 30));
    EXPECT_EQ(s[0], QRect(0, 370, 100, 30));
    EXPECT_EQ(s[1], QRect(100, 370, 100, 30));
    // Icons fill from the bottom-left corner. 250 pixels hold two 100-wide icons, so the third
    // starts a row higher, at 400 - 30 - 30 = 340.
    EXPECT_EQ(s[2], QRect(0, 340, 100, 30));   // the next row above
}
