// A window's place is stored and restored by its frame's corner, and a restored frame lies
// wholly on the screen's free area.
#include "core/Window_Position.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Screen_Fit.h"
#include "support/temp_home.h"

namespace {

class Window_Position_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        Module_vek_Globals::g_Ini_Path = (home() / "Kestrova.ini").string();
        // The keeper notes each shown window's frame, as in the program.
        Screen_Fit::Keep_Windows_On_Screen();
        window.setObjectName("Form_Kestrova_marathon");
    }

    static std::string stored() {
        return Non_dependant::Read_Ini_Value("windowpos", "Form_Kestrova_marathon",
                                             Module_vek_Globals::g_Ini_Path, "");
    }

    static void store(const std::string& value) {
        Non_dependant::Write_Ini_Value("windowpos", "Form_Kestrova_marathon", value,
                                       Module_vek_Globals::g_Ini_Path);
    }

    // Shows the window and waits until it is on the screen.
    static void show(QWidget& shown) {
        shown.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    }

    QWidget window;
};

TEST_F(Window_Position_Test, StoredPlaceComesBackAtTheNextLoad) {
    window.resize(300, 200);
    show(window);
    Screen_Fit::Move_Frame_To(window, {120, 70});
    Window_Position::Store(window);
    EXPECT_EQ(stored(), "1800,1050,0,0");

    QWidget next;
    next.setObjectName("Form_Kestrova_marathon");
    next.resize(300, 200);
    Window_Position::Restore(next);
    show(next);
    EXPECT_EQ(Screen_Fit::Frame_Of(next).topLeft(), QPoint(120, 70));
}

TEST_F(Window_Position_Test, NothingStoredPutsTheWindowAtTheCorner) {
    window.resize(300, 200);
    window.move(300, 200);
    Window_Position::Restore(window);
    show(window);
    EXPECT_EQ(Screen_Fit::Frame_Of(window).topLeft(), Screen_Fit::Free_Area(window).topLeft());
}

// A stored place that would put the window's frame partly or wholly off the screen, or a
// window larger than the screen: the frame comes back wholly on the screen's free area.
TEST_F(Window_Position_Test, ARestoredFrameLiesOnTheScreen) {
    const QRect free = Screen_Fit::Free_Area(window);
    ASSERT_FALSE(free.isEmpty());
    struct Case {
        const char* what;
        QPoint stored;  // pixels from the free area's far corner when `from_far`
        bool from_far;
        QSize inner;
    };
    const Case cases[] = {
        {"near the right and bottom edges", {-100, -80}, true, {445, 300}},
        {"off the screen to the right and below", {200, 150}, true, {445, 300}},
        {"left of and above the screen", {-9, -9}, false, {445, 300}},
        {"larger than the screen", {40, 30}, false, free.size() + QSize(200, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint corner = c.from_far ? free.bottomRight() + c.stored : c.stored;
        store(std::to_string(corner.x() * 15) + "," + std::to_string(corner.y() * 15) + ",0,0");
        QWidget restored;
        restored.setObjectName("Form_Kestrova_marathon");
        restored.resize(c.inner);
        Window_Position::Restore(restored);
        show(restored);
        const QRect frame = Screen_Fit::Frame_Of(restored);
        EXPECT_TRUE(free.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " "
                                          << frame.width() << "x" << frame.height();
    }
}

TEST_F(Window_Position_Test, ARestoredFrameMovesNoFurtherInThanItMust) {
    const QRect free(0, 24, 1366, 744);
    struct Case {
        const char* what;
        QRect stored;
        QRect restored;
    };
    const Case cases[] = {
        {"on the area", {100, 50, 445, 300}, {100, 50, 445, 300}},
        {"over the right and bottom edges", {1200, 700, 445, 300}, {921, 468, 445, 300}},
        {"above the area, in a panel", {500, 0, 445, 300}, {500, 24, 445, 300}},
        {"left of the screen", {-10, 100, 445, 300}, {0, 100, 445, 300}},
        {"taller than the area", {900, 20, 445, 768}, {900, 24, 445, 744}},
        {"larger than the area", {300, 200, 1500, 900}, {0, 24, 1366, 744}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Window_Position::Restored_Frame(free, c.stored), c.restored) << c.what;
    }
}

}  // namespace
