// Word per click, word while typing, reading the selection and the text before or after the caret.
#include "TestFenster.h"

#include <QTest>
#include <gtest/gtest.h>

using lesen::BearbeitenMenue;
using lesen::Lesemodi;
using lesen::Lesezustand;

namespace {

struct Wort : ::testing::Test
{
    TestFenster w;
    Lesemodi &m = *w.modi;
    // A left click that leaves the caret at pos.
    void klick(int pos)
    {
        w.feld.setSelStart(pos);
        m.txtAnzeige_MouseDown(Qt::LeftButton, {});
        m.txtAnzeige_Click(w.maxi);
    }
};

TEST_F(Wort, ClickReadsTheWordAtTheCaret)
{
    w.feld.setText(QStringLiteral("Hallo\r\nWelt da"));
    struct Fall { int caret; QStringList gelesen; };
    const Fall faelle[] = {
        {0, {}},            // the very start reads nothing
        {3, {"Hallo"}},     // cut at the line end
        {9, {"Welt"}},      // found without the line end
        {9, {}},            // the same position twice reads once
        {12, {"da"}},       // behind the blank: the next word
        {14, {"da"}},
    };
    for (const Fall &f : faelle) {
        klick(f.caret);
        EXPECT_EQ(w.reden(), f.gelesen) << f.caret;
    }
    EXPECT_TRUE(m.Linksklick);
    EXPECT_EQ(m.SatzendePos, 14);
}

TEST_F(Wort, SelectionWinsAndIsCleaned)
{
    w.feld.setText(QStringLiteral("a\tb*c\r\nd rest"));
    m.auswahlSetzen(0, 8);
    m.txtAnzeige_Click(true);
    EXPECT_EQ(w.reden(), QStringList{"a b c  d"});
    m.auswahlSetzen(3, 1);   // "*" alone is nothing
    m.txtAnzeige_Click(true);
    EXPECT_TRUE(w.reden().isEmpty());
}

TEST_F(Wort, ClickIsGatedByTheOptionAndTheReadingModes)
{
    w.feld.setText(QStringLiteral("Eins zwei drei.\r\nVier"));
    w.zustand.setOption(Lesezustand::WortPerClick, false);
    klick(2);
    EXPECT_TRUE(w.reden().isEmpty());
    w.zustand.setOption(Lesezustand::WortPerClick, true);

    m.mnuVorlesen();   // paragraph poll on
    w.reden();
    klick(8);
    EXPECT_TRUE(w.reden().isEmpty());
    m.cmdRedim();

    m.mnuDauerlesefunktion();
    w.reden();
    klick(8);
    EXPECT_TRUE(w.reden().isEmpty());
}

TEST_F(Wort, TypingSpeaksEachWordAndTheLineAtEnter)
{
    w.feld.setFocus();
    QTest::keyClicks(&w.feld, QStringLiteral("Hallo Welt"));
    QTest::keyClick(&w.feld, Qt::Key_Return);
    EXPECT_EQ(w.reden(), (QStringList{"Hallo", "Welt", " Hallo Welt"}));
    EXPECT_TRUE(m.GetippteWoerter.isEmpty());

    // A blank before Enter: the last word is not read again at Enter.
    QTest::keyClicks(&w.feld, QStringLiteral("Guten Tag "));
    QTest::keyClick(&w.feld, Qt::Key_Return);
    EXPECT_EQ(w.reden(), (QStringList{"Guten", "Tag", " Guten Tag"}));

    // Enter on nothing typed: nothing, and the key is not recorded.
    m.LetzteTaste = 32;
    QTest::keyClick(&w.feld, Qt::Key_Return);
    EXPECT_TRUE(w.reden().isEmpty());
    EXPECT_EQ(m.LetzteTaste, 32);

    // Option off: nothing read, nothing recorded.
    w.zustand.setOption(Lesezustand::WortPerClick, false);
    QTest::keyClicks(&w.feld, QStringLiteral("aus "));
    EXPECT_TRUE(w.reden().isEmpty());
    EXPECT_EQ(m.LetzteTaste, 32);
}

TEST_F(Wort, ClickEmptiesTheTypedLineOnlyInMaxi)
{
    w.feld.setText(QStringLiteral("eins zwei"));
    for (bool maxi : {true, false}) {
        m.GetippteWoerter = QStringLiteral(" alt");
        m.LetzteWortPos = -1;
        w.feld.setSelStart(2);
        m.txtAnzeige_MouseDown(Qt::LeftButton, {});
        m.txtAnzeige_Click(maxi);
        EXPECT_EQ(m.GetippteWoerter, maxi ? QStringLiteral(" eins") : QStringLiteral(" alt eins"));
    }
}

TEST_F(Wort, ReadSelectionUsesTheSlotFromTheLastMouseMove)
{
    w.feld.setText(QStringLiteral("eins zwei drei"));
    m.auswahlSetzen(5, 4);
    m.mnuMarkierung_lesen();   // keyboard selection only: the slot is still empty
    EXPECT_TRUE(w.reden().isEmpty());
    EXPECT_EQ(w.lblWorte, "1");
    m.txtAnzeige_MouseMove();
    m.mnuMarkierung_lesen();
    EXPECT_EQ(w.reden(), QStringList{"zwei"});
    m.mnuMarkierung_lesen();   // again: the selection, not the whole text
    EXPECT_EQ(w.reden(), QStringList{"zwei"});
    EXPECT_GE(w.allesStop(), 3);
}

TEST_F(Wort, BeforeAndAfterTheCaret)
{
    w.feld.setText(QStringLiteral("eins zwei drei"));
    w.feld.setSelStart(5);
    m.vor_Cursor_auswaehlen();
    EXPECT_EQ(w.feld.SelText(), "eins ");
    EXPECT_EQ(m.Cursorposition, 5);
    EXPECT_EQ(w.lblWorte, "1");
    w.feld.setSelStart(5);
    m.nach_Cursor_auswaehlen();
    EXPECT_EQ(w.feld.SelText(), "zwei drei");
    EXPECT_EQ(w.lblWorte, "2");
    EXPECT_TRUE(w.reden().isEmpty());

    w.feld.setSelStart(5);
    m.lies_alles_ab_Cursor();
    EXPECT_EQ(w.reden(), QStringList{"zwei drei"});
    w.feld.setSelStart(5);
    m.lies_vor_Cursor();
    EXPECT_EQ(w.reden(), QStringList{"eins "});
    w.feld.setSelStart(0);
    m.lies_vor_Cursor();   // nothing before the caret: the speaking procedure gives its notice
    EXPECT_EQ(w.reden(), QStringList{QString()});
}

TEST_F(Wort, EditMenuItemsFollowSelectionClipboardAndCaret)
{
    w.feld.setText(QStringLiteral("eins zwei"));
    struct Fall { int start, laenge; QString zw; bool einf, hinzu, ausw, vor; };
    const Fall faelle[] = {
        {0, 0, "", false, false, false, false},
        {3, 0, "", false, false, false, true},
        {0, 4, "", false, false, true, false},
        {0, 4, "x", true, true, true, false},
        {5, 0, "x", true, false, false, true},
    };
    for (const Fall &f : faelle) {
        m.auswahlSetzen(f.start, f.laenge);
        const BearbeitenMenue z = m.bearbeitenZustand(f.zw);
        EXPECT_EQ(z.einfuegen, f.einf);
        EXPECT_EQ(z.hinzufuegen, f.hinzu);
        EXPECT_EQ(z.auswahl, f.ausw);
        EXPECT_EQ(z.vorCursor, f.vor);
    }
    m.txtAnzeige_MouseDown(Qt::RightButton, {});
    EXPECT_EQ(w.menueOffen, 1);
}

TEST_F(Wort, MouseEventsOfTheFieldReachTheModes)
{
    w.feld.setText(QStringLiteral("Eins ist da. Zwei."));
    w.feld.setSelStart(0);
    QTest::mouseClick(w.feld.viewport(), Qt::MiddleButton, {}, QPoint(2, 5));
    EXPECT_EQ(w.reden(), QStringList{"Eins ist da."});
    EXPECT_EQ(w.feld.Text(), QStringLiteral("Eins ist da. Zwei."));   // no paste
}

} // namespace
