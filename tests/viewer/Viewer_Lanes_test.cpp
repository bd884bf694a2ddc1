// The viewer's lane and goal-line members: lane marks and goal line taken from a real
// own-container recording and stored back into its header, the display check boxes, and
// the two test commands.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lane_test_support.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "support/temp_home.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_lanes.h"
#include "viewer/Viewer_Lanes.h"

namespace {

namespace lanes = Module_canoe;

// Plain copy of the parts of a lane mark that these tests compare, detached from the global
// collection so that a whole list can be checked at once.
struct Loaded_Mark {
    int16_t number;
    int32_t x, y;
    // The defaulted comparison needs number, x and y all equal. Comparing vectors of marks adds
    // their order and count.
    bool operator==(const Loaded_Mark&) const = default;
};

// GoogleTest uses this to print marks readably when a comparison fails, for example "lane 2 at
// (45,60)".
std::ostream& operator<<(std::ostream& out, const Loaded_Mark& m) {
    return out << "lane " << m.number << " at (" << m.x << "," << m.y << ")";
}

// Takes the marks in the collection's own order, which matters because loading and saving pair a
// mark with a header slot by position.
std::vector<Loaded_Mark> Loaded_Marks() {
    std::vector<Loaded_Mark> marks;
    for (const Cls_lane& lane : lanes::col_Lanes)
        marks.push_back({lane.Lane_number(), lane.X(), lane.Y()});
    return marks;
}

// Appends one mark to the global collection. It neither looks for a mark with the same number nor
// clears what is there, so it can also plant leftovers that a later load has to remove.
void Put_Mark(int16_t number, int32_t x, int32_t y) {
    Cls_lane lane;
    lane.Lane_number(number);
    lane.Lane_pos_X(x);
    lane.Lane_pos_Y(y);
    lanes::col_Lanes.Add(lane);
}

// Fixture with a recording handler of its own. A test describes the header through open_recording,
// runs a lane member on obj_AVI, and then looks at the global lane state or back into the header.
class Viewer_Lanes_Test : public lane_test::Lane_Test {
  protected:
    // Writes a recording whose header `edit` changed and opens it.
    void open_recording(const std::function<void(Cls_XML_header&)>& edit) {
        // Some tests call this in a loop and the same path is written each time, so the recording
        // from the previous round is closed first.
        obj_AVI.Close_File();
        file = (home() / "heat.ve2").string();
        lane_test::write_recording(file, edit);
        // ASSERT leaves only this helper. The failure is recorded, but the calling test goes on.
        ASSERT_TRUE(obj_AVI.Open_File(file));
    }

    void TearDown() override {
        // The recording is closed before the base class tears down, so nothing there meets an open
        // file.
        obj_AVI.Close_File();
        lane_test::Lane_Test::TearDown();
    }

