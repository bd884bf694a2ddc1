#include "platform/keep_awake.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

namespace platform::keep_awake {
namespace {

QString& chosen_bus() {
    static QString name;
    return name;
}

}  // namespace

void simulate_user_activity() {
    if (chosen_bus().isEmpty()) {
        simulate_user_activity(QDBusConnection::sessionBus());
    } else {
        simulate_user_activity(QDBusConnection(chosen_bus()));
    }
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

void use_bus(const QString& connection_name) {
    chosen_bus() = connection_name;
}

}  // namespace platform::keep_awake
