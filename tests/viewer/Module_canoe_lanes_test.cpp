// The lane marks of Module_canoe: loading them and the live set-up options from the
// settings file, drawing them into the overlay, hit-testing and clearing their times.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "core/gdi_values.h"
#include "lane_test_support.h"
#include "platform/vb_error.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_lanes.h"
#include "viewer/Module_canoe_overlay.h"

namespace {

using namespace Module_canoe;
using lane_test::count_colour;
using lane_test::count_other_than;

// The colour of untouched overlay pixels; a count of 0 other pixels means that nothing was drawn.
constexpr int32_t Key_Colour = gdi::RGB(128, 128, 128);

// The part of a lane mark that loading determines, in a form that whole lists can be compared in.
struct Mark_Place {
    int16_t number;
    int32_t x, y;
    bool operator==(const Mark_Place&) const = default;
};

// Lets a failed comparison print the marks in words instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Mark_Place& m) {
    return out << "lane " << m.number << " at (" << m.x << "," << m.y << ")";
}

// Takes the marks in collection order, so comparing the result checks their order as well as their
// places.
std::vector<Mark_Place> Marks() {
    std::vector<Mark_Place> marks;
    for (const Cls_lane& lane : col_Lanes)
        marks.push_back({lane.Lane_number(), lane.X(), lane.Y()});
    return marks;
}

// The mark's position in the collection follows from the order of the calls and is independent of
// its number. Positions count from 1.
void Add_Mark(int16_t number, int32_t x, int32_t y) {
    Cls_lane lane;
    lane.Lane_number(number);
    lane.Lane_pos_X(x);
    lane.Lane_pos_Y(y);
    col_Lanes.Add(lane);
}

class Lanes_Module_Test : public lane_test::Lane_Test {};

// ---- Load_Lanes ----

TEST_F(Lanes_Module_Test, Without_lanes_in_the_settings_16_marks_stand_on_a_diagonal) {
    Add_Mark(7, 1, 1);  // whatever was there goes
    g_Lane_Num = 9;
    set_canoe("Lane_num", "4");
    Load_Lanes();
    std::vector<Mark_Place> expected;
    // Mark i stands at (15 * i, 20 * i), so the last one, number 15, is at (225, 300).
    for (int16_t i = 0; i < 16; ++i) expected.push_back({i, 15 * i, 20 * i});
    EXPECT_EQ(Marks(), expected);
    EXPECT_EQ(g_Lane_Num, 9) << "\"Lane_num\" is not read for \"None\"";

    set_canoe("Lanes", "None");
    Load_Lanes();
    EXPECT_EQ(Marks(), expected);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Lanes_Module_Test, Sixteen_groups_of_six_digits_place_the_marks_numbered_0_to_15) {
    std::string lanes;
    std::vector<Mark_Place> expected;
    for (int16_t i = 0; i < 16; ++i) {
        // x runs from 40 to 655 and y from 999 down to 99, so every value fits three digits. Mark
        // 1 becomes "081939"; without the leading zero all later groups would shift by one
        // character.
        const int32_t x = 40 + 41 * i, y = 999 - 60 * i;
        char group[8];
        std::snprintf(group, sizeof group, "%03d%03d", x, y);
        lanes += group;
        expected.push_back({i, x, y});
    }
    ASSERT_EQ(lanes.size(), 96u);
    set_canoe("Lanes", lanes);
    set_canoe("Lane_num", "8");
    Load_Lanes();
    EXPECT_EQ(Marks(), expected);
    EXPECT_EQ(g_Lane_Num, 8);
    EXPECT_FALSE(Module_vek_Globals::b_Emergency_Stop);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Lanes_Module_Test, A_short_lanes_value_leaves_the_missing_marks_at_20_30) {
    // Six groups, the last cut to "123" and "45".
    set_canoe("Lanes",
              "010020030040050060070080090100"
              "12345");
    // Five whole groups fill the first 30 characters. The sixth is read as "123" and "45", since a
    // shorter last number is still a number, and the marks from number 6 on find no text and take
    // the default place.
    Load_Lanes();
    const std::vector<Mark_Place> marks = Marks();
    ASSERT_EQ(marks.size(), 16u);
    EXPECT_EQ(marks[0], (Mark_Place{0, 10, 20}));
    EXPECT_EQ(marks[4], (Mark_Place{4, 90, 100}));
    EXPECT_EQ(marks[5], (Mark_Place{5, 123, 45}));
    for (int16_t i = 6; i < 16; ++i) EXPECT_EQ(marks[i], (Mark_Place{i, 20, 30}));
    EXPECT_EQ(g_Lane_Num, 5) << "\"Lane_num\" defaults to 5";
}

