#pragma once
// Without a sound server or sound device the characters speak unheard (their speech is only
// timed). The program says so once at start, with what helps.
#include <QString>
#include <functional>

class QWidget;

namespace startup {

// A sound server with at least one output device.
bool Tonausgabe_vorhanden();

QString Tonhinweis_Text();

// Shows the message once per run when there is no sound, unless sound was switched off on purpose
// (TP_AGENT_AUDIO=none). True when it was shown now.
bool Tonhinweis(QWidget *eltern = nullptr, const std::function<bool()> &vorhanden = Tonausgabe_vorhanden);

} // namespace startup
