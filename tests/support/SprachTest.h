#pragma once
// Set-up shared by the tests of a reading window's speech side over the recording characters.

#include "platform/agent/FakeAgentControl.h"
#include "speech/SprachFenster.h"
#include "speech/Sprachsteuerung.h"
#include "speech/Sprechen.h"
#include "support/TestEnv.h"

namespace testenv {

// Fresh settings; both characters loaded into the speech window, which is the open one; the
// reading modes given; the built-in speaker choice, language options and voices, male speaker.
inline void sprachseiteVorbereiten(FakeAgentControl &agent, SprachFenster &fenster, Lesemodi_Anbindung &modi)
{
    clearSettings();
    setAgentControl(&agent);
    agent.Characters().Load("peedy", "peedy.acs");
    agent.Characters().Load("Girl", "Vrgirl.acs");
    fenster.peedy = agent.Characters()("peedy");
    fenster.zozu = agent.Characters()("Girl");
    setOffenesSprachFenster(&fenster);
    setLesemodiAnbindung(&modi);
    setSprecherwahl({});
    setSprachoptionen({});
    setStimmenQuelle({});
    setEingebauterSprecher(true);
}

// Everything sprachseiteVorbereiten gave is taken back.
inline void sprachseiteAufraeumen()
{
    setOffenesSprachFenster(nullptr);
    setLesemodiAnbindung(nullptr);
    setSprecherwahl({});
    setSprachoptionen({});
    setEingebauterSprecher(true);
    setStimmenQuelle({});
    setAgentControl(nullptr);
}

} // namespace testenv
