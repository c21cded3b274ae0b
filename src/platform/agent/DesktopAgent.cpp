#include "platform/agent/AgentControl.h"
#include "platform/agent/FakeAgentControl.h"

// Placeholder until the desktop characters are in: a control that records like the fake.
AgentControl *createDesktopAgentControl(QObject *parent) { return new FakeAgentControl(parent); }
