#pragma once
// The place of a window that keeps it across runs: stored in the settings file under the
// window's name when it unloads, read back when it loads. Width and height are stored as
// 0, so only left and top come back.
//
//   void closeEvent(QCloseEvent* e) override { Window_Position::Store(*this); e->accept(); }
//   void Form_Load() { Window_Position::Restore(*this); }
class QWidget;

namespace Window_Position {

// Stores the window's left and top (its frame's corner, in twips) under its name.
void Store(const QWidget& window);

// Moves the window to the left and top stored under its name (0,0 when none is).
void Restore(QWidget& window);

}  // namespace Window_Position
