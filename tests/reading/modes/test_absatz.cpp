// Paragraph reading with pause (F12, F9): which paragraph is spoken when, the caret after each
// step, pause and resume, the caret hold and every way of stopping.
#include "TestFenster.h"

#include <gtest/gtest.h>
#include <functional>

using lesen::Lesemodi;

namespace {

// Paragraphs: "Eins." | "" | "Zwei drei" | "***" | "Vier" (no line end at the end).
const QString Text5 = QStringLiteral("Eins.\r\n\r\nZwei drei\r\n***\r\nVier");

struct Absatz : ::testing::Test
{
    TestFenster w;
    Lesemodi &m = *w.modi;
    void SetUp() override { w.feld.setText(Text5); }
    int caret() { return w.feld.SelStart(); }
    // The character speaks the request, and the poll sees it start and end.
    void sprechen()
    {
        w.sprichtLos();
        w.sprichtFertig();
    }
};

TEST_F(Absatz, ReadsParagraphByParagraphFromTheCaretAndEnds)
{
    m.mnuVorlesen();
    EXPECT_TRUE(w.mnuPauseAktiv);
    EXPECT_TRUE(w.tastePauseAktiv);
    EXPECT_EQ(m.Absaetze, (QStringList{"Eins.", " ", " Zwei drei", " ***", " Vier"}));
    EXPECT_EQ(w.reden(), QStringList{"Eins."});
    EXPECT_EQ(caret(), 6);
    EXPECT_EQ(w.lblZeichen, "Zeile 2 / 5");
    EXPECT_TRUE(m.absatzPollLaeuft());

    // Busy polls run no step; nothing is read twice.
    w.sprichtLos();
    w.poll();
    w.poll();
    EXPECT_TRUE(w.reden().isEmpty());

    w.sprichtFertig();   // the empty paragraph is passed over, the caret moves over it
    EXPECT_EQ(w.reden(), QStringList{" Zwei drei"});
    EXPECT_EQ(m.Lesecursor, 19);
    EXPECT_EQ(caret(), 19);
    EXPECT_EQ(w.lblZeichen, "Zeile 4 / 5");   // the line of caret + 1, behind the CR

    sprechen();          // "***" has no word
    EXPECT_EQ(w.reden(), QStringList{" Vier"});
    EXPECT_EQ(m.Lesecursor, 30);
    EXPECT_EQ(caret(), 29);  // clamped to the text
    EXPECT_EQ(w.lblZeichen, "Zeile 5 / 5");

    sprechen();          // exhausted: reset, the poll stops
    EXPECT_TRUE(w.reden().isEmpty());
    EXPECT_FALSE(m.absatzPollLaeuft());
    EXPECT_EQ(m.Absatznummer, 0);
    EXPECT_EQ(m.Lesecursor, 0);
    EXPECT_EQ(m.Absaetze, QStringList{QString()});
    EXPECT_TRUE(w.mnuPauseAktiv);  // left enabled after a natural end
    w.poll();
    EXPECT_TRUE(w.reden().isEmpty());
}

TEST_F(Absatz, StartsAtTheCaretAndSpeaksSoftBreaksAsOnePiece)
{
    w.feld.setText(QStringLiteral("Vorher nicht.\r\nerste\nzweite Zeile\r\nEnde"));
    w.feld.setSelStart(15);   // start of the second paragraph
    m.mnuVorlesen();
    EXPECT_EQ(w.reden(), QStringList{"erste zweite Zeile"});
    EXPECT_EQ(m.Absaetze, (QStringList{"erste zweite Zeile", " Ende"}));
}

TEST_F(Absatz, PauseAndResumeRereadTheInterruptedParagraph)
{
    struct Fall { int schritte; int lesecursorPausiert; int absatz; QString wieder; };
    // Pause after 1, 2 and 3 spoken paragraphs.
    const Fall faelle[] = {
        {1, 0, 0, "Eins."},
        {2, 8, 2, " Zwei drei"},
        {3, 24, 4, " Vier"},   // last paragraph: from the reading cursor, not the clamped caret
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.schritte);
        m.Dokumentreset();
        w.feld.setSelStart(0);
        m.mnuVorlesen();
        for (int i = 1; i < f.schritte; ++i)
            sprechen();
        w.sprichtLos();
        w.reden();

        m.mnuPause();
        EXPECT_TRUE(m.Pausiert());
        EXPECT_EQ(w.mnuPauseCaption, "&Weiter");
        EXPECT_TRUE(w.tastePause);
        EXPECT_EQ(m.zustand().pauseText(), "&Weiter");
        EXPECT_FALSE(m.absatzPollLaeuft());
        EXPECT_EQ(m.Lesecursor, f.lesecursorPausiert);
        EXPECT_EQ(caret(), f.lesecursorPausiert);
        EXPECT_EQ(m.Absatznummer, f.absatz);
        EXPECT_EQ(w.audioStatus(), 0);   // stopped at once
        EXPECT_TRUE(m.Text1.isEmpty());

        // While paused the caret is free.
        w.feld.setSelStart(2);
        EXPECT_EQ(caret(), 2);

        // F12 while paused resumes; the first idle poll reads the paragraph again.
        m.mnuVorlesen();
        EXPECT_FALSE(m.Pausiert());
        EXPECT_EQ(w.mnuPauseCaption, "&Pause");
        EXPECT_EQ(caret(), f.lesecursorPausiert);
        w.poll();
        EXPECT_EQ(w.reden(), QStringList{f.wieder});
        m.cmdRedim();
    }
}

TEST_F(Absatz, PauseWithinFiftyMillisecondsStillResumes)
{
    m.mnuVorlesen();   // the status label has not seen a busy value yet
    w.reden();
    m.mnuPause();
    m.mnuPause();
    w.poll();
    EXPECT_EQ(w.reden(), QStringList{"Eins."});
}

