#include "core/Window_Position.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QScrollArea>
#include <QStackedWidget>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <string>

#include "core/Module_dependant_form_pos.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Non_dependant_windows.h"
#include "core/Screen_Fit.h"

namespace Window_Position {
namespace {

// How far a cascaded window lies down and right of the one under it: its title bar shows.
constexpr int cascade_step = 30;

int64_t covered(const QRect& place, const std::vector<QRect>& taken) {
    int64_t area = 0;
    for (const QRect& other : taken) {
        const QRect both = place.intersected(other);
        if (!both.isEmpty()) area += int64_t{both.width()} * both.height();
    }
    return area;
}

// The program's windows, dialogs and boxes: not its menus, tool tips or splash pictures.
bool is_window(const QWidget& widget) {
    const Qt::WindowType type = widget.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool;
}

// The frames of the program's other shown windows, dialogs and boxes.
std::vector<QRect> shown_frames(const QWidget& window) {
    std::vector<QRect> frames;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible() || !is_window(*other)) continue;
        frames.push_back(Screen_Fit::Frame_Of(*other));
    }
    return frames;
}

// Set on a window while a First_Show_Placer waits for its showing.
constexpr const char* placing = "kestrova_placing";
constexpr const char* first_show_placer = "kestrova_first_show_placer";
// Set on a window that a Controls_Keeper places at every showing.
constexpr const char* keeping_controls_free = "kestrova_keeping_controls_free";

// Puts the window in a free place when it is first shown, then goes.
class First_Show_Placer : public QObject {
  public:
    explicit First_Show_Placer(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(first_show_placer);
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            const QSize outer = window_.size() + Screen_Fit::Frame_Size(window_);
            Screen_Fit::Move_Frame_To(
                window_, Free_Place(Screen_Fit::Free_Area(window_), outer, shown_frames(window_)));
            window_.setProperty(placing, QVariant());
            deleteLater();
        }
        return false;
    }

  private:
    QWidget& window_;
};

// The frame's corner a window was restored to, until its showing puts it there.
constexpr const char* restored_place = "kestrova_restored_place";
constexpr const char* restored_placer = "kestrova_restored_placer";

// The place a window is to take at its showing: the one it was restored to (taken, it is
// gone), or where its frame stands.
QPoint take_restored_place(QWidget& window) {
    const QVariant restored = window.property(restored_place);
    if (!restored.isValid()) return Screen_Fit::Frame_Of(window).topLeft();
    window.setProperty(restored_place, QVariant());
    return restored.toPoint();
}

// Puts a restored window's frame, within the screen's free area, at the place it was
// restored to when it is shown, and again as the frames of the windows round it (its own
// among them) become known; then goes. The window is moved once the window system is
// showing it: a window moved while it is hidden may be framed at its inside's place when it
// is first shown, a frame's width off the place asked for.
class Restored_Placer : public QObject {
  public:
    explicit Restored_Placer(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(restored_placer);
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous()) {
            const QPoint corner = take_restored_place(window_);
            if (window_.windowState() == Qt::WindowNoState) {
                Screen_Fit::Place_Among_Frames(window_, [&window = window_, corner] {
                    if (window.windowState() != Qt::WindowNoState) return;
                    const QRect stored(corner, window.size() + Screen_Fit::Frame_Size(window));
                    Screen_Fit::Move_Frame_To(
                        window, Restored_Frame(Screen_Fit::Free_Area(window), stored).topLeft());
                });
            }
            setObjectName({});
            window_.removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

  private:
    QWidget& window_;
};

// A widget that only holds others: a frame round controls, a scroll area and the view in
// it, a window's plain content widget. What it holds counts, not the holder.
bool holds_controls(const QWidget& widget) {
    return qobject_cast<const QGroupBox*>(&widget) || qobject_cast<const QScrollArea*>(&widget) ||
           qobject_cast<const QStackedWidget*>(&widget) ||
           widget.metaObject() == &QWidget::staticMetaObject;
}

// Places the window at Clear_Place each time the program shows it, and again as the frames
// of the windows round it become known.
class Controls_Keeper : public QObject {
  public:
    Controls_Keeper(QWidget& window, std::vector<std::string> first)
        : QObject(&window), window_(window), first_(std::move(first)) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A window the window manager gives back (after minimising) keeps its place.
        if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous() &&
            window_.windowState() == Qt::WindowNoState) {
            // Where the window was, or was restored to, when it is shown: the window system
            // may frame it a frame's width off that place, and each placing while the frames
            // round it become known starts from there.
            const QPoint wanted = take_restored_place(window_);
            Screen_Fit::Place_Among_Frames(window_, [this, wanted] { place(wanted); });
        }
        return false;
    }

  private:
    void place(QPoint wanted) {
        if (window_.windowState() != Qt::WindowNoState) return;
        const QSize outer = window_.size() + Screen_Fit::Frame_Size(window_);
        Screen_Fit::Move_Frame_To(
            window_, Clear_Place(Screen_Fit::Free_Area(window_), outer, wanted, kept_places()));
    }

    // The controls of the windows named first, then those of the program's other shown
    // windows.
    Kept_Places kept_places() const {
        Kept_Places places(first_.empty() ? 1 : 2);
        for (const QWidget* other : QApplication::topLevelWidgets()) {
            if (other == &window_ || !other->isVisible() || !is_window(*other) ||
                other->isMinimized()) {
                continue;
            }
            const bool named = std::find(first_.begin(), first_.end(),
                                         other->objectName().toStdString()) != first_.end();
            std::vector<QRect>& list = places[named ? 0 : places.size() - 1];
            const std::vector<QRect> controls = Controls_Of(*other);
            list.insert(list.end(), controls.begin(), controls.end());
        }
        return places;
    }

    QWidget& window_;
    std::vector<std::string> first_;
};

