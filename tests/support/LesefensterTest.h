#pragma once
// Set-up shared by the tests that open a real reading window.

#include "platform/agent/FakeAgentControl.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedDialoge.h"
#include "reading/frmLesen.h"
#include "reading/menus/Menues.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QFile>

namespace testenv {

// Fresh settings without the tip of the day and the start counter, the recording characters, and
// scripted dialogs that let a box without a prepared answer pass.
inline void lesefensterVorbereiten(agent::FakeAgentControl &agent, ui::ScriptedDialoge &dialoge)
{
    clearSettings();
    QFile::remove(programFolder() + "DuvoDUV.bin");
    einstellungsspeicher::SettingsStore::Write("TormandPRO", "Options", "Show Tips at Startup", "0");
    einstellungsspeicher::SettingsStore::Write("TormandPRO", "Options", "20", "0");
    agent::setAgentControl(&agent);
    dialoge.beiFehlenderAntwort = [](const ui::ScriptedDialoge::Box &) {};
}

// The menus set up as the program's main does; checking the components and ending the program
// do nothing.
inline void lesefensterMenues()
{
    lesen::frmLesen::dienste().komponentenPruefen = [] {};
    lesen::frmLesen::dienste().programmende = [](int) {};
    lesen::Menues_einrichten();
}

// The window goes (with everything it left for later), and the hooks and characters of the test.
inline void lesefensterAufraeumen(lesen::frmLesen *fenster)
{
    delete fenster;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    lesen::frmLesen::dienste() = {};
    agent::setAgentControl(nullptr);
}

} // namespace testenv
