// The set-up made on the live picture is the one the viewer shows: lane marks and goal-line
// ends dragged on the live picture of the test-pattern camera, upright and lying, saved
// with "Save options", read back by the viewer's loaders and laid over a recorded heat at
// the same picture positions.
#include <QTest>

#include "capture/Frm_fullscreen.h"
#include "capture/Live_Picture_Box.h"
#include "core/Module_vek_Globals.h"
#include "core/Window_Registry.h"
#include "live_setup_test_support.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Module_canoe_goalline.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_lanes.h"
#include "viewer/Module_canoe_overlay.h"

namespace {

using live_setup_test::colour_centre;
using live_setup_test::Goal_White;
using live_setup_test::Grab_Blue;
using live_setup_test::Live_Setup_Test;
using live_setup_test::Mark_Fill;
using platform::prompts::Answer;
namespace M = Module_canoe;

struct Set_Up {
    bool rotated;
    QPoint first_end_from, first_end_to;
    QPoint second_end_from, second_end_to;
    QPoint mark_3_to, mark_5_to;
};

void PrintTo(const Set_Up& s, std::ostream* out) {
    *out << (s.rotated ? "upright" : "lying");
}

// The fill of a lane mark is centred on the mark, give or take the number drawn over it.
void expect_mark_at(const QImage& picture, QPoint place, const char* what) {
    const auto centre = colour_centre(picture, Mark_Fill, place.x(), place.y(), 14);
    ASSERT_TRUE(centre.has_value()) << what;
    EXPECT_NEAR(centre->x(), place.x(), 2.0) << what;
    EXPECT_NEAR(centre->y(), place.y(), 2.0) << what;
}

void expect_no_mark_at(const QImage& picture, QPoint place, const char* what) {
    EXPECT_FALSE(colour_centre(picture, Mark_Fill, place.x(), place.y(), 6).has_value()) << what;
}

// The goal line runs through both ends and the point halfway.
void expect_goal_line(const QImage& picture, QPoint first, QPoint second, const char* what) {
    const QPoint middle = (first + second) / 2;
    for (const QPoint p : {first, middle, second}) {
        EXPECT_TRUE(colour_centre(picture, Goal_White, p.x(), p.y(), 2).has_value())
            << what << " at " << p.x() << ", " << p.y();
    }
}

class Frm_fullscreen_Viewer_Test : public Live_Setup_Test,
                                   public testing::WithParamInterface<Set_Up> {};

TEST_P(Frm_fullscreen_Viewer_Test, DraggedMarksAndEndsAreWhereTheViewerShowsThemOverARecordedHeat) {
    const Set_Up& s = GetParam();
    settings(std::string("[Canoe]\nRotate=") + (s.rotated ? "True" : "False") + "\n");

    // ---- The live set-up, on the camera's picture: five lanes, marks and goal line
    // reset, then dragged ----
    Frm_fullscreen& live = show();
    auto camera = this->camera(live);
    for (int i = 0; i < 3; ++i) QTest::mouseClick(live.UpDown_Lanes->Up, Qt::LeftButton);
    ASSERT_EQ(M::g_Lane_Num, 5);
    prompts->answer_message(Answer::OK);
    live.item_reset_positions->trigger();
    prompts->answer_message(Answer::OK);
    live.item_reset_goal_line->trigger();
    deliver(2);
    ASSERT_EQ(QPoint(M::g_Goal_X1, M::g_Goal_Y1), s.first_end_from);
    ASSERT_EQ(QPoint(M::g_Goal_X2, M::g_Goal_Y2), s.second_end_from);

    drag(live, Qt::LeftButton, {70, 70}, s.mark_3_to);
    drag(live, Qt::LeftButton, {110, 110}, s.mark_5_to);
    drag(live, Qt::LeftButton, s.first_end_from, s.first_end_to);
    drag(live, Qt::LeftButton, s.second_end_from, s.second_end_to);
    deliver(2);

    const QImage shown = live.Picture_preview->Image().copy();
    ASSERT_EQ(shown.size(), s.rotated ? QSize(576, 720) : QSize(720, 576));
    expect_mark_at(shown, s.mark_3_to, "live mark 3");
    expect_mark_at(shown, s.mark_5_to, "live mark 5");
    expect_no_mark_at(shown, {70, 70}, "live mark 3's old place");
    expect_goal_line(shown, s.first_end_to, s.second_end_to, "live goal line");
    EXPECT_TRUE(colour_centre(shown, Grab_Blue, s.first_end_to.x(), s.first_end_to.y(), 7));
    EXPECT_TRUE(colour_centre(shown, Grab_Blue, s.second_end_to.x(), s.second_end_to.y(), 7));

    live.Cmd_save_options->click();
    live.Command_close->click();
    EXPECT_FALSE(Window_Registry::Is_Loaded_Exact("Frm_fullscreen"));
    camera->Stop_Capture();

    // ---- Another run: the viewer loads the set-up from the settings ----
    M::Reset_Lane_Globals();
    Frm_kanot_2& viewer = Window_Registry::Form<Frm_kanot_2>();
    EXPECT_EQ(QPoint(M::col_Lanes.Item(3).X(), M::col_Lanes.Item(3).Y()), s.mark_3_to);
    EXPECT_EQ(QPoint(M::col_Lanes.Item(5).X(), M::col_Lanes.Item(5).Y()), s.mark_5_to);
    EXPECT_EQ(QPoint(M::g_Goal_X1, M::g_Goal_Y1), s.first_end_to);
    EXPECT_EQ(QPoint(M::g_Goal_X2, M::g_Goal_Y2), s.second_end_to);
    EXPECT_EQ(M::g_Lane_Num, 5);
    M::Load_options();
    EXPECT_EQ(M::b_Rotate, s.rotated);

    // The heat's recording carries the set-up as the capture window writes it into every
    // new recording.
    const std::string heat = write_heat("heat.ve2", [](cls_AVI_handler& h) {
        h.Start_Lane_Zero(M::b_Lane_Zero);
        h.rotated(M::b_Rotate);
        h.Show_goalline(M::b_ShowGoalline);
        h.Set_Goal_Line(M::g_Goal_X1, M::g_Goal_Y1, M::g_Goal_X2, M::g_Goal_Y2);
        h.Lanes_flipped(M::b_FlipLanes);
        h.Num_Lanes(M::g_Lane_Num);
        h.Lanes_locked(true);
        h.Lanes_Visible(M::b_ShowLanes);
        for (int16_t lane = 1; lane <= M::g_Lane_Num; ++lane) {
            h.File_Lane_Pos(lane, M::col_Lanes.Item(lane).X(), M::col_Lanes.Item(lane).Y());
        }
    });
    M::Reset_Lane_Globals();
    M::b_Draw_Lanes = true;
    M::b_Draw_Goalline = true;
    viewer.Handle_Open_File(heat);
    ASSERT_TRUE(Module_recording::obj_AVI().File_open());
    EXPECT_EQ(viewer.m_Rotated, s.rotated);

    // The viewer's overlay of the recorded heat.
    M::Clear_Graphics();
    M::Draw_lanes(M::b_FlipLanes);
    M::Draw_Goal_line();
    const QImage overlay = M::obj_Overlay_DIB().to_qimage();
    ASSERT_EQ(overlay.size(), shown.size());
    expect_mark_at(overlay, s.mark_3_to, "viewer mark 3");
    expect_mark_at(overlay, s.mark_5_to, "viewer mark 5");
    expect_no_mark_at(overlay, {70, 70}, "viewer mark 3's old place");
    expect_goal_line(overlay, s.first_end_to, s.second_end_to, "viewer goal line");
    EXPECT_TRUE(reports.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Turns, Frm_fullscreen_Viewer_Test,
    testing::Values(
        Set_Up{true, {288, 72}, {250, 40}, {288, 648}, {310, 690}, {400, 300}, {150, 650}},
        Set_Up{false, {360, 58}, {400, 20}, {360, 518}, {420, 550}, {650, 300}, {150, 500}}),
    [](const testing::TestParamInfo<Set_Up>& info) {
        return info.param.rotated ? std::string("Upright") : std::string("Lying");
    });

}  // namespace
