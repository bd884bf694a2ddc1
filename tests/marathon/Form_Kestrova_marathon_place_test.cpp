// The marathon window's place over a new load: where its frame stood when it was closed with
// its close box it stands again, and a place stored off this screen brings it back wholly on
// the screen.
#include <gtest/gtest.h>

#include <QTest>

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Screen_Fit.h"
#include "core/Window_Registry.h"
#include "marathon_window_test_support.h"
#include "support/window_manager_close.h"

namespace {

using marathon_window_test::Marathon_Window_Test;

std::string stored_place() {
    return Non_dependant::Read_Ini_Value("windowpos", "Form_Kestrova_marathon",
                                         Module_vek_Globals::g_Ini_Path, "<none>");
}

class Marathon_Place_Test : public Marathon_Window_Test {
  protected:
    // The window loaded anew (as at the program's next start) and shown.
    Form_Kestrova_marathon& shown_anew() {
        Window_Registry::Discard_All();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Form_Kestrova_marathon& w = marathon();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
};

TEST_F(Marathon_Place_Test, ClosedWithItsCloseBoxItStandsThereAgainAtTheNextLoad) {
    write_marathon_file(marathon_path());
    Form_Kestrova_marathon& w = shown_anew();
    Screen_Fit::Move_Frame_To(w, {300, 200});
    ASSERT_EQ(Screen_Fit::Frame_Of(w).topLeft(), QPoint(300, 200));

    test_support::Close_From_Window_Manager(w);
    ASSERT_FALSE(w.isVisible());
    EXPECT_EQ(stored_place(), "4500,3000,0,0");
    // The program's exit unloads the hidden window, which stores its place again.
    Module_vek_Globals::b_Exiting = true;
    Window_Registry::Unload(Form_Kestrova_marathon::Form_Name);
    Module_vek_Globals::b_Exiting = false;
    EXPECT_EQ(stored_place(), "4500,3000,0,0");

    EXPECT_EQ(Screen_Fit::Frame_Of(shown_anew()).topLeft(), QPoint(300, 200));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Marathon_Place_Test, APlaceStoredOffThisScreenBringsItBackWhollyOnTheScreen) {
    write_marathon_file(marathon_path());
    const QRect free = Screen_Fit::Free_Area(marathon());
    struct Case {
        const char* what;
        QPoint corner;
    };
    const Case cases[] = {
        {"near the right and bottom edges", free.bottomRight() - QPoint(100, 80)},
        {"below the screen", {200, free.bottom() + 1}},
        {"left of and above the screen", {-9, -9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Non_dependant::Write_Ini_Value(
            "windowpos", "Form_Kestrova_marathon",
            std::to_string(c.corner.x() * 15) + "," + std::to_string(c.corner.y() * 15) + ",0,0",
            Module_vek_Globals::g_Ini_Path);
        const QRect frame = Screen_Fit::Frame_Of(shown_anew());
        EXPECT_TRUE(free.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
    EXPECT_TRUE(reports.empty());
}

}  // namespace