    // Path of the recording written last, kept so that tests can compare its bytes or open it
    // again.
    std::string file;
    cls_AVI_handler obj_AVI;
};

// ---- Load_Lanes_from_File ----

TEST_F(Viewer_Lanes_Test, Marks_come_from_the_header_numbered_from_the_recordings_first_lane) {
    // Both numberings are tried: lanes counted from 0 and lanes counted from 1.
    for (int16_t first_lane : {int16_t{0}, int16_t{1}}) {
        SCOPED_TRACE(first_lane);
        open_recording([&](Cls_XML_header& h) {
            h.Num_Lanes(5);
            h.Start_lane(first_lane);
            // Each slot gets its own position, such as (190,290) for slot 1 and (550,250) for slot
            // 5, so a shifted or swapped slot shows up.
            for (int16_t i = 1; i <= 5; ++i) h.Lane_pos(i, 100 + 90 * i, 300 - 10 * i);
            h.Lane_pos(0, 7, 7);  // slot 0 is not read for five lanes
        });
        Put_Mark(9, 1, 1);  // marks from before go
        Viewer_Lanes::Load_Lanes_from_File(obj_AVI);
        std::vector<Loaded_Mark> expected;
        // Slot i gets the number first_lane + i - 1. With first lane 0 the slots 1 to 5 become
        // lanes 0 to 4, and with first lane 1 they become lanes 1 to 5.
        for (int16_t i = 1; i <= 5; ++i)
            expected.push_back(
                {static_cast<int16_t>(first_lane + i - 1), 100 + 90 * i, 300 - 10 * i});
        EXPECT_EQ(Loaded_Marks(), expected);
    }
}

TEST_F(Viewer_Lanes_Test, A_recording_without_lanes_leaves_no_mark_to_draw_or_hit) {
    open_recording({});  // the default header: no lanes
    // This leftover mark lies exactly where the hit test looks later, so finding no lane there
    // depends on the load having removed it.
    Put_Mark(1, 100, 100);
    Viewer_Lanes::Load_Lanes_from_File(obj_AVI);
    EXPECT_TRUE(lanes::col_Lanes.empty());

    lanes::b_Draw_Lanes = true;
    // The count says five while the collection is empty. Drawing and hit testing must cope with
    // that and not reach for marks that do not exist.
    lanes::g_Lane_Count = 5;  // a count from an earlier recording
    cDIBSection& overlay = fresh_overlay();
    lanes::Draw_lanes(false);
    // No pixel may differ from the transparent colour, which means that nothing was drawn on the
    // overlay.
    EXPECT_EQ(lane_test::count_other_than(overlay, lanes::g_Transparent_Color), 0);
    lanes::Check_within_lanes(100, 100);
    // -1 means that no lane is selected.
    EXPECT_EQ(lanes::g_Selected_Lane, -1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Viewer_Lanes_Test, Sixteen_lanes_take_the_sixteenth_from_the_headers_slot_0) {
    open_recording([](Cls_XML_header& h) {
        h.Num_Lanes(16);
        h.Start_lane(1);
        for (int16_t i = 1; i <= 15; ++i) h.Lane_pos(i, 40 * i, 500);
        // Continuing the row would put lane 16 at (640,500). Slot 0 holds (660,510) instead, so a
        // calculated position cannot pass for the stored one.
        h.Lane_pos(0, 660, 510);
    });
    Viewer_Lanes::Load_Lanes_from_File(obj_AVI);
    const std::vector<Loaded_Mark> marks = Loaded_Marks();
    // The size is asserted first, because the lines below index up to 15.
    ASSERT_EQ(marks.size(), 16u);
    EXPECT_EQ(marks[0], (Loaded_Mark{1, 40, 500}));
    EXPECT_EQ(marks[14], (Loaded_Mark{15, 600, 500}));
    EXPECT_EQ(marks[15], (Loaded_Mark{16, 660, 510}));
}

TEST_F(Viewer_Lanes_Test, A_position_beyond_16_bits_fails_to_the_caller_and_leaves_defaults) {
    open_recording([](Cls_XML_header& h) {
        h.Num_Lanes(5);
        h.Start_lane(0);
        h.Lane_pos(1, 101, 201);
        h.Lane_pos(2, 102, 202);
        // 40000 is above 32767, the largest signed 16-bit value. The header accepts it, so the
        // error arises only when the mark is loaded.
        h.Lane_pos(3, 40000, 203);
        h.Lane_pos(4, 104, 204);
        h.Lane_pos(5, 105, 205);
    });
    try {
        Viewer_Lanes::Load_Lanes_from_File(obj_AVI);
        // Reached only when the load did not throw. FAIL ends the test before the marks are
        // compared.
        FAIL() << "no failure";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), platform::vb_err::Overflow);
    }
    // All five marks exist before the first is filled in, and mark n starts with number n at (15n,
    // 20n). Marks 1 and 2 are complete. Mark 3 already has its number 0 + 3 - 1 = 2 but keeps its
    // position (45,60). Marks 4 and 5 are untouched, so their numbers are still 4 and 5, not 3 and
    // 4.
    EXPECT_EQ(Loaded_Marks(), (std::vector<Loaded_Mark>{{0, 101, 201},
                                                        {1, 102, 202},
                                                        {2, 45, 60},  // numbered, not placed
                                                        {4, 60, 80},
                                                        {5, 75, 100}}));
}

// ---- Save_lanes ----

