/*
 * Records what the speech routines do so the tests can check it. ModiProtokoll logs each
 * reading-mode call by name. SpeechFixture points a reading window's callbacks at its own fields,
 * registers them with the fake character control before each test and unregisters them afterwards.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/agent/FakeAgentControl.h"
#include "speech/SprachFenster.h"
#include "speech/Sprachsteuerung.h"
#include "speech/Sprechen.h"
#include "support/SprachTest.h"
#include "support/TestEnv.h"

// The reading modes as the stop routines see them: every call is written down.
struct ModiProtokoll : sprache::Lesemodi_Anbindung {
    QStringList aufrufe;
    bool pause = false;
    void Absatzlesen_zuruecksetzen() override { aufrufe << "cmdRedim"; }
    void Countdown_Stop() override { aufrufe << "Countdown_Stop"; }
    void Dauerlesen_aus() override { aufrufe << "Dauerlesen_aus"; }
    void Absatzlesen_starten() override { aufrufe << "cmdSplit"; }
    // Flips the flag that Pausiert reports, so a second call undoes the first.
    void Pause_umschalten() override { aufrufe << "cmdPause"; pause = !pause; }
    bool Pausiert() const override { return pause; }
    void Worte_zaehlen() override { aufrufe << "Worte"; }
};

// A reading window's speech side over the recording characters.
class SpeechFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fenster.fenstertext = [this] { return text; };
        fenster.caretBild = [this](bool mann) { caret << (mann ? "Peedy" : "Girl"); };
        fenster.piepen = [this] { ++pieps; };
        anmeldung = testenv::sprachseiteVorbereiten(agent, fenster, modi, zustand);
        // Drops the requests made while registering, so each test sees only its own.
        agent.clearRequests();
    }
    void TearDown() override { testenv::sprachseiteAufraeumen(anmeldung); }
    QStringList peedy() const { return agent.requests("peedy"); }
    QStringList girl() const { return agent.requests("Girl"); }

    agent::FakeAgentControl agent;
    sprache::SprachFenster fenster;
    ModiProtokoll modi;
    lesen::Lesezustand zustand;
    // Resetting this unregisters the window, after which the routines do nothing.
    std::unique_ptr<sprache::Sprachanmeldung> anmeldung;
    QString text = QStringLiteral("Der ganze Text.");
    QStringList caret;
    int pieps = 0;
};
