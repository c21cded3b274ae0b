#pragma once
// What the running program does when a second start asks it to come to the front.

namespace startup {

// Brings the program's visible main window (reading window, else start window) to the front.
void Fenster_nach_vorn();

} // namespace startup
