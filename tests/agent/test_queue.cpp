/*
 * Drives the desktop control with both shipped characters through its request queue and reads what
 * a caller can see: visibility, queue length, audio status, gestures, balloon text and the window.
 * Requests queue per character, and the tests wait with waitFor or by polling while the event loop
 * runs. Some requests act at once (Show and Hide when idle, property setters, StopAll) and others
 * wait their turn (Hide after Speak, MoveTo). AudioOutput_Status reads non-zero while any speech
 * is queued or playing. Most tests run with the time scale of 25 set in SetUp, and some lower it
 * to watch a step in progress.
 */
#include "agent/AgentTestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using agent::AgentControl;
using agent::SpeechEngine;
using agent::agentControl;
using agent::createDesktopAgentControl;
using agent::setAgentControl;

namespace {
class AgentQueue : public ::testing::Test
{
protected:
    // The DesktopAgents member is built in the fixture constructor, before SetUp runs, so the
    // characters are loaded before the scale is set.
    void SetUp() override { SpeechEngine::setTimeScale(25); }
    DesktopAgents a;
    // This is the audio status of the whole control, not of one character.
    int status() { return a.control->AudioOutput_Status(); }
};
} // namespace

TEST_F(AgentQueue, ShowAndHideOnAnIdleCharacterActAtOnce)
{
    QSignalSpy shows(a.control.get(), &AgentControl::Show);
    EXPECT_FALSE(a.peedy->Visible());
    // A hidden character cannot be activated.
    EXPECT_FALSE(a.peedy->Activate());
    a.peedy->Show();
    EXPECT_TRUE(a.peedy->Visible());
    EXPECT_TRUE(a.peedy->window()->isVisible());
    EXPECT_TRUE(a.peedy->Activate());
    a.peedy->Hide();
    EXPECT_FALSE(a.peedy->Visible());
    a.girl->Show();
    a.girl->Hide(1000);
    EXPECT_FALSE(a.girl->Visible());
    // The Show signal arrives later through the event loop, once per Show, even for Girl, who was
    // hidden again in between.
    ASSERT_TRUE(waitFor([&] { return shows.size() == 2; }, 2000));
    EXPECT_EQ(shows[0][0].toString(), QStringLiteral("peedy"));
    EXPECT_EQ(shows[1][0].toString(), QStringLiteral("Girl"));
}

TEST_F(AgentQueue, HideAfterSpeakWaitsForTheSpeech)
{
    a.peedy->Show();
    a.peedy->Speak(defaultPrefix() + "Guten Tag. Heute lese ich Ihnen einen Text vor.");
    // This Hide is queued behind the speech instead of acting at once.
    a.peedy->Hide();
    EXPECT_NE(status(), 0);
    EXPECT_TRUE(a.peedy->Visible());
    bool hiddenWhileSpeaking = false;
    // Polls until the speech ends and records whether the character was ever hidden while the
    // status still read busy.
    ASSERT_TRUE(waitFor([&] {
        const int s = status();
        if (s != 0 && !a.peedy->Visible())
            hiddenWhileSpeaking = true;
        return s == 0;
    }, 10000));
    EXPECT_FALSE(hiddenWhileSpeaking);
    // The queued Hide runs after the speech and leaves the queue empty.
    ASSERT_TRUE(waitFor([&] { return !a.peedy->Visible(); }, 2000));
    EXPECT_EQ(a.peedy->queued(), 0);
}

TEST_F(AgentQueue, StopAllEmptiesTheQueueAndTheStatusIsIdleAtOnce)
{
    a.peedy->Show();
    QString longText;
    // 200 sentences make a speech that is still playing after the 200 ms wait below.
    for (int i = 0; i < 200; ++i)
        longText += QStringLiteral("Dies ist der Satz Nummer %1 eines langen Textes. ").arg(i);
    a.peedy->Speak(defaultPrefix() + longText);
    a.peedy->Play("Pleased");
    a.peedy->Speak("Noch etwas.");
    a.peedy->Hide();
    QTest::qWait(200);
    EXPECT_NE(status(), 0);
    a.peedy->StopAll();
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(a.peedy->queued(), 0);
    EXPECT_TRUE(a.peedy->Visible()); // the queued Hide went with the queue
    QTest::qWait(100);
    EXPECT_EQ(status(), 0);
    EXPECT_EQ(SpeechEngine::instance().playing(), 0u);
    // a speech queued right before StopAll is never reported
    a.peedy->Speak("Hallo");
    a.peedy->StopAll();
    EXPECT_EQ(status(), 0);
}

