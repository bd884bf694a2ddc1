// The marathon window's place over a new load: where its frame stood when it was closed with
// its close box, and the program's exit unloaded it, it stands again.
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

}  // namespace
