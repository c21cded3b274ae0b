#pragma once

namespace gemeinsam {

// SIGTERM and SIGINT close the program's windows and end the event loop normally, as a
// close from the desktop does, from any state: open dialogs are cancelled first, and a dialog
// or event loop begun afterwards returns at once. Before its main loop runs, the program's main
// function asks Beenden_durch_Signal() after each step that may wait (a message box) and ends.
// With `notausgangMs` > 0 the process goes by force when the orderly end takes longer than that.
void Beenden_bei_Signal(int notausgangMs = 0);

// The programs' limit for the orderly end after a signal.
inline constexpr int Notausgang_Ms = 4000;

// True once such a signal has arrived: the program is ending without a user at the screen, so
// closing asks nothing (a question would keep it from ending).
bool Beenden_durch_Signal();

} // namespace gemeinsam
