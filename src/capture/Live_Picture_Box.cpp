/*
 * Shows a kept image inside a sunken frame and reports the mouse in that image's coordinates.
 * Drawing code changes image_ through Image(), and Refresh brings it to the screen, where
 * paintEvent draws it unscaled. The mouse handlers subtract the corner of the frame's contents, so
 * a point on the left or top border comes out negative.
 */
#include "capture/Live_Picture_Box.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/key_state.h"

Live_Picture_Box::Live_Picture_Box(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(Border);
    // Qt then does not clear the background first; paintEvent covers the box with frame and image
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Set_Picture_Size(720, 576);
}

void Live_Picture_Box::Set_Picture_Size(int width, int height) {
    image_ = QImage(width, height, QImage::Format_RGB888);
    image_.fill(Qt::black);
    // A 720 × 576 picture makes a box of 724 × 580.
    resize(width + 2 * Border, height + 2 * Border);
    update();
}

void Live_Picture_Box::Refresh() {
    repaint();
}

void Live_Picture_Box::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), image_);
}

void Live_Picture_Box::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position() - contentsRect().topLeft();
    emit Mouse_Down(platform::key_state::mouse_button_code(event->button()),
                    platform::key_state::shift_code(event->modifiers()), static_cast<float>(at.x()),
                    static_cast<float>(at.y()));
}

void Live_Picture_Box::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position() - contentsRect().topLeft();
    // A move has no button of its own, so the held buttons are sent, where press and release send
    // the one that changed.
    emit Mouse_Move(platform::key_state::mouse_button_code(event->buttons()),
                    platform::key_state::shift_code(event->modifiers()), static_cast<float>(at.x()),
                    static_cast<float>(at.y()));
}

void Live_Picture_Box::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position() - contentsRect().topLeft();
    emit Mouse_Up(platform::key_state::mouse_button_code(event->button()),
                  platform::key_state::shift_code(event->modifiers()), static_cast<float>(at.x()),
                  static_cast<float>(at.y()));
}
