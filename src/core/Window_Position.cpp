#include "core/Window_Position.h"

#include <QWidget>
#include <string>

#include "core/Module_dependant_form_pos.h"
#include "core/Non_dependant_windows.h"

namespace Window_Position {

void Store(const QWidget& window) {
    const QPoint corner = window.frameGeometry().topLeft();
    Module_dependant::Store_Form_Pos(window.objectName().toStdString(),
                                     corner.x() * Non_dependant::Twips_Per_Pixel,
                                     corner.y() * Non_dependant::Twips_Per_Pixel, 0, 0);
}

void Restore(QWidget& window) {
    int32_t left = 0, top = 0, width = 0, height = 0;
    Module_dependant::Get_Form_Pos(window.objectName().toStdString(), left, top, width, height);
    window.move(left / Non_dependant::Twips_Per_Pixel, top / Non_dependant::Twips_Per_Pixel);
}

}  // namespace Window_Position
