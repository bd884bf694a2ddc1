/*
 * Paints the backdrop first, then lets QLabel draw over it.
 */
#include "core/Readout_Label.h"

#include <QPainter>

Readout_Label::Readout_Label(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void Readout_Label::paintEvent(QPaintEvent* event) {
    {
        // Must end with this block, since QLabel::paintEvent opens its own painter on the widget.
        QPainter painter(this);
        backdrop_.Paint(painter);
    }
    QLabel::paintEvent(event);
}