TEST_F(Lanes_Module_Test, A_lanes_value_of_36_characters_gives_six_placed_marks) {
    set_canoe("Lanes", "100200110210120220130230140240150250");
    set_canoe("Lane_num", "6");
    Load_Lanes();
    const std::vector<Mark_Place> marks = Marks();
    ASSERT_EQ(marks.size(), 16u);
    // The 36 characters are six groups, "100200" for mark 0 up to "150250" for mark 5. The other
    // ten marks are still created, so the collection has 16 either way.
    for (int16_t i = 0; i < 6; ++i)
        EXPECT_EQ(marks[i], (Mark_Place{i, 100 + 10 * i, 200 + 10 * i}));
    for (int16_t i = 6; i < 16; ++i) EXPECT_EQ(marks[i], (Mark_Place{i, 20, 30}));
    EXPECT_EQ(g_Lane_Num, 6);
}

TEST_F(Lanes_Module_Test, A_group_that_is_no_number_is_reported_and_keeps_the_marks_before_it) {
    g_Lane_Num = 3;
    set_canoe("Lanes", "100200110210x20220130230");
    set_canoe("Lane_num", "6");
    Load_Lanes();
    // The third group, "x20220", ends the loading. The valid fourth group is not read, and the
    // collection stays at two marks instead of being filled up to 16.
    EXPECT_EQ(Marks(), (std::vector<Mark_Place>{{0, 100, 200}, {1, 110, 210}}));
    EXPECT_EQ(report_locations(), std::vector<std::string>{"Load_Lanes of Module Module_canoe"});
    EXPECT_EQ(report_numbers(), std::vector<int32_t>{platform::vb_err::Type_mismatch});
    EXPECT_EQ(g_Lane_Num, 3) << "\"Lane_num\" is not read after the failure";
}

TEST_F(Lanes_Module_Test, A_lane_num_beyond_16_bits_or_no_number_is_reported_after_all_marks) {
    for (const std::string bad : {"40000", "five"}) {
        SCOPED_TRACE(bad);
        reports.clear();
        // 3 is neither the default 5 nor a value from the settings, so finding it afterwards
        // proves that the failed reading stored nothing.
        g_Lane_Num = 3;
        set_canoe("Lanes", "100200");
        set_canoe("Lane_num", bad);
        Load_Lanes();
        // The lane number is read after the marks, so its failure costs none of them.
        EXPECT_EQ(col_Lanes.Count(), 16);
        EXPECT_EQ(g_Lane_Num, 3);
        EXPECT_EQ(report_locations(),
                  std::vector<std::string>{"Load_Lanes of Module Module_canoe"});
    }
}

TEST_F(Lanes_Module_Test, In_a_development_run_a_bad_group_reaches_the_caller) {
    // With b_Compiled off, the error is passed on to the caller instead of being reported, so the
    // list of reports stays empty.
    Module_vek_Globals::b_Compiled = false;
    set_canoe("Lanes", "abc");
    EXPECT_THROW(Load_Lanes(), platform::VbError);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Lanes_Module_Test, Lanes_and_goal_line_load_together_and_None_keeps_the_goal_line) {
    g_Goal_X1 = 100;  // as the viewer's load sets it before loading
    g_Goal_Y1 = 100;
    g_Goal_X2 = 505;
    g_Goal_Y2 = 100;
    set_canoe("Lanes", "300400");
    // No goal line is stored yet, so this first call has to place the marks and leave the four
    // preset coordinates alone.
    Load_Lanes_and_Goalline();
    EXPECT_EQ(Marks().front(), (Mark_Place{0, 300, 400}));
    EXPECT_EQ((std::vector<int32_t>{g_Goal_X1, g_Goal_Y1, g_Goal_X2, g_Goal_Y2}),
              (std::vector<int32_t>{100, 100, 505, 100}));

    set_canoe("Goalline", "040,500,680,510");
    Load_Lanes_and_Goalline();
    EXPECT_EQ((std::vector<int32_t>{g_Goal_X1, g_Goal_Y1, g_Goal_X2, g_Goal_Y2}),
              (std::vector<int32_t>{40, 500, 680, 510}));
    EXPECT_TRUE(reports.empty());
}

