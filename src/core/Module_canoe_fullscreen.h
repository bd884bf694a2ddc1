#pragma once
// The viewer's full-screen switch.
#include <cstdint>

class QWidget;

namespace Module_canoe {

// Puts the window at the screen's top left corner with the screen's size and swaps its
// title bar and border: a framed window loses them, a frameless one gets them back, so
// two calls restore the frame. Nothing happens without a window. The result is always 0.
// Failures are reported as "SetFormFullScreen of Module Module_canoe".
int32_t SetFormFullScreen(QWidget* form);

}  // namespace Module_canoe
