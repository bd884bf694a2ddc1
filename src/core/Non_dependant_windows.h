#pragma once
// Window geometry and window state helpers of the helper module Non_dependant.
//
// Positions and sizes of windows are in twips (15 twips a pixel) and take the window's
// frame in; those of controls are in pixels of the window that holds them, the unit the
// program's windows lay their controls out in.
#include <QtCore/qnamespace.h>
#include <cstdint>

class QWidget;

namespace Non_dependant {

inline constexpr int Twips_Per_Pixel = 15;

// Left plus width, and top plus height.
float Right_Edge(const QWidget& object);
float Bottom_Edge(const QWidget& object);

// Height in pixels of a window's title bar and of a one-line menu bar.
int Caption_Height();
int Menu_Height();

// Keeps the window above all windows that are not kept on top; a visible window stays
// visible.
void Set_TopMost(QWidget& window);

// Takes the Close command away from the window's title bar and window menu.
void Remove_Close_Menu(QWidget& window);

// The taskbar's stand-in: flag 0 turns the window (the active window when none is given)
// full screen and sets b_Taskbar_Hidden; any other flag gives every window that was
// turned full screen this way its earlier state back. Showing does not clear the flag.
// A hidden window stays hidden: it takes the state when it is shown. Desktop panels are
// never touched.
void Show_Taskbar(int16_t flag, QWidget* window = nullptr);

namespace detail {
// Sets a window's flags, keeping it shown when it was (changing flags hides a window).
void Set_Window_Flags(QWidget& window, Qt::WindowFlags flags);
}  // namespace detail

}  // namespace Non_dependant
