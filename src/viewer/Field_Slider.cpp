/*
 * QSlider does the real work. Each user event reaches it through as_user, which holds user_move_
 * up meanwhile; a value change inside that call comes back through sliderChange, which emits
 * Scroll if the flag is up.
 */
#include "viewer/Field_Slider.h"

#include <QKeyEvent>
#include <QPainter>

#include "platform/key_state.h"

Field_Slider::Field_Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

template <class Handle>
void Field_Slider::as_user(Handle&& handle) {
    // The former value is put back, not false, so an event handled inside another leaves the outer
    // move marked.
    const bool outer = user_move_;
    user_move_ = true;
    handle();
    user_move_ = outer;
}

void Field_Slider::keyPressEvent(QKeyEvent* event) {
    emit Key_Down(platform::key_state::event_virtual_key(*event));
    as_user([&] { QSlider::keyPressEvent(event); });
}

void Field_Slider::mousePressEvent(QMouseEvent* event) {
    as_user([&] { QSlider::mousePressEvent(event); });
}

void Field_Slider::mouseMoveEvent(QMouseEvent* event) {
    as_user([&] { QSlider::mouseMoveEvent(event); });
}

void Field_Slider::mouseReleaseEvent(QMouseEvent* event) {
    as_user([&] { QSlider::mouseReleaseEvent(event); });
}

void Field_Slider::wheelEvent(QWheelEvent* event) {
    as_user([&] { QSlider::wheelEvent(event); });
}

void Field_Slider::sliderChange(SliderChange change) {
    QSlider::sliderChange(change);
    if (change == SliderValueChange && user_move_) emit Scroll();
}

void Field_Slider::paintEvent(QPaintEvent* event) {
    {
        // This painter must end before QSlider opens its own on the same widget.
        QPainter painter(this);
        backdrop_.Paint(painter);
    }
    QSlider::paintEvent(event);
}
