#pragma once
// Checks of a window shown on a real X server: it is mapped and exposed, what the server
// holds of it is a picture (not one flat colour), it lies on the screen, and every control
// in it can be reached there, directly or by scrolling the window's scroll area. The
// window's picture is saved as <name>.png in the build folder's "screenshots" folder.
#include <QImage>
#include <QPoint>
#include <string>

class QWidget;

namespace screen_check {

// The screen every window must fit on.
inline constexpr int Screen_Width = 1366;
inline constexpr int Screen_Height = 768;

// Runs every check on the shown window (failures are reported through GoogleTest) and
// gives the window's contents as the X server holds them, saved as <name>.png.
QImage check_window(QWidget& window, const std::string& name);

// The colour (0xRRGGBB) of the point of `control` in a picture of `window` that
// check_window gave.
uint32_t colour_at(const QImage& shot, const QWidget& window, const QWidget& control, QPoint point);

}  // namespace screen_check
