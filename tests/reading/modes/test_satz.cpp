// Sentence scan, middle mouse press and continuous reading (F2).
#include "TestFenster.h"

#include <QTest>
#include <gtest/gtest.h>

using lesen::Lesemodi;

namespace {

// Each test gets a fresh TestFenster, so sentence positions, timers and the spoken list never
// carry over from another test.
struct Satz : ::testing::Test
{
    TestFenster w;
    // Members are initialised in declaration order, so w exists before m binds to its modes; m
    // stays valid only as long as w.
    Lesemodi &m = *w.modi;
    int caret() { return w.feld.SelStart(); }
    // Continuous reading from the caret until it ends; the sentences in the order spoken.
    QStringList durchlesen(int maxSchritte = 50)
    {
        // Starts continuous reading, which speaks the first sentence at once; each loop step then
        // plays one start and one end of speech, and the end releases the next sentence.
        // maxSchritte bounds the loop, so a reading that never ends fails the check below instead
        // of hanging.
        m.mnuDauerlesefunktion();
        for (int i = 0; i < maxSchritte && m.Dauerlesen; ++i) {
            w.sprichtLos();
            w.sprichtFertig();
        }
        EXPECT_FALSE(m.Dauerlesen);
        return w.reden();
    }
};

// The table fixes where the scan cuts: "3." after a digit and abbreviations like "Z. B." or "bzw."
// do not end a sentence, the blank after an end opens the next piece, and line breaks stay inside
// the pieces exactly as listed. An empty text yields no sentence at all.
TEST_F(Satz, ScanTable)
{
    struct Fall { QString text; QStringList saetze; };
    const Fall faelle[] = {
        {"Er kam am 3. Mai. Dann ging er.", {"Er kam am 3. Mai.", " Dann ging er."}},
        {"Z. B. heute. Morgen.", {"Z. B. heute.", " Morgen."}},
        {"Das ist bzw. ja gut.", {"Das ist bzw.", " ja gut."}},
        {"Wirklich? Ja!\r\nGut", {"Wirklich?", " Ja!\r", "\r\nGut"}},
        {"Nein., ja; nein.: So. Ende", {"Nein., ja; nein.: So.", " Ende"}},
        {"Er sagte \"Ja\". Gut", {"Er sagte \"Ja\"", ". Gut"}},
        {"Ja. Nein.", {"Ja. Nein."}},
        {"Gut. Ja. Nein.", {"Gut.", " Ja. ", " Nein."}},
        {"Im Jahr 1999. Dann kam 2000.", {"Im Jahr 1999. Dann kam 2000."}},
        {"Hallo Welt", {"Hallo Welt"}},
        {"Satz eins.\r\nSatz zwei.\r\n", {"Satz eins.", "\r\nSatz zwei.\r", "\r\n"}},
        {"", {}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text.toStdString());
        // Without the reset, SatzendePos from the previous case would make the next text start in
        // its middle.
        m.Dokumentreset();
        w.feld.setText(f.text);
        w.feld.setSelStart(0);
        EXPECT_EQ(durchlesen(), f.saetze);
        // After the last sentence the reading winds back: caret and sentence end return to 0, and
        // the check item and timer are off.
        EXPECT_EQ(caret(), 0);
        EXPECT_EQ(m.SatzendePos, 0);
        EXPECT_FALSE(m.chkDauerlesen());
        EXPECT_FALSE(m.tmrDauerlesen.isActive());
    }
}

// "Er kam am 3. Mai." has 17 characters, so both the sentence end and the caret stand at 17 after
// the first step; the whole text has 31, where the caret stands after the second sentence.
TEST_F(Satz, ContinuousReadingStepByStep)
{
    w.feld.setText(QStringLiteral("Er kam am 3. Mai. Dann ging er."));
    m.mnuDauerlesefunktion();
    EXPECT_EQ(w.allesStop(), 1);
    EXPECT_TRUE(m.Dauerlesen);
    EXPECT_TRUE(m.chkDauerlesen());
    EXPECT_TRUE(m.tmrDauerlesen.isActive());
    EXPECT_EQ(w.reden(), QStringList{"Er kam am 3. Mai."});
    EXPECT_EQ(m.SatzendePos, 17);
    EXPECT_EQ(caret(), 17);
    EXPECT_EQ(w.lblZeichen, "Zeile 1 / 1");
    EXPECT_EQ(w.agent.requests("Girl"), QStringList{"StopAll"});   // ALLES_STOP first
    EXPECT_TRUE(w.agent.requests("peedy").contains("Activate"));

    // A poll while the character is still speaking must not release the next sentence; only
    // sprichtFertig does.
    w.sprichtLos();
    w.poll();
    EXPECT_TRUE(w.reden().isEmpty());
    w.sprichtFertig();
    EXPECT_EQ(w.reden(), QStringList{" Dann ging er."});
    EXPECT_EQ(caret(), 31);
    EXPECT_FALSE(w.mnuPauseAktiv);

    // A third cycle finds nothing after position 31, so nothing is spoken, the caret winds back to
    // 0 and the timer stops.
    w.sprichtLos();
    w.sprichtFertig();
    EXPECT_TRUE(w.reden().isEmpty());
    EXPECT_EQ(caret(), 0);
    EXPECT_FALSE(m.Dauerlesen);
    EXPECT_FALSE(m.tmrDauerlesen.isActive());
}

TEST_F(Satz, CaretMovedByTheUserStartsTheNextSentenceThere)
{
    w.feld.setText(QStringLiteral("Er kam am 3. Mai. Dann ging er."));
    m.mnuDauerlesefunktion();
    w.sprichtLos();
    // The new caret wins over the stored sentence end, so the second piece is "ging er." and not "
    // Dann ging er.".
    w.feld.setSelStart(23);   // behind "Dann "
    w.sprichtFertig();
    EXPECT_EQ(w.reden(), (QStringList{"Er kam am 3. Mai.", "ging er."}));
}

// With the caret at the end ("Ein Satz." puts it at 9) or on an empty text, F2 speaks nothing,
// stays off and puts the caret back to 0.
TEST_F(Satz, F2AtTheEndOrOnEmptyTextStaysOff)
{
    for (const QString &t : {QStringLiteral("Ein Satz."), QString()}) {
        w.feld.setText(t);
        w.feld.setSelStart(t.size());
        m.mnuDauerlesefunktion();
        EXPECT_TRUE(w.reden().isEmpty());
        EXPECT_FALSE(m.Dauerlesen);
        EXPECT_FALSE(m.chkDauerlesen());
        EXPECT_FALSE(m.tmrDauerlesen.isActive());
        EXPECT_EQ(caret(), 0);
    }
}

// Each route stops continuous reading while the first sentence is being spoken. reden() then
// drains that sentence, and status 0 with a poll is what lets the next sentence follow in
// RealTimerDrivesContinuousReading, so an empty list shows the reading has truly ended.
TEST_F(Satz, StopRoutesEndContinuousReading)
{
    using Stop = std::function<void()>;
    const std::pair<const char *, Stop> wege[] = {
        {"ALLES_STOP", [&] { sprache::ALLES_STOP(); }},
        {"STOP_SPRACHAUSGABE", [&] { sprache::STOP_SPRACHAUSGABE(); }},
        {"F12", [&] { m.mnuVorlesen(); m.cmdRedim(); }},
        {"F7", [&] { m.mnuCountdownlesefunktion(); m.Countdown_Stop(); }},
    };
    for (const auto &[name, stop] : wege) {
        SCOPED_TRACE(name);
        w.feld.setText(QStringLiteral("Eins ist da. Zwei ist da. Drei ist da."));
        w.feld.setSelStart(0);
        m.mnuDauerlesefunktion();
        w.sprichtLos();
        stop();
        EXPECT_FALSE(m.Dauerlesen);
        EXPECT_FALSE(m.chkDauerlesen());
        EXPECT_FALSE(m.tmrDauerlesen.isActive());
        w.reden();
        w.agent.status = 0;
        w.poll();
        EXPECT_TRUE(w.reden().isEmpty());
    }
}

// Four presses give three sentences: one press at the end of the text reads nothing and winds
// back, so the walk starts again with the first sentence.
TEST_F(Satz, MiddlePressWalksSentenceBySentenceAndWraps)
{
    w.feld.setText(QStringLiteral("Eins ist da. Zwei."));
    QStringList gelesen;
    for (int i = 0; i < 4; ++i) {
        m.txtAnzeige_MouseDown(Qt::MiddleButton, {});
        gelesen << w.reden();
    }
    EXPECT_EQ(gelesen, (QStringList{"Eins ist da.", " Zwei.", "Eins ist da."}));
    EXPECT_FALSE(m.Linksklick);
    EXPECT_FALSE(m.Dauerlesen);   // the middle press never starts continuous reading
}

// The middle press during speech only queues, so each of the three sentences is spoken once, and
// reading still ends after the last one.
TEST_F(Satz, MiddlePressDuringContinuousReadingReadsNothingTwice)
{
    w.feld.setText(QStringLiteral("Eins ist da. Zwei ist da. Drei ist da."));
    m.mnuDauerlesefunktion();
    w.sprichtLos();
    m.txtAnzeige_MouseDown(Qt::MiddleButton, {});   // queued behind the first sentence
    EXPECT_TRUE(m.Dauerlesen);
    w.sprichtFertig();
    w.sprichtLos();
    w.sprichtFertig();
    EXPECT_EQ(w.reden(), (QStringList{"Eins ist da.", " Zwei ist da. ", " Drei ist da."}));
    EXPECT_FALSE(m.Dauerlesen);
}

// "Absatz eins.\r\n" is 14 characters long, so caret 14 is the start of the second paragraph, and
// a second F2 begins its sentence from there.
TEST_F(Satz, F2WhilePausedOrRunningStartsAfreshAtTheCaret)
{
    w.feld.setText(QStringLiteral("Absatz eins.\r\nAbsatz zwei. Mit Satz."));
    m.mnuVorlesen();
    w.sprichtLos();
    m.mnuPause();
    ASSERT_TRUE(m.Pausiert());
    w.reden();
    m.mnuDauerlesefunktion();   // paragraph reading is reset, reading starts at the caret
    EXPECT_FALSE(m.Pausiert());
    EXPECT_FALSE(m.absatzPollLaeuft());
    EXPECT_EQ(w.reden(), QStringList{"Absatz eins."});
    w.feld.setSelStart(14);
    m.mnuDauerlesefunktion();   // again while on: from the new caret
    EXPECT_EQ(w.reden(), QStringList{"Absatz zwei. "});
    EXPECT_TRUE(m.Dauerlesen);
}

TEST_F(Satz, DokumentresetClearsTheSentenceState)
{
    m.Satzanfang = 5;
    m.SatzendePos = 9;
    m.LetzteWortPos = 3;
    m.Linksklick = true;
    m.Dokumentreset();
    EXPECT_EQ(m.Satzanfang, 0);
    EXPECT_EQ(m.SatzendePos, 0);
    EXPECT_EQ(m.LetzteWortPos, 0);
    EXPECT_FALSE(m.Linksklick);
}

// A 1 ms interval lets the real timer poll. Status 4 keeps the next sentence back while the label
// shows it; status 0 releases it. Each wait gives up after 2000 ms.
TEST_F(Satz, RealTimerDrivesContinuousReading)
{
    w.feld.setText(QStringLiteral("Eins ist da. Zwei ist da."));
    m.tmrDauerlesen.setInterval(1);
    m.mnuDauerlesefunktion();
    w.agent.status = 4;
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.lblPeedySpricht.text() == "4"; }, 2000));
    w.agent.status = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.gesprochen.size() == 2; }, 2000));
    EXPECT_EQ(w.reden(), (QStringList{"Eins ist da.", " Zwei ist da."}));
}

} // namespace
