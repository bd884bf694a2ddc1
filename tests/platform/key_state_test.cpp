#include "platform/key_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QWidget>

namespace {
namespace ks = platform::key_state;

constexpr int vk_shift = 0x10;

class Key_State_Test : public ::testing::Test {
  protected:
    void SetUp() override {
        ks::install();
        ks::clear();
        window.resize(200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { ks::clear(); }

    QWidget window;
};

TEST(Key_State_Codes, KeysGetTheirWindowsCodes) {
    struct Case {
        int qt_key;
        uint32_t scan_code;
        int vk;
    };
    const Case cases[] = {
        {Qt::Key_F, 0, 'F'},          {Qt::Key_A, 0, 'A'},
        {Qt::Key_7, 0, '7'},          {Qt::Key_Exclam, 0, '1'},  // Shift+1 on the US layout
        {Qt::Key_ParenRight, 0, '0'},                            // Shift+0
        {Qt::Key_Asterisk, 0, '8'},                              // Shift+8
        {Qt::Key_section, 12, '3'},  // Shift+3 on a German keyboard: the key says 3
        {Qt::Key_Eacute, 11, '2'},   // the unshifted 2 key of a French keyboard
        {Qt::Key_0, 19, '0'},         {Qt::Key_Shift, 0, 0x10},
        {Qt::Key_Control, 0, 0x11},   {Qt::Key_Alt, 0, 0x12},
        {Qt::Key_Escape, 0, 0x1B},    {Qt::Key_Space, 0, 0x20},
        {Qt::Key_Left, 0, 0x25},      {Qt::Key_F1, 0, 0x70},
        {Qt::Key_F12, 0, 0x7B},       {Qt::Key_Return, 0, 0x0D},
        {Qt::Key_Comma, 0, 0xBC},     {Qt::Key_Eacute, 0, 0},  // no code without the key's place
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ks::virtual_key_of(c.qt_key, c.scan_code), c.vk)
            << "Qt key 0x" << std::hex << c.qt_key << " scan " << std::dec << c.scan_code;
    }
}

TEST_F(Key_State_Test, PressAndReleaseOfKeysAndButtons) {
    EXPECT_FALSE(ks::is_down('F'));
    QTest::keyPress(&window, Qt::Key_F);
    EXPECT_TRUE(ks::is_down('F'));
    QTest::mousePress(&window, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(ks::is_down(2));
    EXPECT_FALSE(ks::is_down(1));
    QTest::mouseRelease(&window, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(ks::is_down(2));
    EXPECT_TRUE(ks::is_down('F'));
    QTest::keyRelease(&window, Qt::Key_F);
    EXPECT_FALSE(ks::is_down('F'));
}

TEST_F(Key_State_Test, ShiftedDigitCountsAsItsDigitUntilItsKeyIsReleased) {
    // The press comes with Shift (the key says "!"); Shift is let go first, so the
    // release says "1".
    QTest::keyPress(&window, Qt::Key_Exclam, Qt::ShiftModifier);
    EXPECT_TRUE(ks::is_down('1'));
    EXPECT_TRUE(ks::is_down(vk_shift));
    QTest::keyRelease(&window, Qt::Key_Shift);
    EXPECT_FALSE(ks::is_down(vk_shift));
    EXPECT_TRUE(ks::is_down('1'));
    QTest::keyRelease(&window, Qt::Key_1);
    EXPECT_FALSE(ks::is_down('1'));
}

TEST_F(Key_State_Test, KeypadDigitsHaveTheirOwnCodes) {
    QTest::keyPress(&window, Qt::Key_3, Qt::KeypadModifier);
    EXPECT_TRUE(ks::is_down(0x63));
    EXPECT_FALSE(ks::is_down('3'));
    QTest::keyRelease(&window, Qt::Key_3, Qt::KeypadModifier);
    EXPECT_FALSE(ks::is_down(0x63));
}

TEST_F(Key_State_Test, AutoRepeatKeepsTheKeyHeld) {
    QTest::keyPress(&window, Qt::Key_F);
    QKeyEvent repeated_release(QEvent::KeyRelease, Qt::Key_F, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&window, &repeated_release);
    EXPECT_TRUE(ks::is_down('F'));
}

TEST_F(Key_State_Test, ModifiersOfAnEventAreTheTruth) {
    // Ctrl went down while another program had the focus: the click still shows it.
    QTest::mousePress(&window, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
    EXPECT_TRUE(ks::is_down(0x11));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(ks::is_down(0x11));
}

TEST_F(Key_State_Test, LosingTheFocusLetsGoOfEverything) {
    QTest::keyPress(&window, Qt::Key_F);
    QTest::keyPress(&window, Qt::Key_Control);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(5, 5));
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QApplication::sendEvent(qApp, &inactive);
    EXPECT_FALSE(ks::is_down('F'));
    EXPECT_FALSE(ks::is_down(0x11));
    EXPECT_FALSE(ks::is_down(1));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(5, 5));
    // Its release, which went to another program, never comes: nothing stays stuck.
    QTest::keyPress(&window, Qt::Key_G);
    EXPECT_TRUE(ks::is_down('G'));
    EXPECT_FALSE(ks::is_down('F'));
    QTest::keyRelease(&window, Qt::Key_G);
}

TEST_F(Key_State_Test, AModalBoxOrMenuOpeningOrClosingLetsGoOfWhatTheWindowsItBlocksHeld) {
    // Esc goes down in the window and a box opens: the window's release is lost (a window a
    // modal box blocks gets no key events), so the key must not stay held.
    QTest::keyPress(&window, Qt::Key_Escape);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(5, 5));
    QDialog box(&window);
    box.setModal(true);
    box.show();
    EXPECT_FALSE(ks::is_down(0x1B));
    EXPECT_FALSE(ks::is_down(1));
    // Keys pressed in the box count while it is open; Esc answers it at its press, and the
    // box going lets go of them all.
    QTest::keyPress(&box, Qt::Key_F);
    EXPECT_TRUE(ks::is_down('F'));
    QTest::keyPress(&box, Qt::Key_Escape);
    ASSERT_FALSE(box.isVisible());
    EXPECT_FALSE(ks::is_down(0x1B));
    EXPECT_FALSE(ks::is_down('F'));
    // Its release reaches the window later and changes nothing; a new press counts.
    QTest::keyRelease(&window, Qt::Key_Escape);
    QTest::keyPress(&window, Qt::Key_Escape);
    EXPECT_TRUE(ks::is_down(0x1B));
    QTest::keyRelease(&window, Qt::Key_Escape);
    // Esc that closes a menu is the menu's key, not the window's.
    QMenu menu(&window);
    menu.addAction("Exit");
    menu.popup(window.mapToGlobal(QPoint(5, 5)));
    QTest::keyPress(&menu, Qt::Key_Escape);
    ASSERT_FALSE(menu.isVisible());
    EXPECT_FALSE(ks::is_down(0x1B));
    QTest::keyRelease(&window, Qt::Key_Escape);
    // A window that is not modal opening changes nothing.
    QTest::keyPress(&window, Qt::Key_F);
    QWidget other;
    other.show();
    EXPECT_TRUE(ks::is_down('F'));
    QTest::keyRelease(&window, Qt::Key_F);
}

TEST(Key_State_Codes, OutOfRangeCodesAreNeverDown) {
    EXPECT_FALSE(ks::is_down(0));
    EXPECT_FALSE(ks::is_down(-1));
    EXPECT_FALSE(ks::is_down(256));
}

}  // namespace
