/*
 * Test fixture for the reading-window menu tests. SetUp wires a fake agent and scripted dialogs
 * into a new reading window environment. oeffnen builds a window of a given size and fetches its
 * menus. mitschreiben routes commands into befehle. TearDown closes leftover info, tip and credit
 * windows, deletes the window, flushes deferred deletes, and clears the window services and the
 * agent hook, so that no test sees another's state.
 */
#pragma once
#include <gtest/gtest.h>

#include "common/windows/frmInfo.h"
#include "common/windows/frmLaudatio.h"
#include "common/windows/frmTip.h"
#include "platform/agent/FakeAgentControl.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/ScriptedDialoge.h"
#include "reading/frmLesen.h"
#include "reading/menus/Menues.h"
#include "support/LesefensterTest.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFile>
#include <QPointer>

// Writes one value into the Options section of the program's settings.
inline void opt(const char *key, const QString &wert) { einstellungsspeicher::SettingsStore::Write("TormandPRO", "Options", key, wert); }

// A loaded reading window of a size, with its menus, over the recording characters; every box
// goes to the scripted dialogs.
class MenueFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::lesefensterVorbereiten(agent, dialoge);
        gemeinsam::Tipps_angefordert = false;
        testenv::lesefensterMenues();
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<gemeinsam::frmInfo *>(w) || qobject_cast<gemeinsam::frmTip *>(w) || qobject_cast<gemeinsam::frmLaudatio *>(w))
                w->close();
        // fenster is a QPointer, so it is null if the window is already gone, and deleting null
        // does nothing.
        delete fenster.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        lesen::frmLesen::dienste() = {};
        agent::setAgentControl(nullptr);
        gemeinsam::Tipps_angefordert = false;
    }
    lesen::frmLesen *oeffnen(lesen::Fenstergroesse g)
    {
        // Any earlier window is removed and its deferred deletes flushed before the new one is
        // built, so two windows never coexist.
        delete fenster.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fenster = new lesen::frmLesen(g);
        EXPECT_TRUE(fenster->laden());
        // Agent requests made while loading are cleared, so tests see only what their own actions
        // cause.
        agent.clearRequests();
        menues = lesen::Lesefenster_Menues::von(*fenster);
        return fenster;
    }
    // Records the commands instead of running them.
    void mitschreiben(bool ausfuehren = false)
    {
        // With the default, the observer returns true, which by the method's comment keeps the
        // command from running. With ausfuehren true it records the command and lets it run.
        menues->ziele().beobachter = [this, ausfuehren](const QString &b) {
            befehle << b;
            return !ausfuehren;
        };
    }

    agent::FakeAgentControl agent;
    ui::ScriptedDialoge dialoge;
    QPointer<lesen::frmLesen> fenster;
    lesen::Lesefenster_Menues *menues = nullptr;
    QStringList befehle;
};
