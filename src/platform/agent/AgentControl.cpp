/*
 * AgentCharacters forwards each call to its control's protected virtuals, and Item turns a missing
 * character into an AgentError numbered Unbekannt. The program's control is kept in a QPointer,
 * which reads as null once the control is deleted.
 */
#include "platform/agent/AgentControl.h"

#include <QPointer>

namespace agent {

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
}

AgentControl *agentControl()
{
    // qFatal ends the program, so callers never get null back.
    if (!g_set)
        qFatal("Keine Figurensteuerung eingerichtet: setAgentControl() fehlt.");
    return g_set;
}

void setAgentControl(AgentControl *control) { g_set = control; }

} // namespace agent