// ---- Load_options ----

TEST_F(Lanes_Module_Test, Options_take_their_defaults_when_missing_and_are_true_only_for_True) {
    Load_options();
    EXPECT_TRUE(b_ShowLanes);
    EXPECT_FALSE(b_FlipLanes);
    EXPECT_TRUE(b_ShowGoalline);
    EXPECT_TRUE(b_Rotate);
    // Only the text "True" counts as true, so "1" is false although it may look like a switched-on
    // option.
    EXPECT_FALSE(b_Lane_Zero) << "the default \"1\" reads False";
    EXPECT_FALSE(b_Loading_Options);

    set_canoe("ShowLanes", "False");
    set_canoe("FlipLanes", "True");
    set_canoe("ShowGoalline", "true");
    set_canoe("Rotate", "0");
    set_canoe("Lane_Zero", "True");
    Load_options();
    EXPECT_FALSE(b_ShowLanes);
    EXPECT_TRUE(b_FlipLanes);
    EXPECT_FALSE(b_ShowGoalline) << "only the exact text \"True\"";
    EXPECT_FALSE(b_Rotate);
    EXPECT_TRUE(b_Lane_Zero);
    EXPECT_FALSE(b_Loading_Options);
}

// ---- Draw_lanes ----

TEST_F(Lanes_Module_Test, Draw_lanes_draws_the_marks_up_to_the_lane_count_only) {
    Add_Mark(1, 100, 100);
    Add_Mark(2, 100, 200);
    Add_Mark(3, 100, 300);
    b_Draw_Lanes = true;
    // The count limits positions in the collection, not lane numbers: the first two marks are
    // drawn whatever their numbers are.
    g_Lane_Count = 2;
    cDIBSection& overlay = fresh_overlay();
    Draw_lanes(false);
    const int32_t ring = gdi::RGB(120, 120, 120);
    // The 30 by 30 window reaches from 85 to 114 and so encloses the mark centred on 100. More
    // than 40 ring pixels is a loose lower bound that does not depend on the exact shape of the
    // circle.
    EXPECT_GT(count_colour(overlay, ring, 85, 85, 30, 30), 40);
    EXPECT_GT(count_colour(overlay, ring, 85, 185, 30, 30), 40);
    EXPECT_EQ(count_colour(overlay, ring, 85, 285, 30, 30), 0) << "the third is not drawn";
    EXPECT_EQ(col_Lanes.Count(), 3) << "but stays";
    EXPECT_TRUE(reports.empty());
}

TEST_F(Lanes_Module_Test, Draw_lanes_flips_the_lines_on_request) {
    Add_Mark(1, 400, 200);
    b_Draw_Lanes = true;
    g_Lane_Count = 1;
    const int32_t red = gdi::RGB(255, 0, 0);
    cDIBSection& overlay = fresh_overlay();
    Draw_lanes(true);
    // Flipped, the mark's line runs to the left, in the row 13 pixels below the centre: 200 + 13 =
    // 213. Less than half of the 300 pixels need to be red, while the same stretch to the right
    // must have none.
    EXPECT_GT(count_colour(overlay, red, 100, 213, 300, 1), 120);
    EXPECT_EQ(count_colour(overlay, red, 401, 213, 300, 1), 0);
}

