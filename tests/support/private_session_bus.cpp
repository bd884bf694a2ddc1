/*
 * Runs a dbus-daemon as a child process and offers a screen saver service on it that counts
 * activity calls. The constructor reads the bus address from the daemon's output, and connect()
 * needs that address, so check running() first. A test then passes one connection to serve_on()
 * and lets wait_for_activity() turn the event loop until the calls arrive.
 */
#include "support/private_session_bus.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QStandardPaths>

namespace test_support {

Private_Session_Bus::Private_Session_Bus() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) return;
    // Without forking, the daemon stays the process that the destructor kills.
    process_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                            QStringLiteral("--print-address")});
    if (!process_.waitForStarted(5000)) return;
    QElapsedTimer wait;
    wait.start();
    while (!process_.canReadLine() && wait.elapsed() < 5000) process_.waitForReadyRead(100);
    // If no line came in time this stays empty, and running() is false.
    address_ = QString::fromUtf8(process_.readLine()).trimmed();
}

Private_Session_Bus::~Private_Session_Bus() {
    // Qt keeps named connections until they are disconnected by name.
    for (const QString& name : connections_) QDBusConnection::disconnectFromBus(name);
    process_.kill();
    process_.waitForFinished(5000);
}

QDBusConnection Private_Session_Bus::connect(const QString& name) {
    connections_.push_back(name);
    return QDBusConnection::connectToBus(address_, name);
}

bool Screen_Saver_Stand_In::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    if (message.interface() == QLatin1String("org.freedesktop.ScreenSaver") &&
        message.member() == QLatin1String("SimulateUserActivity")) {
        ++activity;
    }
    // Marks other messages as handled too, so Qt sends no error for them.
    return true;
}

bool Screen_Saver_Stand_In::serve_on(QDBusConnection& service) {
    // The object comes first, so it is in place once the name can be found.
    return service.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this) &&
           service.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

void wait_for_activity(const Screen_Saver_Stand_In& saver, int count) {
    QElapsedTimer wait;
    wait.start();
    while (saver.activity < count && wait.elapsed() < 5000) QCoreApplication::processEvents();
}

}  // namespace test_support
