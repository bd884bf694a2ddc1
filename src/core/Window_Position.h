#pragma once
// The place of a window that keeps it across runs: stored in the settings file under the
// window's name when it unloads, read back when it loads. Width and height are stored as
// 0, so only left and top come back. A window with no stored place opens, when it is first
// shown, where it covers as little as it can of the program's other shown windows.
//
//   void closeEvent(QCloseEvent* e) override { Window_Position::Store(*this); e->accept(); }
//   void Form_Load() { Window_Position::Restore(*this); }
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace Window_Position {

// Stores the window's left and top (its frame's corner, in twips) under its name.
void Store(const QWidget& window);

// Moves the window to the left and top stored under its name; with none stored the window
// takes a free place when it is first shown (Free_Place).
void Restore(QWidget& window);

// The corner for a window frame of size `outer` inside `free` that covers the least of the
// `taken` frames: the free area's corner, beside or below a taken frame, or cascaded a
// title bar down and right from one; the first of equally good places.
QPoint Free_Place(const QRect& free, QSize outer, const std::vector<QRect>& taken);

}  // namespace Window_Position
