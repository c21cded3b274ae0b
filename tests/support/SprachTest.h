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

// Fresh settings and voices; both characters loaded into the speech window, which is handed to
// the speech control with the reading modes and the given reading state (the speech control's
// own speaker choice).
inline std::unique_ptr<Sprachanmeldung> sprachseiteVorbereiten(FakeAgentControl &agent, SprachFenster &fenster,
                                                               Lesemodi_Anbindung &modi, Lesezustand &zustand)
{
    clearSettings();
    Stimmen::GlobaleSetzen(Stimmsatz{});
    setAgentControl(&agent);
    agent.Characters().Load("peedy", "peedy.acs");
    agent.Characters().Load("Girl", "Vrgirl.acs");
    fenster.peedy = agent.Characters()("peedy");
    fenster.zozu = agent.Characters()("Girl");
    return std::make_unique<Sprachanmeldung>(Sprachanbindung{&fenster, &modi, &zustand, {}});
}

// Everything sprachseiteVorbereiten gave is taken back.
inline void sprachseiteAufraeumen(std::unique_ptr<Sprachanmeldung> &anmeldung)
{
    anmeldung.reset();
    setAgentControl(nullptr);
}

} // namespace testenv
