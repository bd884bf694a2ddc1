// The viewer's members for development code: the camera counters, the goal-line switch
// that stays in the header document, the timer probe on the hidden label, and the empty
// probes, which change nothing.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "recording/obj_AVI.h"
#include "viewer/Viewer_Debug_Menu.h"
#include "viewer/menu_test_support.h"

namespace {

using Debug_Members_Test = menu_test::Menu_Test;

// The counters are read once before the setter runs. That first zero pair shows that the two 99s
// come from Set_Camera_Counters_High and were not there already.
TEST_F(Debug_Members_Test, CameraCountersGoTo99) {
    Frm_kanot_2& form = show();
    EXPECT_EQ(Viewer_Debug_Menu::Camera_Counters(form), (std::array<int16_t, 2>{0, 0}));
    Viewer_Debug_Menu::Set_Camera_Counters_High(form);
    EXPECT_EQ(Viewer_Debug_Menu::Camera_Counters(form), (std::array<int16_t, 2>{99, 99}));
}

TEST_F(Debug_Members_Test, GoallineOnStaysInTheHeaderDocument) {
    // The recording starts with the goal line switched off, so the true value found later can only
    // come from the command.
    const std::string path =
        write_heat("Heat5_b.ve2", [](Cls_XML_header& h) { h.Show_goalline(false); });
    open(path);
    // The bytes are taken after opening, so anything the opening itself might write is not charged
    // to the command.
    const std::string before = test_support::read_file(path);
    Viewer_Debug_Menu::Show_Goalline_On();
    EXPECT_TRUE(Module_recording::obj_AVI().Show_goalline());
    EXPECT_EQ(test_support::read_file(path), before);
}

TEST_F(Debug_Members_Test, WaitTimerShowsTheMillisecondsSinceItsLastRun) {
    // With the fake clock at 1000 the first run has no earlier one to measure from and shows the
    // full 1000.
    platform::clock::use_fake(1000, {});
    Frm_kanot_2& form = show();
    Viewer_Debug_Menu::wait_timer_Timer(form);
    EXPECT_EQ(form.Lbl_DVevents->text(), "1000");
    // The clock now stands at 1250, and 1250 - 1000 = 250. A probe that did not remember its last
    // run would show 1250.
    platform::clock::advance(250);
    Viewer_Debug_Menu::wait_timer_Timer(form);
    EXPECT_EQ(form.Lbl_DVevents->text(), "250");
}

TEST_F(Debug_Members_Test, EmptyProbesChangeNothing) {
    Frm_kanot_2& form = show();
    const QString title = form.windowTitle();
    Viewer_Debug_Menu::Completion_Noop();
    Viewer_Debug_Menu::item_test_box_Click();
    EXPECT_EQ(form.windowTitle(), title);
    // A probe could also show itself by an error report or a prompt, so both records must be empty
    // as well as the title unchanged.
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(prompts->shown().empty());
}

}  // namespace
