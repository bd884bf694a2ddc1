#pragma once
// The place of a window that keeps it across runs: stored in the settings file under the
// window's name when it unloads, read back when it loads. Width and height are stored as
// 0, so only left and top come back. A window with no stored place opens, when it is first
// shown, where it covers as little as it can of the program's other shown windows. A window
// that opens beside others to work with them (Keep_Controls_Free) is placed anew each time
// it is shown, so that it leaves their controls free wherever the screen has room.
//
//   void closeEvent(QCloseEvent* e) override { Window_Position::Store(*this); e->accept(); }
//   void Form_Load() { Window_Position::Restore(*this); }
#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

class QWidget;

namespace Window_Position {

// Stores the window's left and top (its frame's corner, in twips) under its name; a hidden
// window's by the frame it had when it was last shown.
void Store(const QWidget& window);

// Puts the window's frame at the left and top stored under its name, within the screen's
// free area (Restored_Frame: the window is made smaller where its frame is larger than the
// area); with none stored the window takes a free place when it is first shown
// (Free_Place).
void Restore(QWidget& window);

// The frame a window takes on `free` when its frame `stored` (the stored corner, the
// window's size with its frame) is restored: no larger than `free`, and moved as far in as
// it must to lie on it.
QRect Restored_Frame(const QRect& free, const QRect& stored);

// The corner for a window frame of size `outer` inside `free` that covers the least of the
// `taken` frames: the free area's corner, beside or below a taken frame, or cascaded a
// title bar down and right from one; the first of equally good places.
QPoint Free_Place(const QRect& free, QSize outer, const std::vector<QRect>& taken);

// Places on the screen to keep free, in lists, the most important list first: a place that
// covers less of an earlier list is better than any that covers more of it, whatever it
// covers of the later ones.
using Kept_Places = std::vector<std::vector<QRect>>;

// The corner for a window frame of size `outer` inside `free` that leaves the places
// `keep_free` (the controls of the program's other shown windows) free: `wanted`, moved onto
// `free`, when the frame covers none of them there; otherwise the place nearest to `wanted`
// that covers none of them; and where every place covers some, the nearest of those that
// cover the least of them.
QPoint Clear_Place(const QRect& free, QSize outer, QPoint wanted, const Kept_Places& keep_free);

// Where a shown window holds what the operator works with, on the screen: its title bar and
// its shown, enabled controls as far as they are in view. Frames, scroll areas and other mere
// holders of controls count by the controls in them, not as a whole.
std::vector<QRect> Controls_Of(const QWidget& window);

// From now on, each time the window is shown it stands at Clear_Place for its frame among
// the controls of the program's other shown windows: where it was (or was stored) when it
// covers none of them there, else the nearest place that covers none or, where there is
// none, the least of them. The controls of the windows named in `first` (their names in the
// window registry) are kept free before all others. Where the operator moves the window
// while it is shown is left alone. Replaces the free place a window with no stored place
// would take when first shown.
void Keep_Controls_Free(QWidget& window, std::vector<std::string> first = {});

}  // namespace Window_Position
