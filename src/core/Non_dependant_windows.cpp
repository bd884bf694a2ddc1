/*
 * Measures windows and controls and changes window flags and states through Qt. Show_Taskbar keeps
 * a list shared between its calls: flag 0 records a window's state and makes it full screen, any
 * other flag puts the recorded states back and empties the list. The changes for topmost and the
 * close button go through Set_Window_Flags, which keeps a visible window visible.
 */
#include "core/Non_dependant_windows.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "core/Module_vek_Globals.h"

namespace Non_dependant {
namespace {

struct Geometry {
    int left, top, width, height;
    // Factor from pixels to the caller's unit, applied to the finished sum of position and size.
    int scale;
};

// A window counts with its frame and in twips; a control in its window's pixels.
Geometry geometry_of(const QWidget& object) {
    if (object.isWindow()) {
        const QRect frame = object.frameGeometry();
        return {frame.x(), frame.y(), frame.width(), frame.height(), Twips_Per_Pixel};
    }
    return {object.x(), object.y(), object.width(), object.height(), 1};
}

struct Full_Screen_Window {
    // Turns null when the widget is destroyed, so restoring skips windows that are gone.
    QPointer<QWidget> window;
    Qt::WindowStates earlier;
};

std::vector<Full_Screen_Window>& full_screen_windows() {
    static std::vector<Full_Screen_Window> list;
    return list;
}

}  // namespace

namespace detail {

void Set_Window_Flags(QWidget& window, Qt::WindowFlags flags) {
    // Must be read first: setWindowFlags hides the widget, so a shown window would otherwise
    // disappear.
    const bool shown = window.isVisible();
    window.setWindowFlags(flags);
    if (shown) window.show();
}

}  // namespace detail

float Right_Edge(const QWidget& object) {
    const Geometry g = geometry_of(object);
    return static_cast<float>((g.left + g.width) * g.scale);
}

float Bottom_Edge(const QWidget& object) {
    const Geometry g = geometry_of(object);
    return static_cast<float>((g.top + g.height) * g.scale);
}

int Caption_Height() {
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

int Menu_Height() {
    QMenuBar bar;
    // The bar needs an entry for its size hint to include the height of a menu title; it is
    // measured without being shown.
    bar.addMenu(QStringLiteral("File"));
    return bar.sizeHint().height();
}

void Set_TopMost(QWidget& window) {
    detail::Set_Window_Flags(window, window.windowFlags() | Qt::WindowStaysOnTopHint);
    if (window.isVisible()) window.raise();
}

void Remove_Close_Menu(QWidget& window) {
    Qt::WindowFlags flags = window.windowFlags();
    if (!flags.testFlag(Qt::CustomizeWindowHint)) {
        // Choosing the buttons oneself drops the default ones: keep those the window had.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        if (window.windowType() == Qt::Window) flags |= Qt::WindowMinMaxButtonsHint;
    }
    flags &= ~Qt::WindowCloseButtonHint;
    detail::Set_Window_Flags(window, flags);
}

void Show_Taskbar(int16_t flag, QWidget* window) {
    auto& list = full_screen_windows();
    if (flag != 0) {
        for (const Full_Screen_Window& f : list) {
            if (f.window) f.window->setWindowState(f.earlier);
        }
        list.clear();
        return;
    }
    if (!window) window = QApplication::activeWindow();
    if (window) {
        // A control stands for the window it lies in.
        window = window->window();
        const bool known = std::any_of(list.begin(), list.end(), [&](const Full_Screen_Window& f) {
            return f.window == window;
        });
        // A second call for the same window must not record it again, or full screen would be
        // stored as its earlier state.
        if (!known) list.push_back({window, window->windowState()});
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
    }
    Module_vek_Globals::b_Taskbar_Hidden = true;
}

}  // namespace Non_dependant
