#include "capture/Live_Picture_Box.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

int16_t Button_Code(Qt::MouseButtons buttons) {
    int16_t code = 0;
    if (buttons & Qt::LeftButton) code |= 1;
    if (buttons & Qt::RightButton) code |= 2;
    if (buttons & Qt::MiddleButton) code |= 4;
    return code;
}

int16_t Shift_Code(Qt::KeyboardModifiers modifiers) {
    int16_t code = 0;
    if (modifiers & Qt::ShiftModifier) code |= 1;
    if (modifiers & Qt::ControlModifier) code |= 2;
    if (modifiers & Qt::AltModifier) code |= 4;
    return code;
}

}  // namespace

Live_Picture_Box::Live_Picture_Box(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(Border);
    setAttribute(Qt::WA_OpaquePaintEvent);
    Set_Picture_Size(720, 576);
}

void Live_Picture_Box::Set_Picture_Size(int width, int height) {
    image_ = QImage(width, height, QImage::Format_RGB888);
    image_.fill(Qt::black);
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
    emit Mouse_Down(Button_Code(event->button()), Shift_Code(event->modifiers()),
                    static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void Live_Picture_Box::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position() - contentsRect().topLeft();
    emit Mouse_Move(Button_Code(event->buttons()), Shift_Code(event->modifiers()),
                    static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void Live_Picture_Box::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position() - contentsRect().topLeft();
    emit Mouse_Up(Button_Code(event->button()), Shift_Code(event->modifiers()),
                  static_cast<float>(at.x()), static_cast<float>(at.y()));
}
