#include "screens/screen_check.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <sstream>
#include <unordered_map>

namespace screen_check {

namespace {

std::string text(const QRect& r) {
    std::ostringstream out;
    out << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
    return out.str();
}

std::string describe(const QWidget& control) {
    std::string what = control.metaObject()->className();
    if (!control.objectName().isEmpty()) what += " " + control.objectName().toStdString();
    for (const char* property : {"text", "title"}) {
        const QVariant value = control.property(property);
        if (value.isValid() && !value.toString().isEmpty()) {
            what += " \"" + value.toString().toStdString() + "\"";
        }
    }
    return what;
}

QRect global_rect(const QWidget& control) {
    return {control.mapToGlobal(QPoint(0, 0)), control.size()};
}

// The scroll area whose content holds the control, if any.
QScrollArea* scrolling_area(const QWidget& control) {
    for (QWidget* up = control.parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            if (area->widget() && area->widget()->isAncestorOf(&control)) return area;
        }
        if (up->isWindow()) break;
    }
    return nullptr;
}

// A control that is part of a scroll area's own machinery, or of a window's decoration.
bool part_of_scroll_area(const QWidget& control) {
    for (const QWidget* up = &control; up && !up->isWindow(); up = up->parentWidget()) {
        const QWidget* parent = up->parentWidget();
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(parent)) {
            const auto* scroll = qobject_cast<const QScrollArea*>(area);
            // The content and what lies in it are controls; bars, corner and viewport are not.
            if (!(scroll && scroll->widget() == up) && up != area->viewport()) return true;
        }
    }
    return false;
}

// The control lies inside each of its parents up to the window or the scroll area's
// content: nothing of it is cut off by a smaller parent.
void expect_inside_parents(const QWidget& control) {
    QRect rect(QPoint(0, 0), control.size());
    const QWidget* child = &control;
    for (const QWidget* parent = control.parentWidget(); parent && !child->isWindow();
         parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(parent) ||
            (parent->parentWidget() &&
             qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))) {
            break;  // the viewport and the area: scrolling is checked apart
        }
        rect = QRect(child->mapToParent(rect.topLeft()), rect.size());
        EXPECT_TRUE(QRect(QPoint(0, 0), parent->size()).contains(rect))
            << describe(control) << " at " << text(rect) << " is cut off by " << describe(*parent)
            << " of " << text(QRect(QPoint(0, 0), parent->size()));
        child = parent;
    }
}

// Scrolls the area until the point of the control shows, then checks that it shows inside
// the area's viewport and on the screen.
void expect_scrolls_into_view(QScrollArea& area, const QWidget& control, QPoint point,
                              const QRect& screen) {
    QWidget* content = area.widget();
    const QPoint in_content = control.mapTo(content, point);
    // A margin of one pixel: with none the scroll area stops one pixel short of the far
    // edge.
    area.ensureVisible(in_content.x(), in_content.y(), 1, 1);
    QCoreApplication::processEvents();
    const QPoint on_screen = control.mapToGlobal(point);
    const QRect viewport = global_rect(*area.viewport());
    EXPECT_TRUE(viewport.contains(on_screen) && screen.contains(on_screen))
        << describe(control) << ": its point (" << point.x() << "," << point.y()
        << ") cannot be scrolled into view (viewport " << text(viewport) << ")";
}

void expect_reachable(const QWidget& control, const QRect& window_rect, const QRect& screen) {
    if (part_of_scroll_area(control)) return;
    expect_inside_parents(control);
    QScrollArea* area = scrolling_area(control);
    if (!area) {
        const QRect rect = global_rect(control);
        EXPECT_TRUE(screen.contains(rect) && window_rect.contains(rect))
            << describe(control) << " at " << text(rect) << " lies off the screen " << text(screen)
            << " or outside its window " << text(window_rect);
        return;
    }
    const QRect viewport = global_rect(*area->viewport());
    EXPECT_TRUE(screen.contains(viewport))
        << "scroll area's viewport " << text(viewport) << " lies off the screen " << text(screen);
    const QPoint far_corner(control.width() - 1, control.height() - 1);
    expect_scrolls_into_view(*area, control, QPoint(0, 0), screen);
    expect_scrolls_into_view(*area, control, far_corner, screen);
}

void scroll_home(QWidget& window) {
    for (QScrollArea* area : window.findChildren<QScrollArea*>()) {
        area->horizontalScrollBar()->setValue(0);
        area->verticalScrollBar()->setValue(0);
    }
    QCoreApplication::processEvents();
}

// What the X server shows of the window: the screen's pixels at the window's place, with
// the window raised above the others.
QImage grab_from_server(QWidget& window) {
    window.raise();
    window.repaint();
    QCoreApplication::processEvents();
    QTest::qWait(50);  // lets the server finish drawing what was flushed to it
    const QRect where = global_rect(window);
    return window.screen()
        ->grabWindow(0, where.x(), where.y(), where.width(), where.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

void expect_a_picture(const QImage& shot) {
    std::unordered_map<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) ++counts[line[x] & 0xFFFFFF];
    }
    int most = 0;
    for (const auto& [colour, count] : counts) most = std::max(most, count);
    const double pixels = double(shot.width()) * shot.height();
    EXPECT_GE(counts.size(), 8u) << "the window shows almost no colours: blank";
    EXPECT_LT(most / pixels, 0.95) << "one colour covers the window: blank";
}

}  // namespace

QImage check_window(QWidget& window, const std::string& name) {
    SCOPED_TRACE("window " + name);
    EXPECT_TRUE(window.isVisible()) << "not shown";
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 5000))
        << "never mapped and exposed on the X server";
    QScreen* screen = window.screen();
    const QRect screen_rect = screen->geometry();
    EXPECT_EQ(screen_rect.size(), QSize(Screen_Width, Screen_Height));
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(screen_rect.contains(frame))
        << "the window " << text(frame) << " lies off the screen " << text(screen_rect);

    scroll_home(window);
    const QImage shot = grab_from_server(window);
    const QString folder = KESTROVA_SCREENSHOT_DIR;
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(folder + "/" + QString::fromStdString(name) + ".png"));
    EXPECT_EQ(shot.size(), window.size()) << "the server gave a picture of another size";
    expect_a_picture(shot);

    const QRect window_rect = global_rect(window);
    int controls = 0;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (control->isWindow() || !control->isVisible()) continue;
        ++controls;
        expect_reachable(*control, window_rect, screen_rect);
    }
    EXPECT_GT(controls, 0);
    scroll_home(window);
    return shot;
}

uint32_t colour_at(const QImage& shot, const QWidget& window, const QWidget& control,
                   QPoint point) {
    const QPoint at = control.mapTo(&window, point);
    if (!shot.rect().contains(at)) return 0xFF000000;  // outside: no colour matches
    return shot.pixel(at) & 0xFFFFFF;
}

}  // namespace screen_check
