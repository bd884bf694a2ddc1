// The texts of the result rows made from a ranked table: places counted by rows, race
// times less the start correction, gaps to the winner from the uncorrected times, status
// codes, and the lane-mark times and count of timed places that go with them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "results/Lane_Result.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Result_List.h"
#include "results/Viewer_Results.h"

namespace {

using Rows = std::vector<Result_Row_Texts>;
// Marks a row text that is absent; an empty string in its place would not compare equal.
constexpr std::nullopt_t keeps = std::nullopt;

// A ranked table from entries in place order; the places behind them are empty.
Place_Table ranked(const std::vector<Lane_Result>& entries) {
    Place_Table places;
    // Each place is emptied first, because the list makes no rows for empty places. Entries then
    // fill the table from its first index, so there must be no more of them than places.
    for (Lane_Result& place : places) place = {0, Time_Empty, 0, 0};
    int32_t index = Place_Table::first;
    for (const Lane_Result& entry : entries) places[index++] = entry;
    return places;
}

// Make_Result_List takes the correction as a callable, not a number; this one returns the same
// value on every call.
Result_List list_of(const Place_Table& places, int32_t correction = 0) {
    return Make_Result_List(places, [=] { return correction; });
}

// An entry holds lane, time in milliseconds, click time and goal field; a row holds place, lane,
// time and gap texts. The name becomes part of the test's name, so it must be unique and use only
// letters, digits and underscores.
struct Row_Case {
    const char* name;
    std::vector<Lane_Result> entries;
    int32_t correction;
    Rows rows;
    int16_t timed_places;
};

class Result_List_Rows : public ::testing::TestWithParam<Row_Case> {};

TEST_P(Result_List_Rows, Ranked_entries_give_these_rows) {
    const Row_Case& c = GetParam();
    const Result_List list = list_of(ranked(c.entries), c.correction);
    // Rows and count are compared separately because untimed entries add a row but not a timed
    // place.
    EXPECT_EQ(list.rows, c.rows);
    EXPECT_EQ(list.timed_places, c.timed_places);
}

// With a correction of 1'000, finishes of 61'000 and 62'000 show as 01:00,00 and 01:01,00, yet the
// gap stays 62'000 - 61'000, or +1,00. A finish of 500 becomes -500 and shows as -00:00,50. Place
// numbers run on through codes and rows without texts. The value 10'000'000 already counts as no
// real time, whereas 9'999'999 is still timed in the test of extremes below.
INSTANTIATE_TEST_SUITE_P(
    Cases, Result_List_Rows,
    ::testing::Values(
        Row_Case{"two_times_and_a_disqualified_lane",
                 {{4, 61'230, 1, 10}, {2, 61'750, 2, 12}, {5, Time_DSQ, 3, 0}},
                 0,
                 {{"1", "4", " 01:01,23", "+0,00"},
                  {"2", "2", " 01:01,75", "+0,52"},
                  {"3", "5", "DSQ", keeps}},
                 2},
        Row_Case{"a_correction_moves_the_times_and_not_the_gaps",
                 {{1, 61'000, 1, 10}, {3, 62'000, 2, 12}},
                 1'000,
                 {{"1", "1", " 01:00,00", "+0,00"}, {"2", "3", " 01:01,00", "+1,00"}},
                 2},
        Row_Case{"a_time_before_the_corrected_start_is_negative",
                 {{0, 500, 1, 1}},
                 1'000,
                 {{"1", "0", "-00:00,50", "+0,00"}},
                 1},
        Row_Case{"an_hour_and_more",
                 {{1, 3'723'450, 1, 1}, {2, 3'783'450, 2, 2}},
                 0,
                 {{"1", "1", " 1:02:03,45", "+0,00"}, {"2", "2", " 1:03:03,45", "+1:00,00"}},
                 2},
        Row_Case{"the_status_codes_follow_the_timed_rows",
                 {{7, 50'000, 1, 1}, {1, Time_DSQ, 0, 0}, {2, Time_DNS, 0, 0}, {3, Time_DNF, 0, 0}},
                 0,
                 {{"1", "7", " 00:50,00", "+0,00"},
                  {"2", "1", "DSQ", keeps},
                  {"3", "2", "DNS", keeps},
                  {"4", "3", "DNF", keeps}},
                 1},
        Row_Case{
            "a_time_between_real_times_and_codes_has_a_row_without_texts",
            {{1, 40'000, 1, 1}, {6, 10'000'000, 2, 2}, {8, 100'000'000, 3, 3}},
            0,
            {{"1", "1", " 00:40,00", "+0,00"}, {"2", "6", keeps, keeps}, {"3", "8", keeps, keeps}},
            1},
        Row_Case{"an_empty_heat_has_no_rows", {}, 0, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Result_List, The_correction_is_asked_for_each_timed_row_only) {
    int asked = 0;
    const Result_List list =
        Make_Result_List(ranked({{1, 1'000, 1, 1}, {2, 2'000, 2, 2}, {3, Time_DNF, 0, 0}}), [&] {
            // The counter is captured by reference so that calls made inside Make_Result_List show
            // here. The DNF entry has no race time to correct, so three rows cause two calls.
            ++asked;
            return 0;
        });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(list.rows.size(), 3u);
}

TEST(Result_List, Extreme_corrections_and_times_give_texts_without_overflow) {
    // The race time is the finish less the correction, taken whole and shown within one
    // day (its sign kept); the gap is taken whole as well.
    const struct {
        int32_t correction;
        Rows rows;
    } cases[] = {
        {INT32_MIN,
         {{"1", "1", " 16:58:03,64", "+0,00"}, {"2", "2", " 23:18:03,64", "+6:19:59,99"}}},
        {INT32_MAX, {{"1", "1", "-04:43,64", "+0,00"}, {"2", "2", "-17:44:43,64", "+6:19:59,99"}}},
    };
    for (const auto& c : cases) {
        // For INT32_MIN the second row is 9'999'999 + 2'147'483'648 = 2'157'483'647 ms, more than
        // 32 bits hold. Taking off 24 whole days leaves 83'883'647 ms, shown as 23:18:03,64 with
        // the last digit cut, not rounded. The gap of 2'009'999'999 ms loses 23 days and leaves
        // 6:19:59,99 under both corrections.
        const Result_List list =
            list_of(ranked({{1, -2'000'000'000, 1, 1}, {2, 9'999'999, 2, 2}}), c.correction);
        EXPECT_EQ(list.rows, c.rows) << c.correction;
        EXPECT_EQ(list.timed_places, 2);
    }
}

TEST(Result_List, Ties_ranked_by_the_earlier_attachment_get_places_of_their_own) {
    Module_canoe::Reset_Result_Globals();
    // Lane 3 attached last, lanes 1 and 5 at the same time and tick: the lower lane first.
    for (int16_t lane = 0; lane <= 15; ++lane)
        Module_canoe::Lane_all_Heats_Array[lane] = {lane, Time_Empty, 0, 0};
    // The finish times are equal, so the third value, the click time, decides: 400 comes before
    // 900. The fourth value plays no part, since lane 1 leads lane 5 despite its higher one.
    Module_canoe::Lane_all_Heats_Array[3] = {3, 45'000, 900, 30};
    Module_canoe::Lane_all_Heats_Array[5] = {5, 45'000, 400, 31};
    Module_canoe::Lane_all_Heats_Array[1] = {1, 45'000, 400, 32};
    // The copy must come before the sort: the lanes were set in the table of all heats, while the
    // sort and the list work on the active heat's table.
    Viewer_Results::Copy_Active_Heat();
    Viewer_Results::Lane_Active_Heat_Array_Sort();

    const Result_List list = list_of(Module_canoe::Lane_Active_Heat_Array);

    // Tied rows still count 1, 2, 3, and each shows a gap of zero to the winner.
    EXPECT_EQ(list.rows, (Rows{{"1", "1", " 00:45,00", "+0,00"},
                               {"2", "5", " 00:45,00", "+0,00"},
                               {"3", "3", " 00:45,00", "+0,00"}}));
    EXPECT_EQ(list.lane_times,
              (std::vector<Lane_Mark_Time>{{1, 45'000}, {5, 45'000}, {3, 45'000}}));
    // This test has no fixture to clean up after it, and the tables are global, so it empties them
    // for whichever test runs next.
    Module_canoe::Reset_Result_Globals();
}

TEST(Result_List, Every_ranked_entry_gives_a_row_and_a_lane_time_also_past_twelve) {
    std::vector<Lane_Result> entries;
    for (int16_t lane = 0; lane < 14; ++lane)
        entries.push_back({lane, 30'000 + lane * 10, lane, 1});
    entries.push_back({14, Time_DNS, 0, 0});
    const Result_List list = list_of(ranked(entries));
    EXPECT_EQ(list.rows.size(), 15u);
    // Index 13 holds lane 13, which finished at 30'130 against the winner's 30'000; the gap of 130
    // ms shows as +0,13.
    EXPECT_EQ(list.rows[13].delta, "+0,13");
    // Lane times carry the status code itself in place of a time, so the untimed lane is listed
    // here although timed_places leaves it out.
    EXPECT_EQ(list.lane_times.back(), (Lane_Mark_Time{14, Time_DNS}));
    EXPECT_EQ(list.timed_places, 14);
}

}  // namespace