// The reading modes poll the status every 50 ms and go on when it reads 0: it must read busy
// from each Speak until the last queued speech has ended, with no 0 in between.
TEST_F(AgentQueue, StatusUnderA50msPollNeverDipsAndNeverMissesASpeech)
{
    struct Script { QStringList speeches; };
    const QString longText = QStringLiteral("Ein etwas längerer Satz, der eine Weile dauert, damit die Abfrage "
                                            "mehrmals auf die Ausgabe trifft. Und noch ein Satz dazu.");
    // The first script and the last speech of the third are silent, with only the prefix.
    const Script scripts[] = {
        {{QString()}},                            // only the prefix: nothing to hear
        {{"Ja."}},
        {{"Ja.", "Nein.", ""}},
        {{longText, "Ja.", longText}},
    };
    for (const Script &s : scripts) {
        SCOPED_TRACE(s.speeches.join('|').left(40).toStdString());
        a.girl->Show();
        for (const QString &t : s.speeches) {
            a.girl->Speak(defaultPrefix() + t);
            a.girl->Play("Blink"); // other requests between the speeches
        }
        QStringList seen;
        int transitionsToIdle = 0;
        // last starts at -1, so an idle first read is not counted as a transition; it fails the
        // first-read check instead.
        int last = -1;
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            QTest::qWait(50);
            const int st = status();
            seen << QString::number(st);
            // Counts each step from busy to idle; exactly one means the status never dropped to 0
            // between speeches.
            if (last > 0 && st == 0)
                ++transitionsToIdle;
            last = st;
            if (st == 0)
                break;
            ASSERT_LT(clock.elapsed(), 20000);
        }
        EXPECT_NE(seen.first(), QStringLiteral("0")) << seen.join(',').toStdString();
        EXPECT_EQ(transitionsToIdle, 1);
        // once idle, nothing is left playing or queued
        EXPECT_EQ(SpeechEngine::instance().playing(), 0u);
        // The result is ignored; the check after the 120 ms wait shows that the status stays 0
        // once the queue is empty.
        waitFor([&] { return a.girl->queued() == 0; }, 3000);
        QTest::qWait(120);
        EXPECT_EQ(status(), 0);
    }
}

TEST_F(AgentQueue, PlayLooksNamesUpWithoutCaseAndIgnoresUnknownOnes)
{
    a.peedy->Show(true);
    // An unknown name is dropped without an error and does not block the next request.
    a.peedy->Play("NichtVorhanden");
    a.peedy->Play("ANNOUNCE");
    ASSERT_TRUE(waitFor([&] { return !a.peedy->currentGesture().isEmpty(); }, 2000));
    // The gesture name is stored in lower case, whatever case Play was given.
    EXPECT_EQ(a.peedy->currentGesture(), QStringLiteral("announce"));
    ASSERT_TRUE(waitFor([&] { return a.peedy->queued() == 0; }, 3000));
    // a figure in a gesture looks different from the figure at rest
    a.peedy->Play("Pleased");
    // The rest image is taken before the queue reaches Pleased; the wait passes once a rendered
    // frame differs from it.
    QImage rest = a.peedy->window()->render();
    ASSERT_TRUE(waitFor([&] { return a.peedy->window()->render() != rest; }, 2000));
}

TEST_F(AgentQueue, MoveToAndPropertiesAct)
{
    a.peedy->Show();
    a.peedy->setLeft(10);
    a.peedy->setTop(20);
    EXPECT_EQ(a.peedy->Left(), 10);
    EXPECT_EQ(a.peedy->Top(), 20);
    a.peedy->MoveTo(300, 200);
    ASSERT_TRUE(waitFor([&] { return a.peedy->queued() == 0; }, 3000));
    // MoveTo is queued, so the position is checked only after the queue is empty; setLeft and
    // setTop act at once.
    EXPECT_EQ(QPoint(a.peedy->Left(), a.peedy->Top()), QPoint(300, 200));
    a.peedy->setWidth(1);
    a.peedy->setHeight(1);
    // Width and Height resize the window at once, even to 1 by 1.
    EXPECT_EQ(a.peedy->window()->size(), QSize(1, 1));
    a.peedy->setBalloon_Style(0x021C000E);
    EXPECT_EQ(a.peedy->Balloon_Style(), 0x021C000Eu);
    a.peedy->setLanguageID(1036);
    a.peedy->setTTSModeID("{0879A4E1-A92C-11D1-B17B-0020AFED142E}");
    // The test expects language ID 1036 with that mode ID to give Peedy a French male voice, while
    // Girl's voice is female from her design file.
    EXPECT_EQ(a.peedy->voice().language, QStringLiteral("fr"));
    EXPECT_FALSE(a.peedy->voice().female);
    EXPECT_TRUE(a.girl->voice().female);
}

