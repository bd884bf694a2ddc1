/*
 * Sets Qt's override cursor on construction and restores it on destruction, with shown_
 * remembering whether there is anything to undo.
 */
#include "platform/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

Wait_Cursor::Wait_Cursor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    shown_ = true;
}

Wait_Cursor::~Wait_Cursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
}

}  // namespace platform
