#pragma once
// The window-size flags: which reading window is open for the whole run. Only the size choice of
// the start window writes them, always all three at once, so at most one is true.
//
//   if (Fenster_Maxi) ...   // the Maxi window frmLesen is the open one

#include "reading/core/Fenstergroesse.h"

class QWidget;

namespace startup {

extern bool Fenster_Mini;   // frmLesen3
extern bool Fenster_Midi;   // frmLesen2
extern bool Fenster_Maxi;   // frmLesen

// Sets the three flags for one size (and clears the others).
void Fenstergroesse_setzen(lesen::Fenstergroesse g);
// The size the flags name, tested Mini, Midi, Maxi; false when none is set.
bool Fenstergroesse_lesen(lesen::Fenstergroesse &g);

// Screen widths from which the larger windows fit.
inline constexpr int MidiBreite = 800;
inline constexpr int MaxiBreite = 1024;

// Twips (1440 per inch) in pixels at the screen's resolution (96 dpi: 15 twips per pixel).
int Twips(int twips, const QWidget *w = nullptr);

} // namespace startup
