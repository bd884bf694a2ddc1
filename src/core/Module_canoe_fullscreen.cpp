/*
 * Flips the frameless flag of the form's top-level window and fits that window to its screen.
 */
#include "core/Module_canoe_fullscreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "core/Error_Trap.h"
#include "core/Non_dependant_windows.h"

namespace Module_canoe {

int32_t SetFormFullScreen(QWidget* form) {
    Error_Trap trap("SetFormFullScreen", "Module", "Module_canoe");
    trap.run([&] {
        if (!form) return;
        QWidget& window = *form->window();
        const QScreen* screen =
            window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        // Holds the screen's place on the desktop as well as its size: a second screen to the
        // right of a 1920-pixel one can start at (1920, 0).
        const QRect area = screen->geometry();
        const Qt::WindowFlags flags = window.windowFlags();
        Non_dependant::detail::Set_Window_Flags(window, flags ^ Qt::FramelessWindowHint);
        window.move(area.topLeft());
        window.resize(area.size());
    });
    return 0;
}

}  // namespace Module_canoe
