#pragma once
// The size of the screen, without widgets.
#include <QSize>

namespace systemnah {

// Size of the primary screen in pixels. A size set here (tests) or the environment variable
// TP_SCREEN_WIDTH (width only) takes the place of the real screen.
QSize Bildschirmgroesse();
void setBildschirmgroesse(const QSize &groesse); // an invalid size goes back to the real screen

} // namespace systemnah
