/*
 * Keeps a drawing layer in image_ on top of a stored picture and copies the layer to the screen
 * when the box is painted. Cls rebuilds the layer from background and picture, while sync_layer
 * only adapts its size and keeps the drawing. Access, resizing and painting all synchronise first,
 * so the layer matches the box whenever it is used.
 */
#include "viewer/Picture_Box.h"

#include <QMouseEvent>
#include <QPainter>

#include "core/Cache_Aligned_Image.h"
#include "platform/key_state.h"

Picture_Box::Picture_Box(QWidget* parent) : QWidget(parent) {
    // The box paints every pixel itself from its layer.
    setAttribute(Qt::WA_OpaquePaintEvent);
    fresh_layer(size());
}

void Picture_Box::Set_Back_Color(QColor colour) {
    back_color_ = colour;
    Cls();
}

void Picture_Box::Set_Picture(const QImage& picture) {
    picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    // The box is resized before Cls, so the new layer is built at the picture's size.
    if (auto_size_ && !picture_.isNull()) resize(picture_.size());
    Cls();
}

QImage& Picture_Box::Image() {
    sync_layer();
    return image_;
}

Image_Device_Context& Picture_Box::Device() {
    sync_layer();
    return device_;
}

void Picture_Box::Cls() {
    fresh_layer(size());
    update();
}

void Picture_Box::Refresh() {
    repaint();
}

void Picture_Box::fresh_layer(QSize size) {
    // At least one pixel each way, because an empty QImage is null and cannot be painted on: 0 by
    // 40 becomes 1 by 40.
    image_ = Cache_Aligned_Image(size.expandedTo(QSize(1, 1)));
    image_.fill(back_color_);
    if (!picture_.isNull()) {
        QPainter painter(&image_);
        painter.drawImage(0, 0, picture_);
    }
}

void Picture_Box::sync_layer() {
    if (image_.size() == size().expandedTo(QSize(1, 1))) return;
    // This copy holds the old pixels while fresh_layer replaces image_. Going from 100 by 100 to
    // 150 by 80 keeps the top left 100 by 80 of the drawing; the new columns show background and
    // picture.
    const QImage kept = image_;
    fresh_layer(size());
    QPainter painter(&image_);
    painter.drawImage(0, 0, kept);
}

void Picture_Box::paintEvent(QPaintEvent* event) {
    sync_layer();
    // The layer is in the screen's own format: its exposed rows are copied as they are.
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect area = event->rect().intersected(image_.rect());
    painter.drawImage(area.topLeft(), image_, area);
}

void Picture_Box::resizeEvent(QResizeEvent* event) {
    sync_layer();
    QWidget::resizeEvent(event);
}

void Picture_Box::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit Mouse_Down(platform::key_state::mouse_button_code(event->button()),
                    platform::key_state::shift_code(event->modifiers()), static_cast<float>(at.x()),
                    static_cast<float>(at.y()));
    QWidget::mousePressEvent(event);
}

void Picture_Box::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // A move has no button of its own in Qt, so the held buttons are passed instead.
    emit Mouse_Move(platform::key_state::mouse_button_code(event->buttons()),
                    platform::key_state::shift_code(event->modifiers()), static_cast<float>(at.x()),
                    static_cast<float>(at.y()));
    QWidget::mouseMoveEvent(event);
}

void Picture_Box::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit Mouse_Up(platform::key_state::mouse_button_code(event->button()),
                  platform::key_state::shift_code(event->modifiers()), static_cast<float>(at.x()),
                  static_cast<float>(at.y()));
    // Qt sends the release to the box that was pressed even when the pointer has left it; letting
    // go outside therefore gives Mouse_Up but no Click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit Click();
    }
    QWidget::mouseReleaseEvent(event);
}
