#pragma once
// Which keys and mouse buttons are held, as the program's own input events saw them,
// under the Windows virtual-key codes the program's key tests use (1 left, 2 right and 4
// middle mouse button; 0x10 Shift, 0x11 Ctrl, 0x12 Alt; "0".."9" and "A".."Z" by their
// character codes; F1 0x70 ...). An application-wide event filter watches every key and
// mouse-button press and release; a digit key counts as its digit also with Shift held.
// A key counts as held only while it really is: everything is let go when the program
// loses the focus (releases in another program never reach it) and when a modal box or a
// menu opens or closes (the windows it blocks lose their releases), and on X11 a key is let go as
// soon as the keyboard no longer holds it, wherever its release went.
#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace platform::key_state {

// Installs the event filter on the running application (once; later calls do nothing).
// Needs the application object; without one it does nothing.
void install();

// True while the key or button of that virtual-key code is held.
bool is_down(int virtual_key);

// Lets go of every held key and button (as when the program loses the focus).
void clear();

// The virtual-key code of a key of the window system, or 0 when the program has none for
// it. `native_scan_code` is the key's hardware code as X11 and Wayland report it (0 when
// unknown); it places the top-row digits under their own code whatever Shift made of them.
int virtual_key_of(int qt_key, uint32_t native_scan_code = 0);

// The virtual-key code of a key event: keypad keys under their keypad codes (0x60 + digit
// for the keypad's digits), the top-row digits under their own code also with Shift.
int event_virtual_key(const QKeyEvent& e);

// The classic mouse events' button argument: 1 left, 2 right, 4 middle, added together for
// the buttons given.
int16_t mouse_button_code(Qt::MouseButtons buttons);

// The classic mouse events' shift argument: 1 Shift, 2 Ctrl, 4 Alt, added together.
int16_t shift_code(Qt::KeyboardModifiers modifiers);

}  // namespace platform::key_state
