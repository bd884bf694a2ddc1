#pragma once
// The keyboard as the X server holds it at this moment, for a program that runs on X11
// (Qt's xcb platform). Key events can miss a release: it went to a window that a modal box
// blocks, to a window that closed at the press, or to another program. The server's key
// map cannot miss it.
#include <bitset>
#include <optional>

namespace platform::key_state::x11 {

// The X key codes held now (bit n = key code n), or nothing when the program does not run
// on X11 or the server does not answer.
std::optional<std::bitset<256>> keys_down();

}  // namespace platform::key_state::x11
