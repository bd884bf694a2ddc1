#pragma once
// Windows whose layout is larger than the screen they open on (the viewer with its upright
// picture is taller than a 1366 x 768 screen): the window's content lies in a scroll area
// without a frame, the window keeps to its screen's free area (inside the desktop's
// panels) and every control can be scrolled to. On a screen large enough nothing changes:
// the scroll area shows no bars and the content keeps its places and sizes.
#include <QMargins>
#include <QScrollArea>
#include <QSize>
#include <functional>

class QMainWindow;

namespace Screen_Fit {

// The scroll area that holds a window's content. It fills the window's central place;
// the content fills the area and never gets smaller than its controls need (their
// bounding box, see Keep_Content_Size). Keys the content leaves go on to the window, not
// to the scroll bars. When the window is shown (its frame is known from then on) it is
// bounded by the screen's free area again, frame included.
class Content_Area : public QScrollArea {
  public:
    explicit Content_Area(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Makes a Content_Area the window's central widget and puts `content` (the window's
// controls' parent) into it. Gives the area.
Content_Area* Scroll_Content(QMainWindow& window, QWidget* content);

// The content's least size: the bounding box of its shown controls, from its top left
// corner. Call after the controls have been placed.
void Keep_Content_Size(QWidget& content);

// The screen's free area for a window: its screen's available geometry (the primary
// screen's before it has one).
QRect Free_Area(const QWidget& window);

// What the window manager's frame (title bar and borders) adds round the window's inside,
// each side, and in all. A window hidden, or shown again and not framed yet, is taken to
// have the frame it had when it was last shown (the keeper below notes it); one never
// framed (or where the toolkit missed the framing) is taken to have a frame as large as the
// largest frame among the program's other shown windows (nothing when there is none).
QMargins Frame_Margins(const QWidget& window);
QSize Frame_Size(const QWidget& window);

// The window's frame on the screen: its inside with Frame_Margins round it.
QRect Frame_Of(const QWidget& window);

// Moves the window so that its frame's top left corner (by Frame_Margins) comes to
// `corner`. Until the toolkit knows a shown window's frame, a move places the window's
// inside where the frame's corner is asked for, and the frame the window manager puts round
// it later would stand that far up and left of its place (a window fitted again and again
// before it is framed would creep so across the screen): the inside is moved instead to
// where the frame, as far as it is known, leaves it.
void Move_Frame_To(QWidget& window, QPoint corner);

// The corner nearest to `corner` at which a rectangle of size `outer` lies inside `free`
// (at free's top left corner where it is larger).
QPoint Corner_Inside(const QRect& free, QPoint corner, QSize outer);

// Gives the window the inner size asked for, or less where its frame would not fit into
// the screen's free area, and moves it, when it lies partly outside that area, as far in
// as it fits (a window that cannot be made small enough keeps its title bar on the area).
void Resize_Within_Screen(QWidget& window, QSize inner);

// A window whose fixed size follows the room its screen leaves it, frame included (a
// window taller than a short screen gives up a margin). Its frame is known only once the
// window manager has framed it, a while after it was shown, when other windows may not be
// framed yet either: the keeper below asks it to size itself again each time it fits it,
// before it keeps it on the screen.
class Room_Sized {
  public:
    // Sizes the window for the screen's free area less its frame (Frame_Size).
    virtual void Fit_To_Room() = 0;

  protected:
    ~Room_Sized() = default;
};

// Places a shown window by `place` (which moves it: beside another window, clear of the
// other windows' controls) now, and again each time the keeper has fitted a window while
// the frames of the windows shown by then are not all known or still change. The window
// manager frames windows a while after they are shown, one by one, and a place worked out
// from a frame not known yet would be off by that frame. The placing ends once those
// frames (the placed window's own among them) are known and stood still between two fits,
// or when the window is hidden; where the operator moves a window after that is left
// alone. A new call replaces the window's placing.
void Place_Among_Frames(QWidget& window, std::function<void()> place);

// Keeps every window's frame, title bar included, on its screen's free area: when a window
// is shown, and again once the window manager has put its frame round it (its size is
// known only then), the window is fitted by Resize_Within_Screen (a Room_Sized window
// sizes itself first), and the windows placed among the others (Place_Among_Frames) are
// placed again where the frames changed. Where the operator moves or sizes a window later
// is left alone. It also notes each window's frame while the window is shown, so that the
// frame of a hidden window is known (Frame_Margins). Installed once, by the program's
// installation.
void Keep_Windows_On_Screen();

}  // namespace Screen_Fit