TEST_F(AgentQueue, BalloonShowsTheWordsAsSpokenAndHidesAfter)
{
    // A slower scale than the fixture's 25 keeps the first word in the balloon long enough for the
    // poll to see it.
    SpeechEngine::setTimeScale(3);
    a.peedy->Show();
    a.peedy->setBalloon_Style(0x0218000D);
    a.peedy->Speak(defaultPrefix() + "Guten Morgen, liebe Leserin und lieber Leser. Schön, dass Sie da sind.");
    QString firstText;
    ASSERT_TRUE(waitFor([&] {
        if (a.peedy->balloon()->isVisible() && firstText.isEmpty())
            firstText = a.peedy->balloon()->shownText();
        return !firstText.isEmpty();
    }, 5000));
    // The balloon first shows only the start of the text, so its first word must be a prefix of
    // "Guten Morgen,".
    EXPECT_TRUE(QStringLiteral("Guten Morgen,").startsWith(firstText.section(' ', 0, 0)));
    QString lastText;
    bool mouthMoved = false;
    ASSERT_TRUE(waitFor([&] {
        if (a.peedy->balloon()->isVisible())
            lastText = a.peedy->balloon()->shownText();
        // The mouth opening is tracked during the speech; any value over 0.05 counts as a move.
        mouthMoved |= a.peedy->window()->pose().mouthOpen > 0.05;
        return status() == 0;
    }, 15000));
    // Line breaks from the balloon's wrapping become spaces before the end is compared.
    EXPECT_TRUE(lastText.replace('\n', ' ').endsWith(QStringLiteral("da sind.")));
    EXPECT_TRUE(mouthMoved);
    EXPECT_FALSE(a.peedy->balloon()->isVisible());
    // without the balloon bit no balloon appears
    a.peedy->setBalloon_Style(0x021C000E);
    a.peedy->Speak("Hallo.");
    waitFor([&] { return status() == 0; }, 5000);
    EXPECT_FALSE(a.peedy->balloon()->isVisible());
}

TEST_F(AgentQueue, ClicksOnACharacterRaiseTheEvents)
{
    QSignalSpy clicks(a.control.get(), &AgentControl::Click);
    QSignalSpy dbl(a.control.get(), &AgentControl::DblClick);
    a.girl->Show(true);
    QWidget *w = a.girl->window();
    // The point (64,64) lies inside Girl's 128 by 128 window.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(64, 64));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toString(), QStringLiteral("Girl"));
    // The Click signal carries the character id first and the value 1 second.
    EXPECT_EQ(clicks[0][1].toInt(), 1);
    QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(64, 64));
    ASSERT_EQ(dbl.size(), 1);
    EXPECT_EQ(dbl[0][0].toString(), QStringLiteral("Girl"));
}

// The program's control as the program sets it: kept until the program ends; speaking when the
// program ends must not hurt.
TEST(AgentGlobal, TheDesktopControlSetAtStartEndsWithTheProgram)
{
    SpeechEngine::setTimeScale(25);
    // The control is parented to the application and never deleted in the test, so it lives until
    // the program ends.
    AgentControl *c = createDesktopAgentControl(qApp);
    setAgentControl(c);
    EXPECT_EQ(agentControl(), c);
    c->Characters().Load("peedy", TP_RESOURCES_DIR "/peedy.acs");
    c->Characters()("peedy")->Show();
    c->Characters()("peedy")->Speak("Auf Wiedersehen. Bis zum \\emp\\nächsten Mal!");
    EXPECT_NE(c->AudioOutput_Status(), 0);
    // The test returns while Peedy is still speaking.
    QTest::qWait(30);
}

TEST_F(AgentQueue, ThinkShowsAThoughtBalloonWithoutSound)
{
    a.peedy->Show();
    a.peedy->setBalloon_Style(0x0218000D);
    a.peedy->Think("Na sowas, das ist aber eine Menge Text...");
    // Think queues no speech, so the status stays 0 before and during the balloon.
    EXPECT_EQ(status(), 0);
    ASSERT_TRUE(waitFor([&] { return a.peedy->balloon()->isVisible(); }, 2000));
    EXPECT_TRUE(a.peedy->balloon()->shownText().contains("Menge Text..."));
    EXPECT_EQ(status(), 0);
    ASSERT_TRUE(waitFor([&] { return a.peedy->queued() == 0; }, 3000));
    // The thought balloon hides once the queue is empty.
    EXPECT_FALSE(a.peedy->balloon()->isVisible());
}

// Show between two speeches of a character already on screen (every announcement shows its
// speaker first) adds no greeting gesture, so the parts of the greeting follow as paragraphs do.
TEST_F(AgentQueue, ShowOfAVisibleCharacterBetweenSpeechesAddsNoGreeting)
{
    SpeechEngine::setTimeScale(1); // the greeting's 500 ms as they are, so that a poll sees it
    a.peedy->Show();
    a.peedy->Speak(defaultPrefix() + "Eins.");
    a.peedy->Show();
    a.peedy->Speak(defaultPrefix() + "Zwei.");
    QStringList gesten;
    // Collects each distinct gesture seen until both the queue and the speech are done.
    ASSERT_TRUE(waitFor([&] {
        const QString g = a.peedy->currentGesture();
        if (!g.isEmpty() && !gesten.contains(g))
            gesten << g;
        return a.peedy->queued() == 0 && status() == 0;
    }, 15000));
    EXPECT_FALSE(gesten.contains("greet")) << gesten.join(' ').toStdString();
    EXPECT_TRUE(a.peedy->Visible());
}
