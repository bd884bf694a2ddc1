/*
 * Checks the helpers that measure and restyle windows, using real Qt widgets. Sizes are compared
 * with what Qt itself reports for the same widget. The flag tests look at two things after a call:
 * the window flag and whether the window is still shown or hidden as before. The taskbar tests
 * work in pairs, because a hiding call remembers its window and a later showing call, given no
 * window, restores it.
 */
#include "core/Non_dependant_windows.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "core/Module_vek_Globals.h"
#include "core/modCloseBtn.h"
#include "support/temp_home.h"

namespace {

using Windows_Test = test_support::Temp_Home_Test;

TEST_F(Windows_Test, EdgesOfWindowsInTwipsAndOfControlsInPixels) {
    QWidget window;
    window.setGeometry(40, 30, 300, 200);
    QPushButton button(&window);
    button.setGeometry(10, 20, 80, 25);
    const QRect frame = window.frameGeometry();
    // A top-level window is measured with its frame, at 15 twips to the pixel. The sum x + width
    // is used because QRect::right() lies one pixel short of it.
    EXPECT_EQ(Non_dependant::Right_Edge(window), (frame.x() + frame.width()) * 15.0f);
    EXPECT_EQ(Non_dependant::Bottom_Edge(window), (frame.y() + frame.height()) * 15.0f);
    // A child is measured in its parent's pixels: 10 + 80 = 90 across and 20 + 25 = 45 down.
    EXPECT_EQ(Non_dependant::Right_Edge(button), 90.0f);
    EXPECT_EQ(Non_dependant::Bottom_Edge(button), 45.0f);
}

TEST_F(Windows_Test, CaptionAndMenuHeightsAreScreenPixels) {
    EXPECT_GT(Non_dependant::Caption_Height(), 0);
    EXPECT_GT(Non_dependant::Menu_Height(), 0);
    EXPECT_LT(Non_dependant::Menu_Height(), 100);
}

TEST_F(Windows_Test, TopMostWindowStaysShown) {
    QWidget window;
    window.show();
    // Qt hides a widget when its window flags change, so a window that was visible has to be shown
    // again, while the hidden one below must stay hidden.
    Non_dependant::Set_TopMost(window);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());

    QWidget hidden;
    Non_dependant::Set_TopMost(hidden);
    EXPECT_TRUE(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(hidden.isVisible());
}

TEST_F(Windows_Test, CloseCommandRemovedAndGivenBack) {
    QWidget window;
    window.show();
    Non_dependant::Remove_Close_Menu(window);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window.isVisible());

    QWidget other;
    modCloseBtn::Remove_Close_Button(other, 0);
    EXPECT_FALSE(other.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The second argument chooses the direction: 0 takes the close button away, 1 gives it back.
    modCloseBtn::Remove_Close_Button(other, 1);
    EXPECT_TRUE(other.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(Windows_Test, TaskbarHiddenIsTheWindowsFullScreenAndTheFlagStays) {
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Non_dependant::Show_Taskbar(0, &window);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_TRUE(Module_vek_Globals::b_Taskbar_Hidden);

    Non_dependant::Show_Taskbar(-1);
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(Module_vek_Globals::b_Taskbar_Hidden);  // showing does not clear it
}

TEST_F(Windows_Test, TaskbarGivesAMaximisedWindowItsStateBack) {
    QWidget window;
    window.showMaximized();
    Non_dependant::Show_Taskbar(0, &window);
    Non_dependant::Show_Taskbar(0, &window);  // twice: the state before the first counts
    // Had the second hiding call stored the state anew, it would have stored full screen, and this
    // call would bring back full screen in place of maximised.
    Non_dependant::Show_Taskbar(1);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_FALSE(window.isFullScreen());
}

TEST_F(Windows_Test, TaskbarShownAfterItsWindowIsGone) {
    auto window = std::make_unique<QWidget>();
    Non_dependant::Show_Taskbar(0, window.get());
    EXPECT_FALSE(window->isVisible());  // hiding the taskbar shows nothing
    // The window remembered by the hiding call is destroyed here, so the showing call has to
    // notice that it is gone before using it.
    window.reset();
    Non_dependant::Show_Taskbar(-1);
    EXPECT_TRUE(Module_vek_Globals::b_Taskbar_Hidden);
}

}  // namespace
