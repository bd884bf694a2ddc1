#pragma once
// Key state of the helper module Non_dependant: which keys and mouse buttons the
// program's own input events show as held, by Windows virtual-key code (1, 2 and 4 the
// left, right and middle mouse buttons; 0x10 Shift, 0x11 Ctrl, 0x12 Alt; "0".."9" and
// "A".."Z" by their character codes), and the keep-awake nudge of the keyboard timer.
#include <cstdint>

namespace Non_dependant {

// True while the key of that virtual-key code is held.
bool Key_Down(int16_t virtual_key);
bool Ctrl_Down();
bool Alt_Down();

// The lowest code from 1 to 128 that is held, else 0 (mouse buttons count).
int16_t First_Key_Down();

// What the synthetic Shift press and release was for: tells the desktop that the user
// is active, so that the screen neither blanks nor locks during a long session.
void Press_Shift();

}  // namespace Non_dependant
