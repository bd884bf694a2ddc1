#include "platform/keep_awake.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace {

// A private session bus of our own, so the test needs no desktop.
class Private_Bus {
  public:
    Private_Bus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) return;
        process_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address")});
        if (!process_.waitForStarted(5000)) return;
        QElapsedTimer wait;
        wait.start();
        while (!process_.canReadLine() && wait.elapsed() < 5000) process_.waitForReadyRead(100);
        address_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~Private_Bus() {
        for (const QString& name : connections_) QDBusConnection::disconnectFromBus(name);
        process_.kill();
        process_.waitForFinished(5000);
    }
    Private_Bus(const Private_Bus&) = delete;
    Private_Bus& operator=(const Private_Bus&) = delete;

    bool running() const { return !address_.isEmpty(); }

    QDBusConnection connect(const QString& name) {
        connections_.push_back(name);
        return QDBusConnection::connectToBus(address_, name);
    }

  private:
    QProcess process_;
    QString address_;
    QStringList connections_;
};

// Stands in for the desktop's screen saver and counts what it is told.
class Screen_Saver final : public QDBusVirtualObject {
  public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        if (message.interface() == QLatin1String("org.freedesktop.ScreenSaver") &&
            message.member() == QLatin1String("SimulateUserActivity")) {
            ++activity;
        }
        return true;
    }
    int activity = 0;
};

TEST(Keep_Awake, TellsTheScreenSaverTheUserIsActive) {
    Private_Bus bus;
    if (!bus.running()) GTEST_SKIP() << "no dbus-daemon to run a private bus";

    QDBusConnection service = bus.connect(QStringLiteral("keep_awake_service"));
    ASSERT_TRUE(service.isConnected());
    Screen_Saver saver;
    ASSERT_TRUE(
        service.registerVirtualObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

    QDBusConnection program = bus.connect(QStringLiteral("keep_awake_program"));
    ASSERT_TRUE(platform::keep_awake::simulate_user_activity(program));
    ASSERT_TRUE(platform::keep_awake::simulate_user_activity(program));

    QElapsedTimer wait;
    wait.start();
    while (saver.activity < 2 && wait.elapsed() < 5000) QCoreApplication::processEvents();
    EXPECT_EQ(saver.activity, 2);
    service.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
}

TEST(Keep_Awake, NoScreenSaverOnTheBusIsNoFailure) {
    Private_Bus bus;
    if (!bus.running()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QDBusConnection program = bus.connect(QStringLiteral("keep_awake_alone"));
    EXPECT_TRUE(platform::keep_awake::simulate_user_activity(program));
}

TEST(Keep_Awake, NoBusDoesNothing) {
    const QDBusConnection none(QStringLiteral("keep_awake_no_such_connection"));
    EXPECT_FALSE(platform::keep_awake::simulate_user_activity(none));
}

}  // namespace
