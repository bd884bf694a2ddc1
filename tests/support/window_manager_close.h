// The close a window manager sends for a title bar's close box or Alt+F4: a spontaneous
// close event delivered to the window, then the events its handling posted.
#pragma once

#include <QApplication>
#include <QCloseEvent>
#include <QSpontaneKeyEvent>
#include <QWidget>

namespace test_support {

inline void Close_From_Window_Manager(QWidget& window) {
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    // Sent through notify, which keeps the event spontaneous (sendEvent would clear it).
    qApp->notify(&window, &close);
    QCoreApplication::processEvents();
}

}  // namespace test_support
