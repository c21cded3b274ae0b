#pragma once
// Where top-level windows come up: in front of the window that opens them, and fully on the screen.
#include <QRect>

class QWidget;

namespace gemeinsam {

// Shows and raises a dialog or tool window in front of its owner, and activates it unless
// aktivieren is false (a window manager may still give it the focus, as it does to new windows).
// The window manager keeps it above the owner (it is marked as the owner's transient window). A
// window shown while its owner is not yet on the screen is shown again in front of the owner as
// soon as the owner appears.
void Vor_dem_Besitzer_zeigen(QWidget *fenster, QWidget *besitzer, bool aktivieren = true);

// Marks a window without parent widget (a dialog kept for the whole run) as the owner's
// transient window, so that the window manager keeps it above the owner. Call it before the
// window is shown (its show event is early enough).
void Besitzer_setzen(QWidget *fenster, QWidget *besitzer);

// The frame rectangle moved onto the area: its title bar is always inside; a frame larger than
// the area keeps its top left corner at the area's.
QRect Rahmen_auf_der_Flaeche(const QRect &rahmen, const QRect &flaeche);

// Keeps a top-level window fully on its screen's available area, the frame with the title bar
// included; its position (move()) is where its frame's top left corner should be. Moves it now
// (the frame as far as known) and again as soon as the window manager has put its frame around it
// after it is shown, so that a stored frame position comes back as it was.
void Ganz_auf_dem_Bildschirm(QWidget *fenster);

} // namespace gemeinsam
