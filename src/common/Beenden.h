#pragma once

namespace gemeinsam {

// SIGTERM and SIGINT close the program's windows and end the event loop normally, as a
// close from the desktop does.
void Beenden_bei_Signal();

// True once such a signal has arrived: the program is ending without a user at the screen, so
// closing asks nothing (a question would keep it from ending).
bool Beenden_durch_Signal();

} // namespace gemeinsam
