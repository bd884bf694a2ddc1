// The program's windows on a 1366 x 768 X server, each built through the program's own
// installation: the start-up window, the capture window on the test-pattern camera, the
// viewer with a heat whose goal line and lane marks are drawn, the result window beside
// it, the marathon and set-time windows, and the live set-up window with the camera's
// picture. Each maps, shows a picture, lies on the screen and has every control within
// reach (screen_check.h).
#include <gtest/gtest.h>

#include "app/viewer_program_test_support.h"
#include "capture_window_support.h"
#include "core/Form_Kestrova_Full_Startup.h"
#include "core/Window_Registry.h"
#include "live_setup_test_support.h"
#include "marathon/Form_Kestrova_marathon.h"
#include "marathon/Frm_Kestrova_Marathon_settime.h"
#include "marathon/marathon_test_support.h"
#include "platform/prompts.h"
#include "results/Frm_results.h"
#include "screens/screen_check.h"
#include "viewer/Picture_Box.h"

namespace {

using screen_check::check_window;
using screen_check::colour_at;

constexpr uint32_t Goal_Line_White = 0xFFFFFF;
constexpr uint32_t Empty_Mark_Fill = 0xC8C8C8;

class Viewer_Screens : public viewer_program_test::Viewer_Program_Test {
  protected:
    // A turned heat (the tallest layout) with its goal line and two lane marks, all shown.
    std::string heat() const { return write_marked_heat(true, false); }
};

TEST_F(Viewer_Screens, Start_up_window) {
    check_window(Window_Registry::Show<Form_Kestrova_Full_Startup>(), "start-up");
}

TEST_F(Viewer_Screens, Viewer_with_a_heat_and_its_overlay_and_the_result_window_beside_it) {
    Frm_kanot_2& viewer = open(heat());
    const QImage shot = check_window(viewer, "viewer");
    // The goal line (two pixels wide) and a lane mark as the X server shows them.
    for (int x : {150, 300, 450}) {
        const uint32_t on = colour_at(shot, viewer, *viewer.Picture_large, {x, 300});
        const uint32_t above = colour_at(shot, viewer, *viewer.Picture_large, {x, 299});
        EXPECT_TRUE(on == Goal_Line_White || above == Goal_Line_White) << "goal line at x " << x;
    }
    EXPECT_EQ(colour_at(shot, viewer, *viewer.Picture_large, {193, 145}), Empty_Mark_Fill);

    auto* results = Window_Registry::Find<Frm_results>();
    ASSERT_NE(results, nullptr) << "the viewer shows the result window beside it";
    check_window(*results, "results");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Viewer_Screens, Marathon_and_set_time_windows) {
    std::string start_list = marathon_test::new_file_bytes("Vltava 42");
    start_list = marathon_test::with_field(start_list, 1, "heat_num", "17");
    start_list = marathon_test::with_field(start_list, 1, "heat_name", "C2 Mixed");
    start_list = marathon_test::with_field(start_list, 1, "heat_start", "10:00:00");
    test_support::write_file(home() / "Kestrova_Data" / "marathon.xml", start_list);
    Frm_kanot_2& viewer = open(heat());
    prompts->answer_message(platform::prompts::Answer::OK);  // "Created a new Marathon result file"
    viewer.item_Marathon->trigger();
    auto* marathon = Window_Registry::Find<Form_Kestrova_marathon>();
    auto* settime = Window_Registry::Find<Frm_Kestrova_Marathon_settime>();
    ASSERT_NE(marathon, nullptr);
    ASSERT_NE(settime, nullptr);
    check_window(*marathon, "marathon");
    check_window(*settime, "marathon-set-time");
    EXPECT_TRUE(reports.empty());
}

class Capture_Screens : public capture_window_test::Capture_Window_Test {};

TEST_F(Capture_Screens, Capture_window_on_the_test_pattern_camera) {
    Form_capture_multi_file& window = open_window();
    deliver(4);
    check_window(window, "capture");
}

class Live_Setup_Screens : public live_setup_test::Live_Setup_Test {};

TEST_F(Live_Setup_Screens, Live_set_up_window_with_the_cameras_picture) {
    Frm_fullscreen& form = show();
    const auto capture = camera(form);
    deliver(4);
    check_window(form, "live-setup");
    capture->Stop_Capture();
}

}  // namespace
