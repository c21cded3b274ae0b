#include "platform/agent/AgentControl.h"

#include <QCoreApplication>
#include <QPointer>

void AgentCharacters::Load(const QString &id, const QString &file) { m_control.loadCharacter(id, file); }

void AgentCharacters::Unload(const QString &id) { m_control.unloadCharacter(id); }

bool AgentCharacters::Contains(const QString &id) const { return m_control.character(id) != nullptr; }

AgentCharacter *AgentCharacters::Item(const QString &id) const
{
    AgentCharacter *c = m_control.character(id);
    if (!c)
        throw AgentError(AgentError::Unbekannt,
                         QStringLiteral("Die Figur \"%1\" ist nicht geladen.").arg(id));
    return c;
}

namespace {
QPointer<AgentControl> g_set;
QPointer<AgentControl> g_default;
}

AgentControl *agentControl()
{
    if (g_set)
        return g_set;
    if (!g_default) {
        g_default = createDesktopAgentControl(QCoreApplication::instance());
        // the characters' windows go while the application still runs
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, g_default.data(),
                         [] { delete g_default.data(); });
    }
    return g_default;
}

void setAgentControl(AgentControl *control) { g_set = control; }
