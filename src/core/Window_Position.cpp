#include "core/Window_Position.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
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

// The frames of the program's other shown windows, dialogs and boxes.
std::vector<QRect> shown_frames(const QWidget& window) {
    std::vector<QRect> frames;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = other->windowType();
        if (other == &window || !other->isVisible() ||
            (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)) {
            continue;
        }
        frames.push_back(other->frameGeometry());
    }
    return frames;
}

// Set on a window while a First_Show_Placer waits for its showing.
constexpr const char* placing = "kestrova_placing";

// Puts the window in a free place when it is first shown, then goes.
class First_Show_Placer : public QObject {
  public:
    explicit First_Show_Placer(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show) {
            const QSize outer = window_.size() + Screen_Fit::Frame_Size(window_);
            window_.move(Free_Place(Screen_Fit::Free_Area(window_), outer, shown_frames(window_)));
            window_.setProperty(placing, QVariant());
            deleteLater();
        }
        return false;
    }

  private:
    QWidget& window_;
};

// A missing or empty value reads as "N/A".
bool place_stored(const QWidget& window) {
    return Non_dependant::Read_Ini_Value("windowpos", window.objectName().toStdString(),
                                         Module_vek_Globals::g_Ini_Path, "") != "N/A";
}

}  // namespace

void Store(const QWidget& window) {
    const QPoint corner = window.frameGeometry().topLeft();
    Module_dependant::Store_Form_Pos(window.objectName().toStdString(),
                                     corner.x() * Non_dependant::Twips_Per_Pixel,
                                     corner.y() * Non_dependant::Twips_Per_Pixel, 0, 0);
}

void Restore(QWidget& window) {
    int32_t left = 0, top = 0, width = 0, height = 0;
    Module_dependant::Get_Form_Pos(window.objectName().toStdString(), left, top, width, height);
    window.move(left / Non_dependant::Twips_Per_Pixel, top / Non_dependant::Twips_Per_Pixel);
    if (!place_stored(window) && !window.property(placing).isValid()) {
        window.setProperty(placing, true);
        new First_Show_Placer(window);
    }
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

}  // namespace Window_Position
