#pragma once
#include "platform/agent/AgentControl.h"
#include "platform/agent/DesktopAgent.h"
#include "platform/agent/SpeechEngine.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QTest>
#include <functional>
#include <memory>

// The default prefix of the male speaker: pitch 85, speed 130, normal, unknown context, full volume.
inline QString defaultPrefix()
{
    return QStringLiteral("\\pit=85\\\\spd=130\\\\Chr=\"Normal\"\\\\Ctx=\"Unknown\"\\\\vol=65535\\\"");
}

// Runs the event loop until `cond` holds or `ms` have passed.
inline bool waitFor(const std::function<bool()> &cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

// A desktop control with both characters loaded from the shipped files.
struct DesktopAgents
{
    std::unique_ptr<agent::DesktopAgentControl> control = std::make_unique<agent::DesktopAgentControl>();
    agent::DesktopCharacter *peedy = nullptr;
    agent::DesktopCharacter *girl = nullptr;
    DesktopAgents()
    {
        control->Characters().Load("peedy", QStringLiteral(TP_RESOURCES_DIR "/peedy.acs"));
        control->Characters().Load("Girl", QStringLiteral(TP_RESOURCES_DIR "/Vrgirl.acs"));
        peedy = control->desktopCharacter("peedy");
        girl = control->desktopCharacter("Girl");
    }
    ~DesktopAgents()
    {
        peedy->StopAll();
        girl->StopAll();
    }
};