TEST_F(Viewer_Lanes_Test, Save_lanes_stores_the_marks_in_the_header_document_not_the_file) {
    // Three lanes are declared to match the three marks below. The first lane is left at the
    // header's default.
    open_recording([](Cls_XML_header& h) { h.Num_Lanes(3); });
    const std::string bytes_before = test_support::read_file(file);
    Put_Mark(0, 310, 120);
    Put_Mark(1, 320, 220);
    Put_Mark(2, 330, 320);
    Viewer_Lanes::Save_lanes(obj_AVI);
    // Marks go to slots by position and not by number: the first mark, numbered 0, at (310,120)
    // lands in slot 1, since 300 + 10 * 1 = 310 and 20 + 100 * 1 = 120.
    for (int16_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(obj_AVI.LaneX(i), 300 + 10 * i) << i;
        EXPECT_EQ(obj_AVI.LaneY(i), 20 + 100 * i) << i;
    }
    // Up to here only the header document in memory has changed. The file follows with
    // Write_XML_header below.
    EXPECT_EQ(test_support::read_file(file), bytes_before);

    // Written and read again, the marks come back where they were.
    obj_AVI.Write_XML_header();
    obj_AVI.Close_File();
    ASSERT_TRUE(obj_AVI.Open_File(file));
    Viewer_Lanes::Load_Lanes_from_File(obj_AVI);
    // The marks were put in as 0, 1 and 2 but come back as 1, 2 and 3. Save_lanes stores positions
    // only, and the numbers are worked out again from the recording's first lane.
    EXPECT_EQ(Loaded_Marks(),
              (std::vector<Loaded_Mark>{{1, 310, 120}, {2, 320, 220}, {3, 330, 320}}));
}

// ---- View_Goalline_from_File ----

TEST_F(Viewer_Lanes_Test, The_viewer_takes_the_recordings_goal_line_only_with_a_placed_first_end) {
    struct Case {
        int32_t x1, y1;
        // The expected view line in the order X1, Y1, X2, Y2.
        std::vector<int32_t> view_goal;
    };
    // Both coordinates of the first end must be above zero. (1,1) is the smallest point accepted,
    // while a zero in either place or a negative x leaves all four view values at zero, even
    // though the second end is valid.
    const Case cases[] = {
        {120, 80, {120, 80, 500, 470}}, {1, 1, {1, 1, 500, 470}}, {0, 80, {0, 0, 0, 0}},
        {120, 0, {0, 0, 0, 0}},         {-5, 80, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x1);
        open_recording([&](Cls_XML_header& h) { h.Set_Goalline(c.x1, c.y1, 500, 470); });
        // A refused goal line leaves the view values alone. Without this reset the case (0,80)
        // would still show the line taken over from the case before it.
        lanes::g_View_Goal_X1 = lanes::g_View_Goal_Y1 = 0;  // as the opening sets them
        lanes::g_View_Goal_X2 = lanes::g_View_Goal_Y2 = 0;
        Viewer_Lanes::View_Goalline_from_File(obj_AVI);
        EXPECT_EQ((std::vector<int32_t>{lanes::g_View_Goal_X1, lanes::g_View_Goal_Y1,
                                        lanes::g_View_Goal_X2, lanes::g_View_Goal_Y2}),
                  c.view_goal);
    }
}

// ---- Check boxes and test commands ----

TEST_F(Viewer_Lanes_Test, The_display_boxes_set_their_switches_from_their_value) {
    // Any value other than 0 switches on, so 2 counts like 1. The order 1, 0, 2 makes the last two
    // rounds change the switches, so a click that did nothing would be noticed.
    for (int16_t value : {int16_t{1}, int16_t{0}, int16_t{2}}) {
        const bool on = value != 0;
        Viewer_Lanes::Chk_Show_lanemarks_Click(value);
        Viewer_Lanes::Chk_Show_Goalline_Click(value);
        Viewer_Lanes::Chk_invert_goalline_Click(value);
        EXPECT_EQ(lanes::b_Draw_Lanes, on) << value;
        EXPECT_EQ(lanes::b_Draw_Goalline, on) << value;
        EXPECT_EQ(lanes::b_Invert_Goalline, on) << value;
    }
}

TEST_F(Viewer_Lanes_Test, Test_lane_puts_eight_marks_on_a_diagonal_and_reset_moves_the_goal) {
    // A leftover mark, which the test command has to remove before it adds its own.
    Put_Mark(0, 1, 1);
    Viewer_Lanes::item_test_lane_Click();
    std::vector<Loaded_Mark> expected;
    // The diagonal runs from (220,220) for lane 1 to (360,360) for lane 8.
    for (int16_t i = 1; i <= 8; ++i) expected.push_back({i, 200 + 20 * i, 200 + 20 * i});
    EXPECT_EQ(Loaded_Marks(), expected);

    Viewer_Lanes::item_reset_goalline_Click();
    // The reset works on the g_Goal values, not on the g_View_Goal values that
    // View_Goalline_from_File fills.
    EXPECT_EQ((std::vector<int32_t>{lanes::g_Goal_X1, lanes::g_Goal_Y1, lanes::g_Goal_X2,
                                    lanes::g_Goal_Y2}),
              (std::vector<int32_t>{100, 100, 400, 400}));
}

}  // namespace
