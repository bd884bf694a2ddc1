#include "core/Screen_Fit.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace Screen_Fit {

Content_Area::Content_Area(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void Content_Area::keyPressEvent(QKeyEvent* event) {
    // Arrow and page keys belong to the window's own controls (the viewer steps fields
    // with them); the scroll bars are moved with the mouse.
    event->ignore();
}

bool Content_Area::eventFilter(QObject* watched, QEvent* event) {
    // Frame sizes are known once the window is shown; a maximised, full-screen or
    // minimised window is left to its state.
    if (watched == window() && event->type() == QEvent::Show &&
        window()->windowState() == Qt::WindowNoState) {
        Resize_Within_Screen(*window(), window()->size());
    }
    return QScrollArea::eventFilter(watched, event);
}

Content_Area* Scroll_Content(QMainWindow& window, QWidget* content) {
    auto* area = new Content_Area(&window);
    window.installEventFilter(area);
    // The content's own background, not the scroll area's, shows around the controls.
    content->setAutoFillBackground(true);
    area->setWidget(content);
    window.setCentralWidget(area);
    return area;
}

void Keep_Content_Size(QWidget& content) {
    const QRect used = content.childrenRect();
    content.setMinimumSize(std::max(0, used.right() + 1), std::max(0, used.bottom() + 1));
}

QRect Free_Area(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {

// The frame round the window's inside as the window system tells it now. The widget's own
// frame geometry follows only at the window's next move or resize, and the window manager
// may tell the frame after the last of them.
QMargins reported_margins(const QWidget& window) {
    if (const QWindow* handle = window.windowHandle();
        handle && window.testAttribute(Qt::WA_WState_Created)) {
        return handle->frameMargins();
    }
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The window's own frame as the toolkit knows it; none while the window manager is still
// framing the window: the frame it reports is smaller than the window on some side, or lies
// only right of and below it (the toolkit's reading before the window manager has told the
// frame, with the window at the frame's corner).
QMargins own_margins(const QWidget& window) {
    const QMargins margins = reported_margins(window);
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0 ||
        (margins.left() == 0 && margins.top() == 0)) {
        return {};
    }
    return margins;
}

bool frame_known(const QWidget& window) {
    return !own_margins(window).isNull();
}

// The frame the window system last told round the window while it was shown. A hidden
// window has none (the window manager takes it off with the window), but its place is still
// stored and restored by its frame's corner, and it gets the same frame when it is shown
// again.
constexpr const char* last_frame = "kestrova_last_frame";

void remember_frame(QWidget& window) {
    if (const QMargins margins = own_margins(window); !margins.isNull()) {
        window.setProperty(last_frame, QVariant::fromValue(margins));
    }
}

QMargins remembered_frame(const QWidget& window) {
    const QVariant margins = window.property(last_frame);
    return margins.isValid() ? margins.value<QMargins>() : QMargins();
}

// The windows the keeper fits: the program's own windows, dialogs and boxes, not its menus,
// tool tips or splash pictures.
bool kept(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

// The program's shown windows (those the keeper fits).
std::vector<QPointer<QWidget>> shown_windows() {
    std::vector<QPointer<QWidget>> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && kept(*window)) shown.emplace_back(window);
    }
    return shown;
}

// What a placing among the frames saw of a window it was placed among: its frame and inside;
// of the placed window itself only the frame round its inside (its place is the placing's
// own work).
struct Seen_Window {
    const QWidget* window;
    QRect frame;
    QRect inside;
    QMargins margins;
    bool operator==(const Seen_Window&) const = default;
};

std::vector<Seen_Window> seen_windows(const QWidget& placed,
                                      const std::vector<QPointer<QWidget>>& among) {
    std::vector<Seen_Window> seen;
    for (const QWidget* window : among) {
        if (!window || !window->isVisible()) continue;
        if (window == &placed) {
            seen.push_back({window, {}, {}, reported_margins(*window)});
        } else {
            seen.push_back({window, Frame_Of(*window), window->geometry(), {}});
        }
    }
    return seen;
}

constexpr const char* frame_placement = "kestrova_frame_placement";

// The placing of one window among the frames of the windows shown when it began
// (Place_Among_Frames); ends when the window is hidden or those frames have settled. A
// window shown later is placed by its own showing, not this window again for it.
class Frame_Placement : public QObject {
  public:
    Frame_Placement(QWidget& window, std::function<void()> place)
        : QObject(&window), window_(window), place_(std::move(place)), among_(shown_windows()) {
        setObjectName(frame_placement);
        window.installEventFilter(this);
    }

    void Place() {
        place_();
        seen_ = seen_windows(window_, among_);
    }

    // After a fit: the window placed again where the frames changed since it was placed.
    void Frames_Fitted() {
        const std::vector<Seen_Window> now = seen_windows(window_, among_);
        if (now == seen_) {
            const bool all_known = std::all_of(now.begin(), now.end(), [](const Seen_Window& s) {
                return frame_known(*s.window);
            });
            if (all_known) End();
            return;
        }
        Place();
    }

    void End() {
        setObjectName({});
        window_.removeEventFilter(this);
        deleteLater();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Hide) End();
        return false;
    }

  private:
    QWidget& window_;
    std::function<void()> place_;
    std::vector<QPointer<QWidget>> among_;
    std::vector<Seen_Window> seen_;
};

Frame_Placement* placement_of(const QWidget& window) {
    return dynamic_cast<Frame_Placement*>(
        window.findChild<QObject*>(frame_placement, Qt::FindDirectChildrenOnly));
}

void Place_Again_Among_Frames() {
    std::vector<Frame_Placement*> placements;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (Frame_Placement* placement = placement_of(*window)) placements.push_back(placement);
    }
    for (Frame_Placement* placement : placements) placement->Frames_Fitted();
}

