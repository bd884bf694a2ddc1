/*
 * Hangs an event filter on a control and calls the handler on a left release inside it, while
 * still passing the event on to the control.
 */
#include "viewer/Widget_Click.h"

#include <QMouseEvent>
#include <QWidget>

Widget_Click::Widget_Click(QWidget* control, std::function<void(bool)> handler)
    : QObject(control), handler_(std::move(handler)) {
    control->installEventFilter(this);
}

void Widget_Click::On_Click(QWidget* control, std::function<void(bool)> handler) {
    new Widget_Click(control, std::move(handler));  // owned by the control
}

bool Widget_Click::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* control = static_cast<QWidget*>(watched);
        // Qt sends the release to the widget that was pressed, even with the mouse outside it, so
        // dragging off cancels the click.
        if (mouse->button() == Qt::LeftButton &&
            control->rect().contains(mouse->position().toPoint())) {
            handler_(mouse->modifiers().testFlag(Qt::ControlModifier));
        }
    }
    return QObject::eventFilter(watched, event);
}
