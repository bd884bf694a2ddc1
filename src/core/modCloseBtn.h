#pragma once
// Removing the Close command from a window, with the window's title bar redrawn at once.
#include <cstdint>

class QWidget;

namespace modCloseBtn {

// Removes Close from the window's title bar and window menu. A revert flag other than 0
// gives the window its default window menu back, Close included.
void Remove_Close_Button(QWidget& window, int16_t revert);

}  // namespace modCloseBtn
