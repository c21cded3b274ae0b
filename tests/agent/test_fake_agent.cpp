/*
 * Tests the recording fake control. Each request to a character is logged as text, both per id and
 * in one combined list, and loads are logged as id=path. The test itself sets load failures, the
 * audio status and Activate results. The death test checks that asking for the global control with
 * none registered ends the program.
 */
#include "platform/agent/FakeAgentControl.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using agent::AgentCharacter;
using agent::AgentControl;
using agent::AgentError;
using agent::FakeAgentControl;
using agent::agentControl;
using agent::setAgentControl;

TEST(FakeAgent, RecordsRequestsPerCharacterAndRaisesShow)
{
    FakeAgentControl fake;
    setAgentControl(&fake);
    ASSERT_EQ(agentControl(), &fake);
    QSignalSpy shows(&fake, &AgentControl::Show);
    agentControl()->Characters().Load("peedy", "/x/peedy.acs");
    agentControl()->Characters().Load("Girl", "/x/Vrgirl.acs");
    AgentCharacter *p = agentControl()->Characters()("peedy");
    // The index operator finds "Girl" from the lower-case "girl".
    AgentCharacter *g = agentControl()->Characters()["girl"];
    p->Show();
    p->Speak("Hallo");
    p->Play("Pleased");
    p->MoveTo(8, 168);
    p->setBalloon_Style(0x0218000D);
    p->Hide();
    // A hide with an argument is logged as "Hide:fast"; property setters are logged as Name=value.
    g->Hide(1000);
    g->setWidth(1);
    EXPECT_EQ(fake.requests("peedy"), (QStringList{"Show", "Speak:Hallo", "Play:Pleased", "MoveTo:8,168",
                                                     "Balloon.Style=0x0218000D", "Hide"}));
    EXPECT_EQ(fake.requests("Girl"), (QStringList{"Hide:fast", "Width=1"}));
    EXPECT_EQ(fake.requests("peedy", "Speak:"), QStringList{"Speak:Hallo"});
    // The combined list prefixes each entry with the character id.
    EXPECT_EQ(fake.requests().last(), QStringLiteral("Girl:Width=1"));
    EXPECT_EQ(shows.size(), 1);
    EXPECT_EQ(fake.loads, (QStringList{"peedy=/x/peedy.acs", "Girl=/x/Vrgirl.acs"}));
    // Unregistering keeps later tests from reaching this stack object through agentControl().
    setAgentControl(nullptr);
}

TEST(FakeAgent, StatusAndLoadFailuresAreControlled)
{
    FakeAgentControl fake;
    // failLoad affects only the next load of Girl, as the second Load below shows.
    fake.failLoad("Girl", 53, "Die Figurendatei wurde nicht gefunden.");
    try {
        fake.Characters().Load("Girl", "Vrgirl.acs");
        ADD_FAILURE();
    } catch (const AgentError &e) {
        EXPECT_EQ(e.number(), 53);
    }
    EXPECT_THROW(fake.Characters()("Girl"), AgentError);
    fake.Characters().Load("Girl", "Vrgirl.acs"); // the failure was for one load
    fake.speakMakesBusy = true;
    EXPECT_EQ(fake.AudioOutput_Status(), 0);
    fake.Characters()("Girl")->Speak("x");
    // With speakMakesBusy a Speak sets the status to 4; assigning status directly sets it back.
    EXPECT_EQ(fake.AudioOutput_Status(), 4);
    fake.status = 0;
    EXPECT_EQ(fake.AudioOutput_Status(), 0);
    // Each AudioOutput_Status call above counts as one read.
    EXPECT_EQ(fake.statusReads, 3);
    fake.fake("Girl")->activateResult = false;
    EXPECT_FALSE(fake.Characters()("Girl")->Activate());
}

// Asking for the control while none is set (never set, or deleted since) ends the program with a
// message instead of a crash somewhere later.
TEST(AgentControlDeathTest, WithoutAControlTheProgramEndsWithAMessage)
{
    // The threadsafe style reruns the test binary for each death assertion.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setAgentControl(nullptr);
    EXPECT_DEATH(agentControl(), "Keine Figurensteuerung eingerichtet");
    {
        FakeAgentControl fake;
        setAgentControl(&fake);
        EXPECT_EQ(agentControl(), &fake);
    }
    // The fake has left scope, and its destruction left no control registered.
    EXPECT_DEATH(agentControl(), "Keine Figurensteuerung eingerichtet");
}