// A missing or empty value reads as "N/A".
bool place_stored(const QWidget& window) {
    return Non_dependant::Read_Ini_Value("windowpos", window.objectName().toStdString(),
                                         Module_vek_Globals::g_Ini_Path, "") != "N/A";
}

}  // namespace

void Store(const QWidget& window) {
    const QPoint corner = Screen_Fit::Frame_Of(window).topLeft();
    Module_dependant::Store_Form_Pos(window.objectName().toStdString(),
                                     corner.x() * Non_dependant::Twips_Per_Pixel,
                                     corner.y() * Non_dependant::Twips_Per_Pixel, 0, 0);
}

void Restore(QWidget& window) {
    int32_t left = 0, top = 0, width = 0, height = 0;
    Module_dependant::Get_Form_Pos(window.objectName().toStdString(), left, top, width, height);
    const QPoint stored(left / Non_dependant::Twips_Per_Pixel,
                        top / Non_dependant::Twips_Per_Pixel);
    // The stored place is the frame's corner, as Store takes it. The window's frame goes
    // there, no larger than the screen's free area and moved as far in as it must to lie on
    // it: a place stored on a larger screen, or with a larger window, comes back on this one.
    const QRect free = Screen_Fit::Free_Area(window);
    const QSize frame = Screen_Fit::Frame_Size(window);
    const QSize room = free.size() - frame;
    if (!free.isEmpty() && (window.width() > room.width() || window.height() > room.height())) {
        window.resize(window.size().boundedTo(room));
    }
    if (window.isVisible() || free.isEmpty() || !place_stored(window)) {
        const QRect outer(stored, window.size() + frame);
        Screen_Fit::Move_Frame_To(window,
                                  free.isEmpty() ? stored : Restored_Frame(free, outer).topLeft());
    }
    if (window.isVisible()) return;
    // A hidden window is put there by its showing (one with no place stored takes a free
    // place then).
    window.setProperty(restored_place, stored);
    if (window.property(keeping_controls_free).isValid()) return;
    if (place_stored(window)) {
        if (!window.findChild<QObject*>(restored_placer, Qt::FindDirectChildrenOnly)) {
            new Restored_Placer(window);
        }
    } else if (!window.property(placing).isValid()) {
        window.setProperty(restored_place, QVariant());
        window.setProperty(placing, true);
        new First_Show_Placer(window);
    }
}

QRect Restored_Frame(const QRect& free, const QRect& stored) {
    const QSize size = stored.size().boundedTo(free.size());
    return {Screen_Fit::Corner_Inside(free, stored.topLeft(), size), size};
}

