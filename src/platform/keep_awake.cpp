#include "platform/keep_awake.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace platform::keep_awake {

void simulate_user_activity() {
    simulate_user_activity(QDBusConnection::sessionBus());
}

bool simulate_user_activity(const QDBusConnection& bus) {
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"),
        QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("SimulateUserActivity"));
    // Fire and forget: the window system's thread must not wait on a screen saver that
    // may be slow or missing.
    call.setAutoStartService(false);
    return bus.send(call);
}

}  // namespace platform::keep_awake
