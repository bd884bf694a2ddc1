/*
 * Each setter changes a copy of the widget's palette and sets it back, so the other colour roles
 * stay as they were.
 */
#include "core/Widget_Colours.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QWidget>

void Set_Text_Colour(QWidget& widget, QColor colour) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::Text, colour);
    widget.setPalette(colours);
}

void Set_Back_Colour(QWidget& widget, QColor colour) {
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, colour);
    widget.setPalette(colours);
    // Without this, Qt does not fill a plain child widget with its Window colour.
    widget.setAutoFillBackground(true);
}

QLabel* Bordered(QLabel* label) {
    label->setFrameShape(QFrame::Box);
    return label;
}

QColor Button_Face() {
    return QApplication::palette().color(QPalette::Button);
}
