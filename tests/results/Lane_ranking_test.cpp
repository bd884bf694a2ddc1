// Ranking the lane table into places, and the lookups of places, lanes and goal fields
// in the ranked table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "result_test_support.h"
#include "results/Lane_Result.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Module_canoe_results.h"
#include "results/Viewer_Results.h"
#include "viewer/Module_canoe_lane_globals.h"

namespace {

using namespace results_test;
using Module_canoe::Lane_Active_Heat_Array;

// Fixture whose tests write lanes into the lane table, call rank() and then read the ranked table,
// which is indexed by place from 1 to 16.
class Lane_Ranking_Test : public Result_Test {
  protected:
    // Every lane empty and attached at tick 0, then the lanes given.
    void SetUp() override {
        Result_Test::SetUp();
        // Lanes a test leaves alone stay empty, so they rank behind the ones it sets, in lane
        // order.
        for (int16_t lane = 0; lane <= 15; ++lane) set_lane(lane, Time_Empty);
    }

    // The copy must come first: the sort works on Lane_Active_Heat_Array, which the copy fills
    // from Lane_all_Heats_Array. Sorting alone would rank the earlier contents.
    static void rank() {
        Viewer_Results::Copy_Active_Heat();
        Viewer_Results::Lane_Active_Heat_Array_Sort();
    }
};

// ---- Ranking ----

TEST_F(Lane_Ranking_Test, Equal_times_rank_the_earlier_attachment_first_then_the_lower_lane) {
    // Lane 7 leads with the shortest time. Of the three at 61'230, tick 5'000 puts lane 9 last,
    // and lanes 4 and 12 share tick 4'000, so the lower lane number decides.
    set_lane(9, 61'230, 5'000, 3'062);
    set_lane(4, 61'230, 4'000, 3'061);  // same time, attached earlier
    set_lane(7, 60'000, 9'000, 3'000);
    set_lane(12, 61'230, 4'000, 3'061);  // same time and tick as lane 4
    rank();
    const std::vector<int16_t> lanes = ranked_lanes();
    EXPECT_EQ(std::vector<int16_t>(lanes.begin(), lanes.begin() + 4),
              (std::vector<int16_t>{7, 4, 12, 9}));
    // Every field travels with its lane.
    EXPECT_EQ(Lane_Active_Heat_Array[2], (Lane_Result{4, 61'230, 4'000, 3'061}));
    EXPECT_EQ(Lane_Active_Heat_Array[4], (Lane_Result{9, 61'230, 5'000, 3'062}));
}

TEST_F(Lane_Ranking_Test, Status_codes_follow_every_time_in_the_order_DSQ_DNS_DNF_and_empty_last) {
    set_lane(0, Time_DNF);
    set_lane(1, 9'999'999, 10);  // the longest real time
    set_lane(2, Time_DSQ);
    set_lane(3, Time_DNS);
    set_lane(5, 44'000, 30);
    set_lane(6, Time_DSQ);
    set_lane(8, 0, 40);  // a time of 0 ms is still a time
    rank();
    // The real times come first as 0, 44'000 and 9'999'999 (lanes 8, 5, 1), then DSQ in lanes 2
    // and 6, DNS in 3, DNF in 0, and the empty lanes by number.
    EXPECT_EQ(ranked_lanes(),
              (std::vector<int16_t>{8, 5, 1, 2, 6, 3, 0, 4, 7, 9, 10, 11, 12, 13, 14, 15}));
}

TEST_F(Lane_Ranking_Test, A_table_in_reverse_order_is_fully_ranked) {
    // Times fall from 100'000 in lane 0 to 85'000 in lane 15 while the ticks rise, so a sort that
    // put the tick before the time would give the opposite order.
    for (int16_t lane = 0; lane <= 15; ++lane) set_lane(lane, 100'000 - lane * 1'000, lane);
    rank();
    std::vector<int16_t> expected;
    for (int16_t lane = 15; lane >= 0; --lane) expected.push_back(lane);
    EXPECT_EQ(ranked_lanes(), expected);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Lane_Ranking_Test, Empty_lanes_alone_keep_lane_order) {
    // All sixteen entries tie on time and tick, which leaves the lane number as the deciding key.
    rank();
    std::vector<int16_t> expected;
    for (int16_t lane = 0; lane <= 15; ++lane) expected.push_back(lane);
    EXPECT_EQ(ranked_lanes(), expected);
}

TEST_F(Lane_Ranking_Test, A_copy_renumbers_the_places_by_lane_whatever_the_table_held) {
    // The copy takes the lane from the position in the table: index 3 becomes lane 3 at place 4,
    // and the stored 11 is dropped.
    Module_canoe::Lane_all_Heats_Array[3] = {11, 50'000, 7, 2'500};  // a stale lane number
    Viewer_Results::Copy_Active_Heat();
    EXPECT_EQ(Lane_Active_Heat_Array[4], (Lane_Result{3, 50'000, 7, 2'500}));
}

// ---- Lane_To_Place ----

TEST_F(Lane_Ranking_Test, Only_lanes_with_a_real_time_have_a_place) {
    set_lane(2, 50'000);
    set_lane(6, 51'000);
    set_lane(3, Time_DSQ);
    set_lane(4, Time_DNF);
    rank();
    struct Case {
        int16_t lane;
        int16_t place;
    };
    // Disqualified, unfinished and empty lanes give 0, and so do 16 and -1, which lie outside
    // lanes 0 to 15. Callers can take 0 as "no place".
    for (const Case c :
         {Case{2, 1}, Case{6, 2}, Case{3, 0}, Case{4, 0}, Case{0, 0}, Case{16, 0}, Case{-1, 0}}) {
        EXPECT_EQ(Module_canoe::Lane_To_Place(c.lane), c.place) << "lane " << c.lane;
    }
}

TEST_F(Lane_Ranking_Test, Before_the_first_rebuild_lane_0_stands_at_place_1) {
    // Place 1 then holds lane 0 with time 0, which counts as a real time, so lane 0 is found
    // there. No entry carries lane 3.
    Module_canoe::Reset_Result_Globals();  // the zero-filled start of a run
    EXPECT_EQ(Module_canoe::Lane_To_Place(0), 1);
    EXPECT_EQ(Module_canoe::Lane_To_Place(3), 0);
    EXPECT_EQ(Module_canoe::Go_to_Goal_field(1), 0);
}

// ---- Go_to_Goal_field ----

TEST_F(Lane_Ranking_Test, Goal_field_of_a_place_and_of_values_that_are_no_place) {
    set_lane(5, 48'000, 1, 2'401);
    set_lane(1, 49'000, 2, 2'450);
    set_lane(7, Time_DNS);
    set_lane(8, 70'000, 3, 40'001);  // beyond 16 bits: a recording longer than 10 minutes
    rank();
    struct Case {
        double place;
        int32_t field;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1.4 reads place 1 and 2.5 reads place 2; rounding 2.5 up would return 40'001. Place 4 is the
    // DNS lane, whose field is 0. 1e12 and NaN have no 32-bit integer value, so they must be
    // caught before a conversion.
    for (const Case c : {Case{1, 2'401}, Case{2, 2'450}, Case{3, 40'001}, Case{1.4, 2'401},
                         Case{2.5, 2'450}, Case{4, 0}, Case{0, 0}, Case{17, 0}, Case{-1, 0},
                         Case{16.6, 0}, Case{1e12, 0}, Case{nan, 0}}) {
        EXPECT_EQ(Module_canoe::Go_to_Goal_field(c.place), c.field) << "place " << c.place;
    }
    EXPECT_TRUE(reports.empty());
}

// ---- Find_Place ----

TEST_F(Lane_Ranking_Test, Find_place_searches_only_as_many_places_as_there_are_lane_marks) {
    set_lane(3, 50'000);
    set_lane(9, 51'000);
    set_lane(12, 52'000);
    rank();
    // The number of marks in col_Lanes limits the search, so with two marks only places 1 and 2
    // are looked at.
    for (int i = 0; i < 2; ++i) Module_canoe::col_Lanes.Add(Cls_lane());
    EXPECT_EQ(Module_canoe::Find_Place(3), 1);
    EXPECT_EQ(Module_canoe::Find_Place(9), 2);
    EXPECT_EQ(Module_canoe::Find_Place(12), 0);  // place 3 lies beyond two marks
    // A fraction matches no lane; cutting 3.5 down to 3 would wrongly give place 1.
    EXPECT_EQ(Module_canoe::Find_Place(3.5), 0);
    // With 22 marks the search has to stop at place 16, because a higher index into the place
    // table throws.
    for (int i = 0; i < 20; ++i) Module_canoe::col_Lanes.Add(Cls_lane());  // more marks than places
    // Lane 15 is empty and ranks last, yet its place is returned: unlike Lane_To_Place, this
    // lookup does not ask for a real time.
    EXPECT_EQ(Module_canoe::Find_Place(15), 16);
    EXPECT_EQ(Module_canoe::Find_Place(40), 0);
}

TEST(Lane_Result_Table_Test, An_index_outside_the_table_is_subscript_out_of_range) {
    Place_Table places;
    // Places run from 1 to 16, so 16 is the last valid index and 0 is already outside.
    EXPECT_NO_THROW(places[16]);
    try {
        places[0];
        FAIL() << "place 0 was accepted";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), platform::vb_err::Subscript_out_of_range);
    }
}

}  // namespace