// Fits a shown window when it is shown and whenever its frame changes (the window manager
// framing it); a move or resize with the same frame is the operator's.
class Frame_Keeper : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        QWidget* window = nullptr;
        if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize ||
            type == QEvent::WindowActivate) {
            if (watched->isWidgetType()) window = static_cast<QWidget*>(watched);
        } else if (type == QEvent::Expose && watched->isWindowType()) {
            // The window manager shows the window once it has framed it; the frame may be
            // known only from then on, with no move or resize of the window itself.
            window = widget_of(static_cast<QWindow*>(watched));
        } else if (type == QEvent::Hide && watched->isWidgetType()) {
            // Hidden, the window loses its frame: the frame it had is kept for it.
            auto* hidden = static_cast<QWidget*>(watched);
            if (hidden->isWindow() && kept(*hidden)) remember_frame(*hidden);
            return false;
        }
        if (!window || !window->isWindow() || !window->isVisible() || !kept(*window)) {
            return false;
        }
        remember_frame(*window);
        // A dialog being shown sizes itself (a message box to its text) before it centres
        // itself over its owner; a fit in between would move it from where it was never
        // placed, and a moved dialog is no longer centred. It is left alone until its own
        // show handling is over.
        if (window->property(being_shown).toBool() && type != QEvent::Show) return false;
        if (type == QEvent::Show) {
            // The window manager frames a window a moment after it is shown, and the frame
            // may come with no event of the window's own: the window is looked at again.
            for (const int ms : {50, 200, 500, 1500}) {
                QTimer::singleShot(ms, window,
                                   [window] { fit_when_settled(*window, Fit::Always); });
            }
            // A dialog or message box is centred over its owner by its own show handling,
            // which runs after this filter and only when nothing has moved the box yet: a
            // move here would leave the box at its unplaced corner. It is fitted by the
            // looks above, once it stands where it belongs.
            if (qobject_cast<QDialog*>(window)) {
                window->setProperty(being_shown, true);
                QTimer::singleShot(0, window,
                                   [window] { window->setProperty(being_shown, false); });
            } else {
                fit(*window);
            }
            return false;
        }
        fit_when_settled(*window, Fit::When_Framed_Anew);
        return false;
    }

  private:
    static constexpr const char* seen_frame = "kestrova_seen_frame";
    static constexpr const char* being_shown = "kestrova_being_shown";
    static constexpr const char* fit_asked = "kestrova_fit_asked";
    static constexpr const char* settle_timer = "kestrova_settle_timer";
    // How long a window's place and frame stand still before it is fitted.
    static constexpr int settle_ms = 100;

    enum class Fit { When_Framed_Anew, Always };

    // A window manager frames and places a window in steps, and the toolkit sees the
    // states in between: for a moment the window may stand at the screen's corner, its
    // frame about it, or the frame may be smaller than the window. A fit on such a state
    // would move the window there for good (the window manager honours the program's own
    // move). The window is fitted once its place and frame have stood still for a moment;
    // every further move, resize or exposure in the meantime starts the wait again.
    static void fit_when_settled(QWidget& window, Fit fit_kind) {
        if (!window.isVisible()) return;
        if (fit_kind == Fit::Always) window.setProperty(fit_asked, true);
        auto* timer = window.findChild<QTimer*>(settle_timer, Qt::FindDirectChildrenOnly);
        if (!timer) {
            timer = new QTimer(&window);
            timer->setObjectName(settle_timer);
            timer->setSingleShot(true);
            timer->setInterval(settle_ms);
            QObject::connect(timer, &QTimer::timeout, &window, [target = &window] {
                const bool always = target->property(fit_asked).toBool();
                target->setProperty(fit_asked, false);
                if (!target->isVisible()) return;
                if (always) {
                    fit(*target);
                } else {
                    fit_when_framed_anew(*target);
                }
            });
        }
        timer->start();
    }

    static void fit(QWidget& window) {
        window.setProperty(seen_frame, QVariant::fromValue(reported_margins(window)));
        if (window.windowState() == Qt::WindowNoState) {
            // A window sized by the room left to it would keep a size worked out before its
            // frame was known, which no resize below can change.
            if (auto* sized = dynamic_cast<Room_Sized*>(&window)) sized->Fit_To_Room();
            Resize_Within_Screen(window, window.size());
        }
        Place_Again_Among_Frames();
    }

    // A move or resize with the frame seen before is the operator's.
    static void fit_when_framed_anew(QWidget& window) {
        if (!window.isVisible()) return;
        const QVariant seen = window.property(seen_frame);
        // Each side counts: a frame may change its sides and keep its size.
        if (seen.isValid() && seen.value<QMargins>() == reported_margins(window)) return;
        fit(window);
    }

    static QWidget* widget_of(const QWindow* handle) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->windowHandle() == handle) return window;
        }
        return nullptr;
    }
};

}  // namespace