TEST_F(Lanes_Module_Test, Draw_lanes_draws_nothing_when_switched_off_empty_or_without_overlay) {
    cDIBSection& overlay = fresh_overlay();
    g_Lane_Count = 2;
    b_Draw_Lanes = true;
    // An empty collection is not an error even though the lane count is 2. Only a count that runs
    // past existing marks is reported, as the next test shows.
    Draw_lanes(false);  // no marks
    EXPECT_EQ(count_other_than(overlay, Key_Colour), 0);

    Add_Mark(1, 100, 100);
    Add_Mark(2, 100, 200);
    b_Draw_Lanes = false;
    Draw_lanes(false);
    EXPECT_EQ(count_other_than(overlay, Key_Colour), 0);

    Release_Overlay_DIB();  // an overlay no window has sized yet
    b_Draw_Lanes = true;
    Draw_lanes(false);
    // Drawing must not create a bitmap of its own; the overlay still has no device context
    // afterwards.
    EXPECT_EQ(obj_Overlay_DIB().hDC(), nullptr);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Lanes_Module_Test, A_lane_count_beyond_the_marks_draws_those_there_are_and_is_reported) {
    Add_Mark(1, 100, 100);
    Add_Mark(2, 100, 200);
    b_Draw_Lanes = true;
    g_Lane_Count = 5;
    cDIBSection& overlay = fresh_overlay();
    Draw_lanes(false);
    const int32_t ring = gdi::RGB(120, 120, 120);
    // The marks are drawn one by one, so both existing ones are complete before the access to
    // position 3 fails.
    EXPECT_GT(count_colour(overlay, ring, 85, 85, 30, 30), 40);
    EXPECT_GT(count_colour(overlay, ring, 85, 185, 30, 30), 40);
    EXPECT_EQ(report_locations(), std::vector<std::string>{"Draw_lanes of Module Module_canoe"});
    EXPECT_EQ(report_numbers(), std::vector<int32_t>{platform::vb_err::Subscript_out_of_range});
}

// ---- Check_within_lanes ----

TEST_F(Lanes_Module_Test, The_hit_test_selects_the_lowest_position_among_overlapping_marks) {
    Add_Mark(4, 100, 100);
    Add_Mark(5, 110, 100);  // overlaps the first
    Add_Mark(6, 300, 300);
    g_Lane_Count = 1;  // hit tests also find marks that are not drawn
    struct Case {
        float x, y;
        int16_t lane, index;
    };
    // A mark is hit less than 12.5 pixels from its centre in x and y. At x = 105 marks 4 and 5
    // both match and the lower position wins; 120 is 20 away from mark 4 but 10 from mark 5. The
    // lane is the mark's own number, while the index is its position counted from 1.
    const Case cases[] = {
        {105, 100, 4, 1},
        {120, 100, 5, 2},
        {300, 300, 6, 3},
        {312.49f, 287.51f, 6, 3},
    };
    for (const Case& c : cases) {
        // A miss keeps the old index, so without this reset the result of an earlier case could
        // pass for a hit.
        g_Selected_Lane_Index = 0;
        Check_within_lanes(c.x, c.y);
        EXPECT_EQ(g_Selected_Lane, c.lane) << c.x << ", " << c.y;
        EXPECT_EQ(g_Selected_Lane_Index, c.index) << c.x << ", " << c.y;
    }
}

TEST_F(Lanes_Module_Test, A_miss_selects_no_lane_and_keeps_the_index) {
    Check_within_lanes(100, 100);  // no marks at all
    EXPECT_EQ(g_Selected_Lane, -1);

    // Lane number 0 is a valid selection, which is why a miss is marked by -1 and not by 0.
    Add_Mark(0, 100, 100);
    Check_within_lanes(100, 100);
    EXPECT_EQ(g_Selected_Lane, 0);
    EXPECT_EQ(g_Selected_Lane_Index, 1);
    // Exactly 12.5 to the right of the centre is already outside.
    Check_within_lanes(112.5f, 100);
    EXPECT_EQ(g_Selected_Lane, -1);
    EXPECT_EQ(g_Selected_Lane_Index, 1) << "kept";
}

// ---- Clear_Lane_Times ----

TEST_F(Lanes_Module_Test, Clear_Lane_Times_clears_only_the_times_of_every_mark) {
    for (int16_t i = 1; i <= 3; ++i) {
        Add_Mark(i, 10 * i, 10 * i);
        // All three values are non-zero, so clearing too much would show as well as clearing too
        // little. 60'000 is also more than a signed 16-bit number can hold. Item counts from 1 and
        // gives access to the stored mark itself, so the changes stay in the collection.
        col_Lanes.Item(i).time(60'000 + i);
        col_Lanes.Item(i).click_time(7);
        col_Lanes.Item(i).Field(300);
    }
    Clear_Lane_Times();
    for (const Cls_lane& lane : col_Lanes) {
        EXPECT_EQ(lane.time(), 0);
        EXPECT_EQ(lane.click_time(), 7);
        EXPECT_EQ(lane.Field(), 300);
    }
}

}  // namespace
