// Countdown reading (F7): paragraph by paragraph, each leaving the text once spoken.
#include "TestFenster.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <functional>
#include <gtest/gtest.h>

using lesen::Lesemodi;

namespace {

// m refers into w.modi; w is declared first, so it is built before m is bound.
struct Countdown : ::testing::Test
{
    TestFenster w;
    Lesemodi &m = *w.modi;
    // One whole spoken step: a busy poll, then an idle poll, which deletes the spoken paragraph
    // and speaks the next one.
    void weiter()
    {
        w.sprichtLos();
        w.sprichtFertig();
    }
    QString rest() { return w.feld.Text(); }
};

TEST_F(Countdown, ReadsTheTextAwayWithEmptyAndCyrillicParagraphs)
{
    w.feld.setText(QStringLiteral("Eins.\r\n\r\nПривет мир\r\n***\r\nVier"));
    // The caret is placed inside the text to show that the countdown still starts at position 0.
    w.feld.setSelStart(12);   // always from the start of the text
    m.mnuCountdownlesefunktion();
    EXPECT_TRUE(m.Countdownlesen);
    EXPECT_FALSE(w.feld.isEnabled());
    EXPECT_TRUE(m.tmrTextweglesen.isActive());
    EXPECT_EQ(w.reden(), QStringList{"Eins."});
    EXPECT_EQ(rest(), QStringLiteral("Eins.\r\n\r\nПривет мир\r\n***\r\nVier"));
    EXPECT_EQ(w.feld.SelStart(), 0);
    // The selection marks the paragraph being spoken with its CR; its LF stays in front of the
    // next paragraph.
    EXPECT_EQ(w.feld.SelText(), QStringLiteral("Eins.\r"));
    // Words left: Eins, Привет, мир, Vier give 4; "***" has none.
    EXPECT_EQ(w.lblWorte, "4");

    // Busy: nothing is deleted.
    w.sprichtLos();
    // 30 is the full text (5+2+2+10+2+3+2+4), so a busy poll has deleted nothing.
    EXPECT_EQ(rest().size(), 30);

    w.sprichtFertig();
    EXPECT_EQ(w.reden(), QStringList{QStringLiteral(" Привет мир")});
    // Only "Eins.\r" has gone; the empty paragraph was passed over and the next one is spoken with
    // a leading space.
    EXPECT_EQ(rest(), QStringLiteral("\n\r\nПривет мир\r\n***\r\nVier"));
    EXPECT_EQ(w.feld.SelText(), QStringLiteral("\n\r\nПривет мир\r"));
    EXPECT_EQ(w.lblWorte, "3");

    weiter();
    EXPECT_EQ(w.reden(), QStringList{" Vier"});
    EXPECT_EQ(rest(), QStringLiteral("\n***\r\nVier"));
    // 10 = "\n***\r\nVier": the wordless paragraph is selected together with the one after it.
    EXPECT_EQ(w.feld.SelLength(), 10);   // "***" goes with the next paragraph read
    EXPECT_EQ(w.lblWorte, "1");
    EXPECT_TRUE(w.meldungen.isEmpty());

    weiter();
    EXPECT_TRUE(w.reden().isEmpty());
    EXPECT_EQ(rest(), QString());
    EXPECT_EQ(w.meldungen, QStringList{"Ende des Dokumentes erreicht!"});
    EXPECT_FALSE(m.Countdownlesen);
    EXPECT_TRUE(w.feld.isEnabled());
    EXPECT_FALSE(m.tmrTextweglesen.isActive());

    // Nothing stale follows.
    w.sprichtLos();
    w.sprichtFertig();
    // After the end, neither a stale poll nor a direct call speaks again or adds a second notice.
    m.cmdText_LEERLESEN();
    EXPECT_TRUE(w.reden().isEmpty());
    EXPECT_EQ(w.meldungen.size(), 1);
}

TEST_F(Countdown, EndsAtTheLastParagraphWithATrailingLineEnd)
{
    // The soft break inside the second paragraph is spoken as a space, and the trailing CRLF
    // yields no extra step.
    w.feld.setText(QStringLiteral("Eins.\r\nZwei\nmit weichem Umbruch\r\n"));
    m.mnuCountdownlesefunktion();
    EXPECT_EQ(w.reden(), QStringList{"Eins."});
    weiter();
    EXPECT_EQ(w.reden(), QStringList{" Zwei mit weichem Umbruch"});
    weiter();
    EXPECT_TRUE(w.reden().isEmpty());
    EXPECT_EQ(rest(), QString());
    EXPECT_EQ(w.meldungen.size(), 1);
    EXPECT_FALSE(m.Countdownlesen);
}

TEST_F(Countdown, LeftoverWithoutWordsStaysInTheWindow)
{
    w.feld.setText(QStringLiteral("Eins.\r\n***"));
    m.mnuCountdownlesefunktion();
    weiter();
    // The wordless rest stays in the field, yet the countdown still ends with its notice and an
    // enabled field.
    EXPECT_EQ(rest(), QStringLiteral("\n***"));
    EXPECT_EQ(w.meldungen.size(), 1);
    EXPECT_TRUE(w.feld.isEnabled());
}

TEST_F(Countdown, EmptyTextEndsAtOnce)
{
    // The fixture sets no text, so the countdown finds nothing to read.
    m.mnuCountdownlesefunktion();
    EXPECT_EQ(w.meldungen, QStringList{"Ende des Dokumentes erreicht!"});
    EXPECT_FALSE(m.Countdownlesen);
    EXPECT_TRUE(w.feld.isEnabled());
    EXPECT_TRUE(w.reden().isEmpty());
}

TEST_F(Countdown, StopKeepsTheParagraphBeingRead)
{
    const QString t = QStringLiteral("Eins.\r\nZwei.");
    using Stop = std::function<void()>;
    // After each route the countdown is off and its timer stopped, and the paragraph still being
    // spoken is not deleted when the speech ends.
    const std::pair<const char *, Stop> wege[] = {
        {"Countdown_Stop (search)", [&] { m.Countdown_Stop(); }},
        {"ALLES_STOP", [&] { sprache::ALLES_STOP(); }},
        {"F12", [&] { m.mnuVorlesen(); m.cmdRedim(); }},
        {"F9", [&] { m.mnuPause(); m.cmdRedim(); }},
        {"Ctrl+A", [&] { m.Menuauswaehlen(); }},
    };
    for (const auto &[name, stop] : wege) {
        SCOPED_TRACE(name);
        w.feld.setText(t);
        m.mnuCountdownlesefunktion();
        weiter();
        EXPECT_EQ(rest(), QStringLiteral("\nZwei."));
        w.sprichtLos();
        stop();
        EXPECT_FALSE(m.Countdownlesen);
        EXPECT_TRUE(w.feld.isEnabled());
        EXPECT_FALSE(m.tmrTextweglesen.isActive());
        // A search moves the selection afterwards: nothing is deleted any more.
        m.auswahlSetzen(1, 4);
        w.sprichtFertig();
        w.poll();
        EXPECT_EQ(rest(), QStringLiteral("\nZwei."));
        w.reden();
    }
}

TEST_F(Countdown, F7AgainRestartsAndRereadsTheInterruptedParagraph)
{
    w.feld.setText(QStringLiteral("Eins.\r\nZwei.\r\nDrei."));
    m.mnuCountdownlesefunktion();
    weiter();
    EXPECT_EQ(w.reden(), (QStringList{"Eins.", " Zwei."}));
    w.sprichtLos();
    // F7 while " Zwei." is being spoken starts again from the text left, so that paragraph is
    // spoken a second time.
    m.mnuCountdownlesefunktion();
    EXPECT_EQ(w.reden(), QStringList{" Zwei."});
    EXPECT_EQ(rest(), QStringLiteral("\nZwei.\r\nDrei."));
}

TEST_F(Countdown, MiddlePressOnTheLockedFieldInMidiEndsCountdownAndReadsASentence)
{
    w.feld.setText(QStringLiteral("Eins ist da. Zwei.\r\nDrei."));
    m.mnuCountdownlesefunktion();
    w.sprichtLos();
    w.reden();
    // The third argument tells Maxi from the other window sizes.
    m.picAnzeige_MouseDown(Qt::MiddleButton, {}, true);   // Maxi: ignored
    EXPECT_TRUE(m.Countdownlesen);
    EXPECT_TRUE(w.reden().isEmpty());
    m.picAnzeige_MouseDown(Qt::MiddleButton, {}, false);  // Midi, Mini
    EXPECT_FALSE(m.Countdownlesen);
    EXPECT_EQ(w.reden(), QStringList{"Eins ist da."});
    // The sentence is read, but nothing is deleted from the text.
    EXPECT_EQ(rest(), QStringLiteral("Eins ist da. Zwei.\r\nDrei."));
}

TEST_F(Countdown, ReadingTimeFollowsTheRestWithoutRecounting)
{
    QString t;
    for (int i = 0; i < 50; ++i)
        t += QStringLiteral("Absatz %1 hat fünf Wörter\r\n").arg(i);
    w.feld.setText(t);
    m.mnuCountdownlesefunktion();
    const int ganz = int(Lesemodi::anzahlWoerter(t));
    EXPECT_EQ(w.lblWorte, QString::number(ganz));
    // At every step the label must equal a fresh word count of the rest, which the countdown
    // reaches without recounting.
    for (int i = 1; i < 50; ++i) {
        weiter();
        EXPECT_EQ(w.lblWorte, QString::number(Lesemodi::anzahlWoerter(w.feld.Text()))) << i;
    }
}

TEST_F(Countdown, DocumentWithATableIsSplitFromItsText)
{
    w.feld.setText(QStringLiteral("Vorher.\r\nNachher."));
    // Appends a one-row, two-column table behind the text; the assertion confirms that the
    // document has a child frame.
    QTextCursor c(w.feld.document());
    c.movePosition(QTextCursor::End);
    c.insertTable(1, 2);
    c.insertText(QStringLiteral("Zelle"));
    ASSERT_FALSE(w.feld.document()->rootFrame()->childFrames().isEmpty());
    m.mnuCountdownlesefunktion();
    EXPECT_EQ(w.reden(), QStringList{"Vorher."});
    // At most 10 steps, so a countdown that never ends fails instead of hanging.
    for (int i = 0; i < 10 && m.Countdownlesen; ++i)
        weiter();
    EXPECT_FALSE(m.Countdownlesen);
    const QStringList gelesen = w.reden();
    EXPECT_EQ(gelesen.value(0), " Nachher.");
    EXPECT_TRUE(gelesen.join(QString()).contains(QStringLiteral("Zelle")));   // nothing goes unread
    EXPECT_EQ(w.meldungen.size(), 1);
}

TEST_F(Countdown, RealTimerDrivesItToTheEnd)
{
    w.feld.setText(QStringLiteral("Eins.\r\n\r\nZwei.\r\nDrei."));
    // With a 1 ms interval the real timer runs the polls while qWaitFor turns the event loop.
    m.tmrTextweglesen.setInterval(1);
    m.mnuCountdownlesefunktion();
    for (int i = 0; i < 3 && m.Countdownlesen; ++i) {
        // The label shows 4 once a poll has seen the busy status that Speak set; the status is
        // then set to idle, and the label must show 0.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m.lblTextweglesen.text() == "4"; }, 2000));
        w.agent.status = 0;
        ASSERT_TRUE(QTest::qWaitFor([&] { return m.lblTextweglesen.text() == "0"; }, 2000));
    }
    EXPECT_FALSE(m.Countdownlesen);
    EXPECT_EQ(w.reden(), (QStringList{"Eins.", " Zwei.", " Drei."}));
    EXPECT_EQ(rest(), QString());
    EXPECT_EQ(w.meldungen.size(), 1);
}

} // namespace
