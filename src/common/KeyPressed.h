#pragma once

namespace gemeinsam {

// Whether a key is held down right now. Accepts the program's key codes (vbKeyTab, vbKeyShift,
// letters and digits as their characters, F1 = 112 ...) and Qt::Key values.
// Shift, Ctrl and Alt come from the keyboard state; every other key is followed by an application
// event filter, which KeyPressed_starten() installs (the first call of KeyPressed does too).
enum : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17,
    vbKeyMenu = 18, vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34,
    vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40,
    vbKeyInsert = 45, vbKeyDelete = 46, vbKeyF1 = 112, vbKeyF12 = 123,
};

bool KeyPressed(int key);
void KeyPressed_starten();
// Qt key for a program key code (codes from 256 on are taken as Qt keys already).
int KeyPressed_QtTaste(int key);

} // namespace gemeinsam
