/*
 * Checks that SetFormFullScreen works as a toggle on a real Qt window and accepts null, and that
 * UpdateFileCopyStatus lets queued events run during a copy. The window cases compare flags,
 * visibility and geometry with the primary screen after each call.
 */
#include "core/Module_canoe_fullscreen.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "core/Module_canoe_file_copy.h"
#include "support/temp_home.h"

namespace {

using Full_Screen_Test = test_support::Temp_Home_Test;

TEST_F(Full_Screen_Test, TwoCallsTakeTheTitleBarAwayAndGiveItBack) {
    QWidget window;
    window.setGeometry(50, 60, 320, 240);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    EXPECT_EQ(Module_canoe::SetFormFullScreen(&window), 0);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Changing window flags hides a Qt widget, so it has to be shown again afterwards.
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.frameGeometry().topLeft(), screen.topLeft());
    EXPECT_EQ(window.size(), screen.size());

    EXPECT_EQ(Module_canoe::SetFormFullScreen(&window), 0);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.isVisible());
    // The second call gives the title bar back but not the old place: the window stays at the
    // screen corner, not at 50,60.
    EXPECT_EQ(window.frameGeometry().topLeft(), screen.topLeft());
}

TEST_F(Full_Screen_Test, NoWindowDoesNothing) {
    EXPECT_EQ(Module_canoe::SetFormFullScreen(nullptr), 0);
}

TEST_F(Full_Screen_Test, FileCopyProgressRunsPendingEventsAndGoesOn) {
    int events_run = 0;
    QTimer::singleShot(0, qApp, [&] { ++events_run; });
    // The sizes exceed 32 bits, so they must be passed as wide integers. A result of 0 lets the
    // copy continue.
    EXPECT_EQ(Module_canoe::UpdateFileCopyStatus(1'000'000'000'000, 500'000, 1'000'000'000'000,
                                                 500'000, 1, 0, 0, 0, 0),
              0);
    EXPECT_EQ(events_run, 1);
}

}  // namespace
