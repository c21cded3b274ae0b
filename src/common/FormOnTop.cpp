/*
 * Passes stacking requests to the platform layer: Oben and NichtOben go to setzeImmerOben, any
 * other value goes to nachVorn, and the screen width comes from Bildschirmgroesse.
 */
#include "common/FormOnTop.h"
#include "platform/system/Plattform.h"

using systemnah::Bildschirmgroesse;
using systemnah::nachVorn;
using systemnah::setzeImmerOben;

namespace gemeinsam {

bool FormOnTop(QWidget *form, FormOnTopArt art, bool activate)
{
    switch (art) {
    case FormOnTop_Oben: return setzeImmerOben(form, true, activate);
    case FormOnTop_NichtOben: return setzeImmerOben(form, false, activate);
    default: return nachVorn(form, activate);
    }
}

int ScreenWidthPixels()
{
    return Bildschirmgroesse().width();
}

} // namespace gemeinsam
