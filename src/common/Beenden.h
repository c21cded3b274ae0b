#pragma once

// SIGTERM and SIGINT close the program's windows and end the event loop normally, as a
// close from the desktop does.
void Beenden_bei_Signal();
