#include "platform/keep_awake.h"

#include <gtest/gtest.h>

#include <QDBusConnection>

#include "support/private_session_bus.h"

namespace {

using test_support::Private_Session_Bus;
using test_support::Screen_Saver_Stand_In;

TEST(Keep_Awake, TellsTheScreenSaverTheUserIsActive) {
    Private_Session_Bus bus;
    if (!bus.running()) GTEST_SKIP() << "no dbus-daemon to run a private bus";

    QDBusConnection service = bus.connect(QStringLiteral("keep_awake_service"));
    ASSERT_TRUE(service.isConnected());
    Screen_Saver_Stand_In saver;
    ASSERT_TRUE(saver.serve_on(service));

    QDBusConnection program = bus.connect(QStringLiteral("keep_awake_program"));
    ASSERT_TRUE(platform::keep_awake::simulate_user_activity(program));
    ASSERT_TRUE(platform::keep_awake::simulate_user_activity(program));

    // A true result does not mean the call has been handled yet, so the count is read after a
    // wait.
    test_support::wait_for_activity(saver, 2);
    EXPECT_EQ(saver.activity, 2);
    service.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
}

TEST(Keep_Awake, ChosenBusTakesThePlaceOfTheSessionBus) {
    Private_Session_Bus bus;
    if (!bus.running()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QDBusConnection service = bus.connect(QStringLiteral("keep_awake_chosen_service"));
    Screen_Saver_Stand_In saver;
    ASSERT_TRUE(saver.serve_on(service));
    // The returned connection is not kept: use_bus finds it by its name.
    bus.connect(QStringLiteral("keep_awake_chosen"));

    platform::keep_awake::use_bus(QStringLiteral("keep_awake_chosen"));
    platform::keep_awake::simulate_user_activity();
    // The choice outlasts the call, so it is undone for the tests that follow.
    platform::keep_awake::use_bus({});

    test_support::wait_for_activity(saver, 1);
    EXPECT_EQ(saver.activity, 1);
    service.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
}

TEST(Keep_Awake, NoScreenSaverOnTheBusIsNoFailure) {
    Private_Session_Bus bus;
    if (!bus.running()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
    QDBusConnection program = bus.connect(QStringLiteral("keep_awake_alone"));
    // True means the message was sent, not that somebody received it.
    EXPECT_TRUE(platform::keep_awake::simulate_user_activity(program));
}

TEST(Keep_Awake, NoBusDoesNothing) {
    const QDBusConnection none(QStringLiteral("keep_awake_no_such_connection"));
    EXPECT_FALSE(platform::keep_awake::simulate_user_activity(none));
}

}  // namespace
