/*
 * Adds an override cursor only when none is set and otherwise changes the top one, so repeated
 * shapes do not pile up.
 */
#include "viewer/Screen_Pointer.h"

#include <QGuiApplication>

namespace Screen_Pointer {

void Set_Default() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

void Set(const QCursor& shape) {
    if (QGuiApplication::overrideCursor()) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
    }
}

}  // namespace Screen_Pointer
