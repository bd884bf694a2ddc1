// The goal line of Module_canoe and the overlay's clearing: loading the set-up goal line
// from the settings file, drawing the goal line and its grab boxes, hit-testing the grab
// boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "core/gdi_values.h"
#include "lane_test_support.h"
#include "platform/vb_error.h"
#include "viewer/Module_canoe_goalline.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_overlay.h"

namespace {

using lane_test::count_colour;
using lane_test::count_other_than;
using lane_test::pixel;
namespace mc = Module_canoe;

// This is the background colour these tests expect. Pixels the drawing leaves alone keep it, so
// counting the pixels of other colours measures exactly what was drawn.
constexpr int32_t Goal_Key = gdi::RGB(128, 128, 128);
constexpr int32_t Goal_White = gdi::RGB(255, 255, 255);
constexpr int32_t Goal_Dark = gdi::RGB(25, 25, 25);
constexpr int32_t Box_Blue = gdi::RGB(0, 0, 255);

// Sets the set-up goal line, the one Load_Goalline writes, the live picture draws and the hit test
// measures against.
void Set_Goal(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    mc::g_Goal_X1 = x1;
    mc::g_Goal_Y1 = y1;
    mc::g_Goal_X2 = x2;
    mc::g_Goal_Y2 = y2;
}

// Sets the recording's goal line, which Draw_Goal_line uses instead of the set-up one when the run
// mode is 10.
void Set_View_Goal(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    mc::g_View_Goal_X1 = x1;
    mc::g_View_Goal_Y1 = y1;
    mc::g_View_Goal_X2 = x2;
    mc::g_View_Goal_Y2 = y2;
}

std::vector<int32_t> Goal() {
    return {mc::g_Goal_X1, mc::g_Goal_Y1, mc::g_Goal_X2, mc::g_Goal_Y2};
}

class Goalline_Test : public lane_test::Lane_Test {};

// ---- Load_Goalline ----

TEST_F(Goalline_Test, The_goalline_setting_sets_the_four_coordinates_unless_it_is_None) {
    struct Case {
        const char* value;  // nullptr: no value stored
        std::vector<int32_t> goal;
    };
    // The coordinates are read as three characters at offsets 0, 4, 8 and 12. That is why
    // "040;530/680 045" gives 40, 530, 680 and 45, and why text after the fourth number is
    // ignored.
    const Case cases[] = {
        {nullptr, {100, 100, 505, 100}},
        {"None", {100, 100, 505, 100}},
        {"100,100,505,100", {100, 100, 505, 100}},
        {"040,530,680,045", {40, 530, 680, 45}},
        {"040;530/680 045", {40, 530, 680, 45}},  // what stands between is not checked
        {"999,000,001,998,extra", {999, 0, 1, 998}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(none)");
        // The preset equals the goal line expected for "None" and for a missing value, so those
        // two cases show that loading changes nothing. The case without a value has to come first,
        // because nothing here removes a value once it is stored.
        Set_Goal(100, 100, 505, 100);
        if (c.value) set_canoe("Goalline", c.value);
        mc::Load_Goalline();
        EXPECT_EQ(Goal(), c.goal);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Goalline_Test, A_short_or_bad_goalline_is_reported_and_keeps_the_rest_as_it_was) {
    struct Case {
        const char* value;
        std::vector<int32_t> goal;
    };
    // Each coordinate is stored as soon as it is read, and the first bad one ends the loading.
    // With "010,0x0,030,040" only X1 becomes 10, and the valid 030 and 040 are never reached. A
    // field missing at the end fails in the same way as one that is no number.
    const Case cases[] = {
        {"010,020,030", {10, 20, 30, 4}},
        {"010,020", {10, 20, 3, 4}},
        {"010,0x0,030,040", {10, 2, 3, 4}},
        {"abc,020,030,040", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        reports.clear();
        // Four different values, none of which occurs in the settings, so each coordinate shows
        // whether it was overwritten.
        Set_Goal(1, 2, 3, 4);
        set_canoe("Goalline", c.value);
        mc::Load_Goalline();
        EXPECT_EQ(Goal(), c.goal);
        EXPECT_EQ(report_locations(),
                  std::vector<std::string>{"Load_Goalline of Module Module_canoe"});
        EXPECT_EQ(report_numbers(), std::vector<int32_t>{platform::vb_err::Type_mismatch});
    }
}

// ---- Draw_Goal_line and Draw_Selection_Boxes ----

TEST_F(Goalline_Test, The_viewer_draws_the_recordings_goal_line_white_without_grab_boxes) {
    Module_vek_Globals::g_Run_Mode = 10;
    mc::b_Draw_Goalline = true;
    Set_Goal(50, 400, 600, 400);  // the set-up goal line is not the one drawn
    Set_View_Goal(100, 100, 505, 100);
    cDIBSection& overlay = fresh_overlay();
    mc::Draw_Goal_line();
    // Columns 100 to 505 are 406 pixels, and two rows of them would make 812. Asking for 800
    // leaves some room for how the ends are drawn.
    EXPECT_GE(count_colour(overlay, Goal_White, 100, 97, 406, 8), 2 * 400) << "two pixels wide";
    // Everything drawn lies in a band around the line.
    const int drawn_in_band = 414 * 20 - count_colour(overlay, Goal_Key, 96, 90, 414, 20);
    EXPECT_GT(drawn_in_band, 0);
    // The drawn pixels of the whole overlay equal those inside the band, so nothing of any colour
    // lies outside it.
    EXPECT_EQ(count_other_than(overlay, Goal_Key), drawn_in_band);
    // The four strips lie above, below, left and right of the band and reach the overlay's edges:
    // 110 + 466 = 576 rows and 511 + 209 = 720 columns.
    EXPECT_EQ(count_colour(overlay, Goal_White, 0, 0, 720, 90), 0);
    EXPECT_EQ(count_colour(overlay, Goal_White, 0, 110, 720, 466), 0);
    EXPECT_EQ(count_colour(overlay, Goal_White, 0, 0, 95, 576), 0);
    EXPECT_EQ(count_colour(overlay, Goal_White, 511, 0, 209, 576), 0);
    EXPECT_EQ(count_colour(overlay, Box_Blue, 0, 0, 720, 576), 0) << "no grab boxes";
    EXPECT_TRUE(reports.empty());
}

TEST_F(Goalline_Test, Inverted_the_goal_line_is_dark_grey) {
    Module_vek_Globals::g_Run_Mode = 10;
    mc::b_Draw_Goalline = true;
    mc::b_Invert_Goalline = true;
    Set_View_Goal(300, 50, 300, 500);
    cDIBSection& overlay = fresh_overlay();
    mc::Draw_Goal_line();
    // The line is vertical here, so this also covers the other direction. Rows 50 to 500 are 451,
    // and 440 of them have to be two pixels wide.
    EXPECT_GE(count_colour(overlay, Goal_Dark, 296, 50, 8, 451), 2 * 440);
    EXPECT_EQ(count_colour(overlay, Goal_White, 0, 0, 720, 576), 0);
}

TEST_F(Goalline_Test, The_live_picture_shows_the_set_up_goal_line_with_blue_grab_boxes) {
    Module_vek_Globals::g_Run_Mode = 1;
    mc::b_Draw_Goalline = true;
    Set_Goal(100, 100, 400, 300);
    // Row 500 is far below the set-up line, whose lower box ends near row 306. Any white between
    // rows 450 and 549 could therefore only come from the recording's line.
    Set_View_Goal(20, 500, 700, 500);
    cDIBSection& overlay = fresh_overlay();
    mc::Draw_Goal_line();
    EXPECT_EQ(count_colour(overlay, Goal_White, 0, 450, 720, 100), 0) << "not the recording's";
    EXPECT_GT(count_colour(overlay, Goal_White, 100, 100, 301, 201), 300);
    for (auto [x, y] : {std::pair{100, 100}, std::pair{400, 300}}) {
        SCOPED_TRACE(x);
        // Box corners (x - 6, y - 6) to (x + 6, y + 6), right and bottom edges excluded.
        EXPECT_EQ(pixel(overlay, x - 6, y - 6), Box_Blue);
        EXPECT_EQ(pixel(overlay, x + 5, y - 6), Box_Blue);
        EXPECT_EQ(pixel(overlay, x - 6, y + 5), Box_Blue);
        EXPECT_EQ(pixel(overlay, x + 5, y + 5), Box_Blue);
        EXPECT_EQ(pixel(overlay, x + 6, y - 6), Goal_Key);
        EXPECT_EQ(pixel(overlay, x - 6, y + 6), Goal_Key);
        // The outline of a 12 by 12 square has 4 * 11 = 44 pixels, as each corner belongs to two
        // sides. The goal line runs from the box's centre out through this outline, so the full
        // count also shows that the box lies on top of the line.
        EXPECT_EQ(count_colour(overlay, Box_Blue, x - 8, y - 8, 16, 16), 4 * 11);
    }
}

TEST_F(Goalline_Test, Switched_off_neither_line_nor_boxes_are_drawn) {
    Set_Goal(100, 100, 400, 300);
    Set_View_Goal(100, 100, 400, 300);
    mc::b_Draw_Goalline = false;
    // Both goal lines are set, so whichever one a run mode would choose, the switch has to
    // suppress it.
    for (int16_t mode : {int16_t{1}, int16_t{10}, int16_t{0}}) {
        Module_vek_Globals::g_Run_Mode = mode;
        cDIBSection& overlay = fresh_overlay();
        mc::Draw_Goal_line();
        EXPECT_EQ(count_other_than(overlay, Goal_Key), 0) << mode;
    }
}

TEST_F(Goalline_Test, A_recording_without_goal_line_draws_nothing) {
    Module_vek_Globals::g_Run_Mode = 10;
    mc::b_Draw_Goalline = true;
    // Four zeros mean that the recording has no goal line. They must not be drawn as a line of no
    // length in the top left corner, nor count as an error.
    Set_View_Goal(0, 0, 0, 0);
    cDIBSection& overlay = fresh_overlay();
    mc::Draw_Goal_line();
    EXPECT_EQ(count_other_than(overlay, Goal_Key), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Goalline_Test, A_coordinate_beyond_16_bits_is_reported_and_nothing_drawn) {
    Module_vek_Globals::g_Run_Mode = 10;
    mc::b_Draw_Goalline = true;
    // 40000 fits the 32-bit variable but not a signed 16-bit number, which ends at 32767. The
    // overflow has to come before the first pixel is drawn, or half a picture would remain.
    Set_View_Goal(100, 100, 40000, 100);
    cDIBSection& overlay = fresh_overlay();
    mc::Draw_Goal_line();
    EXPECT_EQ(count_other_than(overlay, Goal_Key), 0);
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Draw_Goal_line of Module Module_canoe"});
    EXPECT_EQ(report_numbers(), std::vector<int32_t>{platform::vb_err::Overflow});
}

// ---- Check_Within_Selection_Boxes ----

TEST_F(Goalline_Test, Grab_boxes_are_hit_strictly_inside_6_pixels_and_the_first_end_wins) {
    // The ends are only 4 pixels apart, so the boxes overlap: the first covers x from 94 to 106,
    // the second from 98 to 110, borders excluded. At x = 102 both match and end 1 is taken;
    // 109.99 is 9.99 from the first end but 5.99 from the second, which gives 2.
    Set_Goal(100, 100, 104, 100);
    Module_vek_Globals::g_Run_Mode = 10;  // tested in every mode
    struct Case {
        float x, y;
        int16_t grabbed;
    };
    const Case cases[] = {
        {102, 100, 1},                       // near both ends: the first
        {94.01f, 105.99f, 1}, {94, 100, 0},  // exactly 6 to the left of the first end
        {109.99f, 100, 2},                   // only the second end's box
        {110, 100, 0},        {104, 106, 0}, {108, 105.5f, 2},
    };
    for (const Case& c : cases) {
        // 7 is no possible result, so a miss has to write 0 itself rather than leave the old value
        // standing.
        mc::g_Goal_End_Grabbed = 7;
        mc::Check_Within_Selection_Boxes(c.x, c.y);
        EXPECT_EQ(mc::g_Goal_End_Grabbed, c.grabbed) << c.x << ", " << c.y;
    }
}

// ---- Clear_Graphics ----

TEST_F(Goalline_Test, Clear_Graphics_fills_the_whole_overlay_with_the_transparent_colour) {
    cDIBSection& overlay = mc::obj_Overlay_DIB();
    ASSERT_TRUE(overlay.Create(576, 720));  // a new bitmap is black
    EXPECT_EQ(pixel(overlay, 0, 0), gdi::RGB(0, 0, 0));
    mc::Clear_Graphics();
    EXPECT_EQ(count_other_than(overlay, Goal_Key), 0);

    // The fill colour is read from the variable on every call, so a change takes effect with the
    // next clearing.
    mc::g_Transparent_Color = gdi::RGB(1, 2, 3);
    mc::Clear_Graphics();
    EXPECT_EQ(count_other_than(overlay, gdi::RGB(1, 2, 3)), 0);

    mc::Release_Overlay_DIB();
    mc::Clear_Graphics();  // no picture yet: nothing to fill
    EXPECT_TRUE(reports.empty());
}

}  // namespace
