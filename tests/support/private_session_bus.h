#pragma once
// A private D-Bus session bus of the test's own (a dbus-daemon child process), so tests
// that talk to desktop services need no desktop, and a stand-in for the desktop's screen
// saver that counts the activity it is told of.
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace test_support {

class Private_Session_Bus {
  public:
    // Starts the daemon; running() tells whether it came up (no dbus-daemon: false).
    Private_Session_Bus();
    ~Private_Session_Bus();
    Private_Session_Bus(const Private_Session_Bus&) = delete;
    Private_Session_Bus& operator=(const Private_Session_Bus&) = delete;

    bool running() const { return !address_.isEmpty(); }

    // A new connection to the bus under that connection name.
    QDBusConnection connect(const QString& name);

  private:
    QProcess process_;
    QString address_;
    QStringList connections_;
};

// Answers org.freedesktop.ScreenSaver at /org/freedesktop/ScreenSaver.
class Screen_Saver_Stand_In final : public QDBusVirtualObject {
  public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override;

    // Registers the object and the service name on the connection; false when refused.
    bool serve_on(QDBusConnection& service);

    int activity = 0;  // SimulateUserActivity calls received
};

// Runs pending events until the stand-in has received `count` calls or 5 s have passed.
void wait_for_activity(const Screen_Saver_Stand_In& saver, int count);

}  // namespace test_support
