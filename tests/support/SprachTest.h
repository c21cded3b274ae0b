#pragma once
// Set-up shared by the tests of a reading window's speech side over the recording characters.

#include "platform/agent/FakeAgentControl.h"
#include "reading/core/Lesezustand.h"
#include "settings/Stimmen.h"
#include "speech/SprachFenster.h"
#include "speech/Sprachsteuerung.h"
#include "speech/Sprechen.h"
#include "support/TestEnv.h"

#include <memory>

namespace testenv {

// The voices at their defaults; the recording characters in force and both loaded into the
// speech window.
inline void figurenLaden(agent::FakeAgentControl &agent, sprache::SprachFenster &fenster)
{
    optionen::Stimmen::GlobaleSetzen(optionen::Stimmsatz{});
    agent::setAgentControl(&agent);
    agent.Characters().Load("peedy", "peedy.acs");
    agent.Characters().Load("Girl", "Vrgirl.acs");
    fenster.peedy = agent.Characters()("peedy");
    fenster.zozu = agent.Characters()("Girl");
}

// Fresh settings; the characters as figurenLaden gives them; the speech window handed to the
// speech control with the reading modes and the given reading state (the speech control's own
// speaker choice).
inline std::unique_ptr<sprache::Sprachanmeldung> sprachseiteVorbereiten(agent::FakeAgentControl &agent, sprache::SprachFenster &fenster,
                                                               sprache::Lesemodi_Anbindung &modi, lesen::Lesezustand &zustand)
{
    clearSettings();
    figurenLaden(agent, fenster);
    return std::make_unique<sprache::Sprachanmeldung>(sprache::Sprachanbindung{&fenster, &modi, &zustand, {}});
}

// Everything sprachseiteVorbereiten gave is taken back.
inline void sprachseiteAufraeumen(std::unique_ptr<sprache::Sprachanmeldung> &anmeldung)
{
    anmeldung.reset();
    agent::setAgentControl(nullptr);
}

} // namespace testenv
