#include "core/Screen_Fit.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScreen>
#include <algorithm>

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

// What the window's frame adds to its inner size (nothing before it is shown).
QSize frame_size(const QWidget& window) {
    return window.frameGeometry().size() - window.geometry().size();
}

QPoint corner_inside(const QRect& free, QPoint corner, QSize outer) {
    const int x = std::max(free.left(), std::min(corner.x(), free.right() + 1 - outer.width()));
    const int y = std::max(free.top(), std::min(corner.y(), free.bottom() + 1 - outer.height()));
    return {x, y};
}

}  // namespace

void Resize_Within_Screen(QWidget& window, QSize inner) {
    const QRect free = Free_Area(window);
    if (free.isEmpty()) {
        window.resize(inner);
        return;
    }
    const QSize frame = frame_size(window);
    const QSize largest = free.size() - frame;
    window.resize(inner.boundedTo(largest));
    const QRect outer = window.frameGeometry();
    if (!free.contains(outer)) window.move(corner_inside(free, outer.topLeft(), outer.size()));
}

}  // namespace Screen_Fit