QPoint Corner_Inside(const QRect& free, QPoint corner, QSize outer) {
    const int x = std::max(free.left(), std::min(corner.x(), free.right() + 1 - outer.width()));
    const int y = std::max(free.top(), std::min(corner.y(), free.bottom() + 1 - outer.height()));
    return {x, y};
}

QMargins Frame_Margins(const QWidget& window) {
    const QMargins own = own_margins(window);
    if (!own.isNull()) return own;
    if (const QMargins before = remembered_frame(window); !before.isNull()) return before;
    QMargins largest;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible() || !kept(*other)) continue;
        const QMargins theirs = own_margins(*other);
        largest = QMargins(
            std::max(largest.left(), theirs.left()), std::max(largest.top(), theirs.top()),
            std::max(largest.right(), theirs.right()), std::max(largest.bottom(), theirs.bottom()));
    }
    return largest;
}

QSize Frame_Size(const QWidget& window) {
    const QMargins margins = Frame_Margins(window);
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

QRect Frame_Of(const QWidget& window) {
    return window.geometry().marginsAdded(Frame_Margins(window));
}

void Move_Frame_To(QWidget& window, QPoint corner) {
    // A window not made yet takes the place as its frame's corner when it is made.
    if (!window.testAttribute(Qt::WA_WState_Created)) {
        window.move(corner);
        return;
    }
    // A made window's inside is moved by as much as it stands off its place: the toolkit
    // moves a window by the frame it knew at the window's last move, which may not be the
    // frame it has (or none at all, before the window manager has framed it). A move puts
    // the inside at the point asked for plus the distance from x(), y() to the inside
    // (pos() may still give the point last asked for).
    const QMargins margins = Frame_Margins(window);
    const QPoint inside = corner + QPoint(margins.left(), margins.top());
    window.move(QPoint(window.x(), window.y()) + (inside - window.geometry().topLeft()));
}

void Place_Among_Frames(QWidget& window, std::function<void()> place) {
    if (Frame_Placement* earlier = placement_of(window)) earlier->End();
    (new Frame_Placement(window, std::move(place)))->Place();
}

void Resize_Within_Screen(QWidget& window, QSize inner) {
    const QRect free = Free_Area(window);
    if (free.isEmpty()) {
        window.resize(inner);
        return;
    }
    const QMargins margins = Frame_Margins(window);
    const QSize largest =
        free.size() - QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    window.resize(inner.boundedTo(largest));
    // Where the window manager has framed the window without the toolkit knowing it, the
    // frame is taken round the window's inside as the other windows' frames are.
    const QRect outer = window.geometry().marginsAdded(margins);
    if (!free.contains(outer)) {
        Move_Frame_To(window, Corner_Inside(free, outer.topLeft(), outer.size()));
    }
}

void Keep_Windows_On_Screen() {
    static bool installed = false;
    if (installed || !QCoreApplication::instance()) return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(
        new Frame_Keeper(QCoreApplication::instance()));
}

}  // namespace Screen_Fit
