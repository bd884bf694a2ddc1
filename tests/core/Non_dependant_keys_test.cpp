/*
 * Checks which keys and mouse buttons count as held while a click is being handled. QTest sends
 * the events to a small probe widget, whose press handler asks the key state and stores the
 * answers for the test to read. The key state is shared by the whole process, so the fixture
 * clears it before and after each test.
 */
#include "core/Non_dependant_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "platform/key_state.h"
#include "support/temp_home.h"

namespace {

// Asks the key state from inside its click, as the viewer's lane click does.
class Click_Probe : public QWidget {
  public:
    bool f_held = false;
    bool ctrl_held = false;
    bool alt_held = false;
    // Starts at -1 because 0 is a real answer, meaning nothing held; -1 shows that no click
    // arrived.
    int16_t first_key = -1;

  protected:
    // The questions must be asked here: QTest::mouseClick also sends the release, so after it
    // returns the button is no longer held.
    void mousePressEvent(QMouseEvent*) override {
        f_held = Non_dependant::Key_Down('F');
        ctrl_held = Non_dependant::Ctrl_Down();
        alt_held = Non_dependant::Alt_Down();
        first_key = Non_dependant::First_Key_Down();
    }
};

class Keys_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        // Installed before any event is sent, so that presses and releases are recorded from the
        // first one on.
        platform::key_state::install();
        platform::key_state::clear();
        probe.resize(300, 200);
        probe.show();
        // Waits until the window is on screen, so the clicks go to a widget that is really shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&probe));
    }
    void TearDown() override {
        platform::key_state::clear();
        Temp_Home_Test::TearDown();
    }
    Click_Probe probe;
};

TEST_F(Keys_Test, FHeldWhileClicking) {
    // Only the press is sent, so F stays held through the click until the release below.
    QTest::keyPress(&probe, Qt::Key_F);
    QTest::mouseClick(&probe, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(probe.f_held);
    EXPECT_EQ(probe.first_key, 1);  // the left button is the lowest code held
    QTest::keyRelease(&probe, Qt::Key_F);

    QTest::mouseClick(&probe, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(probe.f_held);
}

TEST_F(Keys_Test, CtrlAndAltClicks) {
    QTest::mouseClick(&probe, Qt::LeftButton, Qt::ControlModifier, QPoint(50, 50));
    EXPECT_TRUE(probe.ctrl_held);
    EXPECT_FALSE(probe.alt_held);
    QTest::mouseClick(&probe, Qt::LeftButton, Qt::AltModifier, QPoint(50, 50));
    EXPECT_FALSE(probe.ctrl_held);
    EXPECT_TRUE(probe.alt_held);
}

TEST_F(Keys_Test, FirstKeyDownWithOnlyTheRightButtonIsTwo) {
    QTest::mouseClick(&probe, Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(probe.first_key, 2);
    // The click has ended with its release, so no code is held any more.
    EXPECT_EQ(Non_dependant::First_Key_Down(), 0);
}

TEST_F(Keys_Test, DigitsWithShiftAndFocusLoss) {
    // With Shift the event carries the "@" character instead of the digit, yet the key has to be
    // recorded as "2".
    QTest::keyPress(&probe, Qt::Key_At, Qt::ShiftModifier);  // Shift+2
    EXPECT_TRUE(Non_dependant::Key_Down('2'));
    EXPECT_EQ(Non_dependant::First_Key_Down(), 0x10);  // Shift comes before "2"

    // Once another window has the focus, key releases no longer reach this program. Dropping the
    // held keys at this point keeps them from seeming stuck.
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &inactive);
    EXPECT_FALSE(Non_dependant::Key_Down('2'));
    EXPECT_EQ(Non_dependant::First_Key_Down(), 0);
}

TEST_F(Keys_Test, PressShiftNeverFails) {
    // With or without a desktop session bus it returns at once.
    Non_dependant::Press_Shift();
    // 0x10 is the code for Shift; the simulated press must not leave it recorded as held.
    EXPECT_FALSE(Non_dependant::Key_Down(0x10));
}

}  // namespace
