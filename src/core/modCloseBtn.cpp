/*
 * Gives a window its close-button hint back, keeping its other flags, or hands the window to
 * Remove_Close_Menu; either way a repaint is then requested.
 */
#include "core/modCloseBtn.h"

#include <QWidget>

#include "core/Non_dependant_windows.h"

namespace modCloseBtn {

void Remove_Close_Button(QWidget& window, int16_t revert) {
    if (revert != 0) {
        Qt::WindowFlags flags = window.windowFlags();
        flags |= Qt::WindowCloseButtonHint;
        Non_dependant::detail::Set_Window_Flags(window, flags);
    } else {
        Non_dependant::Remove_Close_Menu(window);
    }
    window.update();
}

}  // namespace modCloseBtn