QPoint Free_Place(const QRect& free, QSize outer, const std::vector<QRect>& taken) {
    std::vector<QPoint> corners{free.topLeft()};
    for (const QRect& other : taken) {
        corners.insert(
            corners.end(),
            {QPoint(other.right() + 1, other.top()), QPoint(other.left(), other.bottom() + 1),
             QPoint(other.right() + 1, free.top()), QPoint(free.left(), other.bottom() + 1)});
    }
    for (const QRect& other : taken) {
        corners.push_back(other.topLeft() + QPoint(cascade_step, cascade_step));
    }
    QPoint best = Screen_Fit::Corner_Inside(free, corners.front(), outer);
    int64_t least = covered(QRect(best, outer), taken);
    for (const QPoint& corner : corners) {
        const QPoint place = Screen_Fit::Corner_Inside(free, corner, outer);
        const int64_t area = covered(QRect(place, outer), taken);
        if (area < least) {
            best = place;
            least = area;
        }
    }
    return best;
}

QPoint Clear_Place(const QRect& free, QSize outer, QPoint wanted, const Kept_Places& keep_free) {
    // The covered area changes its pace only where an edge of the frame meets an edge of a
    // kept place, so the best places lie at such meetings, at the free area's edges or
    // where the window is wanted.
    std::vector<std::pair<int, int>> across, down;
    for (const std::vector<QRect>& places : keep_free) {
        for (const QRect& kept : places) {
            across.emplace_back(kept.left(), kept.right());
            down.emplace_back(kept.top(), kept.bottom());
        }
    }
    auto lines = [](int wanted_at, int first, int last, int size,
                    const std::vector<std::pair<int, int>>& edges) {
        std::vector<int> at{wanted_at, first, last + 1 - size};
        for (const auto& [low, high] : edges) {
            at.insert(at.end(), {low - size, low, high + 1 - size, high + 1});
        }
        for (int& a : at) a = std::max(first, std::min(a, last + 1 - size));
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
        return at;
    };
    const QPoint start = Screen_Fit::Corner_Inside(free, wanted, outer);
    const std::vector<int> xs = lines(start.x(), free.left(), free.right(), outer.width(), across);
    const std::vector<int> ys = lines(start.y(), free.top(), free.bottom(), outer.height(), down);

    // The area covered of each list, then the distance from where the window is wanted;
    // compared in that order.
    const std::size_t lists = keep_free.size();
    std::vector<int64_t> least(lists + 1, std::numeric_limits<int64_t>::max());
    std::vector<int64_t> cost(lists + 1);
    QPoint best = start;
    for (const int x : xs) {
        for (const int y : ys) {
            const QRect place(QPoint(x, y), outer);
            auto covered_of = [&](std::size_t list) {
                int64_t area = 0;
                for (const QRect& kept : keep_free[list]) {
                    const QRect both = place.intersected(kept);
                    if (!both.isEmpty()) area += int64_t{both.width()} * both.height();
                }
                return area;
            };
            // A later list counts only where the earlier ones tie with the best so far.
            std::size_t list = 0;
            for (; list < lists; ++list) {
                cost[list] = covered_of(list);
                if (cost[list] != least[list]) break;
            }
            if (list < lists && cost[list] > least[list]) continue;
            for (std::size_t later = list + 1; later < lists; ++later) {
                cost[later] = covered_of(later);
            }
            const int64_t dx = x - start.x(), dy = y - start.y();
            cost[lists] = dx * dx + dy * dy;
            if (cost < least) {
                least = cost;
                best = {x, y};
            }
        }
    }
    return best;
}

std::vector<QRect> Controls_Of(const QWidget& window) {
    std::vector<QRect> places;
    const QRect frame = Screen_Fit::Frame_Of(window);
    const QRect inner = window.geometry();
    if (inner.top() > frame.top()) {
        places.emplace_back(frame.left(), frame.top(), frame.width(), inner.top() - frame.top());
    }
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (control->isWindow() || !control->isVisible() || !control->isEnabled() ||
            holds_controls(*control)) {
            continue;
        }
        // The part in view: not scrolled away, not outside what holds it.
        const QRect seen = control->visibleRegion().boundingRect();
        if (seen.isEmpty()) continue;
        const QRect place =
            QRect(control->mapToGlobal(seen.topLeft()), seen.size()).intersected(inner);
        if (!place.isEmpty()) places.push_back(place);
    }
    return places;
}

void Keep_Controls_Free(QWidget& window, std::vector<std::string> first) {
    if (window.property(keeping_controls_free).isValid()) return;
    window.setProperty(keeping_controls_free, true);
    // The keeper places the window at its first showing too.
    delete window.findChild<QObject*>(first_show_placer, Qt::FindDirectChildrenOnly);
    window.setProperty(placing, QVariant());
    new Controls_Keeper(window, std::move(first));
}

}  // namespace Window_Position
