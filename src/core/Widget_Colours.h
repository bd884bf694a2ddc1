#pragma once
// Colours and borders of the windows' labels, boxes and fields, set through the widget's
// palette so that they follow the widget wherever it is drawn.
#include <QColor>

class QLabel;
class QWidget;

// The text colour of a label or an edit field (window text and field text alike).
void Set_Text_Colour(QWidget& widget, QColor colour);
// A filled background in the given colour.
void Set_Back_Colour(QWidget& widget, QColor colour);
// The plain single-line border of the classic readouts; returns the label for chaining.
QLabel* Bordered(QLabel* label);
// The desktop's button face, the background of the classic dialogs' boxes.
QColor Button_Face();
