#pragma once

#include <QString>

#include <functional>

namespace gemeinsam {

// SIGTERM and SIGINT close the program's windows and end the event loop normally, as a
// close from the desktop does, from any state, and ask nothing on the way: open dialogs are
// cancelled first, then the program's own first step runs (Beenden_zuerst), then every window
// closes, and a dialog or event loop begun meanwhile returns at once, as after "Abbrechen".
// Before its main loop runs, the program's main function asks Beenden_durch_Signal() after each
// step that may wait (a message box) and ends.
// With `notausgangMs` > 0 the process goes by force when the orderly end takes longer than that.
// The limit is kept by a thread of its own, woken by the signal itself: it holds even when the
// window's thread hangs.
void Beenden_bei_Signal(int notausgangMs = 0);

// The programs' limit for the orderly end after a signal.
inline constexpr int Notausgang_Ms = 4000;

// True once such a signal has arrived: the program is ending without a user at the screen, so
// closing asks nothing (a question would keep it from ending).
bool Beenden_durch_Signal();

// What the program does first after a signal, before any window is closed (the reading window
// writes its text and the settings and closes).
void Beenden_zuerst(std::function<void()> schritt);

// A file that a forced end removes (the single-instance lock and socket): the orderly end removes
// it itself. At most a few; set before any signal can come.
void Beim_Notausgang_entfernen(const QString &pfad);

} // namespace gemeinsam
