#pragma once
class QWidget;

namespace gemeinsam {

// Places a window in the stacking order without moving or sizing it.
enum FormOnTopArt : int { FormOnTop_Oben = -1, FormOnTop_NichtOben = 0, FormOnTop_NachVorn = 1 };

// Oben keeps the window above all others, NichtOben ends that, NachVorn brings it in front of the
// ordinary windows. The window is activated only when asked. True when it was placed.
bool FormOnTop(QWidget *form, FormOnTopArt art, bool activate);
inline bool FormOnTop(QWidget *form, bool onTop, bool activate)
{
    return FormOnTop(form, onTop ? FormOnTop_Oben : FormOnTop_NichtOben, activate);
}

// The primary screen's width in pixels (see Bildschirmgroesse for the test override).
int ScreenWidthPixels();

} // namespace gemeinsam