TEST_F(Absatz, SingleParagraphCanBePausedAndResumed)
{
    w.feld.setText(QStringLiteral("Hallo Welt"));
    m.mnuVorlesen();
    w.sprichtLos();
    EXPECT_EQ(w.reden(), QStringList{"Hallo Welt"});
    m.mnuPause();
    EXPECT_EQ(caret(), 0);
    EXPECT_EQ(m.Lesecursor, 0);
    m.mnuPause();
    EXPECT_TRUE(m.absatzPollLaeuft());
    w.poll();
    EXPECT_EQ(w.reden(), QStringList{"Hallo Welt"});
    sprechen();
    EXPECT_FALSE(m.absatzPollLaeuft());
}

TEST_F(Absatz, PauseAfterTheEndOnlySetsTheCaret)
{
    w.feld.setText(QStringLiteral("Kurz."));
    m.mnuVorlesen();
    sprechen();
    w.reden();
    EXPECT_FALSE(m.absatzPollLaeuft());
    m.mnuPause();
    EXPECT_FALSE(m.Pausiert());
    EXPECT_FALSE(m.absatzPollLaeuft());
    EXPECT_EQ(caret(), 0);
    w.poll();
    EXPECT_TRUE(w.reden().isEmpty());
}

TEST_F(Absatz, BlankTextReadsNothingAndResets)
{
    for (const QString &t : {QString(), QStringLiteral("   "), QStringLiteral("\r\n\r\n"), QStringLiteral("*** ---")}) {
        w.feld.setText(t);
        m.mnuVorlesen();
        EXPECT_TRUE(w.reden().isEmpty()) << t.toStdString();
        EXPECT_FALSE(m.absatzPollLaeuft());
    }
}

TEST_F(Absatz, CaretIsHeldWhileReadingButNotAgainstTheProgram)
{
    m.mnuVorlesen();
    w.feld.setSelStart(20);   // a click into the text
    EXPECT_EQ(caret(), 6);
    w.feld.setSelLength(3);
    EXPECT_EQ(caret(), 6);
    EXPECT_EQ(w.feld.SelLength(), 0);

    // A selection set by the program stays (select all, search).
    m.Menuauswaehlen();
    EXPECT_EQ(w.feld.SelLength(), 29);
    m.auswahlSetzen(9, 4);
    EXPECT_EQ(w.feld.SelText(), "Zwei");
}

TEST_F(Absatz, MiddlePressQueuesItsSentenceAndReadingGoesOn)
{
    w.feld.setText(QStringLiteral("Erster Satz hier.\r\nZweiter. Noch mehr.\r\nDritter"));
    m.mnuVorlesen();
    w.sprichtLos();
    EXPECT_EQ(w.reden(), QStringList{"Erster Satz hier."});
    m.txtAnzeige_MouseDown(Qt::MiddleButton, {});
    EXPECT_EQ(w.reden().size(), 1);
    EXPECT_TRUE(m.absatzPollLaeuft());
    w.sprichtFertig();
    EXPECT_EQ(w.reden(), QStringList{" Zweiter. Noch mehr."});
    EXPECT_EQ(caret(), 39);
}

TEST_F(Absatz, F12WhileReadingRestartsFromTheHeldCaret)
{
    m.mnuVorlesen();
    sprechen();   // " Zwei drei" is being read, caret held at 19
    w.reden();
    m.mnuVorlesen();
    EXPECT_EQ(w.reden(), QStringList{" Vier"});
}

TEST_F(Absatz, EveryStopRouteEndsTheReading)
{
    using Stop = std::function<void()>;
    const std::pair<const char *, Stop> wege[] = {
        {"ALLES_STOP", [&] { sprache::ALLES_STOP(); }},
        {"STOP_SPRACHAUSGABE", [&] { sprache::STOP_SPRACHAUSGABE(); }},
        {"cmdRedim", [&] { m.cmdRedim(); }},
        {"F2", [&] { m.mnuDauerlesefunktion(); }},
        {"F7", [&] { m.mnuCountdownlesefunktion(); }},
    };
    for (const auto &[name, stop] : wege) {
        SCOPED_TRACE(name);
        w.feld.setText(Text5);
        w.feld.setSelStart(0);
        m.mnuVorlesen();
        w.sprichtLos();
        m.mnuPause();
        stop();
        EXPECT_FALSE(m.Pausiert());
        EXPECT_FALSE(m.absatzPollLaeuft());
        EXPECT_EQ(m.Absaetze, QStringList{QString()});
        m.Countdown_Stop();
        m.Dauerlesen_aus();
        w.agent.status = 0;
        w.reden();
        // Nothing of the old reading comes back.
        w.poll();
        w.poll();
        EXPECT_TRUE(w.reden().isEmpty());
    }
    EXPECT_FALSE(w.mnuPauseAktiv);   // ALLES_STOP disabled it (F2 and F7 run it as well)
}

TEST_F(Absatz, CharacterClickPausesOnlyWhileThePauseItemIsEnabled)
{
    m.figurKlick();
    EXPECT_FALSE(m.Pausiert());
    m.mnuVorlesen();
    w.sprichtLos();
    m.figurKlick();
    EXPECT_TRUE(m.Pausiert());
}

TEST_F(Absatz, LongParagraphIsOneRequestFromItsStart)
{
    const QString lang = QStringLiteral("Wort ").repeated(200000);   // 1 MB, no line end
    w.feld.setText(lang);
    m.mnuVorlesen();
    const QStringList r = w.agent.requests("peedy", "Speak:");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.first().size(), 6 + lang.size());
}

} // namespace
