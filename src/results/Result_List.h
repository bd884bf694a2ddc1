#pragma once
// The texts of the result rows and the lane-mark times that the ranked table of the open
// heat gives: one row per ranked entry in place order (empty lanes rank last and end the
// list), with its place, lane, race time less the start correction or status code, and
// gap to the winner; and the count of entries with a real race time.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "results/Lane_Result.h"

struct Result_Row_Texts {
    std::string rank;  // the place: rows are counted, a status code follows the timed rows
    std::string lane;
    // Empty optional: the label keeps the text it had (a status-code row's gap, and the
    // time and gap of an entry between the real times and the status codes).
    std::optional<std::string> time;
    std::optional<std::string> delta;

    friend bool operator==(const Result_Row_Texts&, const Result_Row_Texts&) = default;
};

struct Lane_Mark_Time {
    int16_t lane = 0;
    int32_t time = 0;  // the ranked time or status code

    friend bool operator==(const Lane_Mark_Time&, const Lane_Mark_Time&) = default;
};

struct Result_List {
    std::vector<Result_Row_Texts> rows;  // every ranked entry, also past the window's rows
    std::vector<Lane_Mark_Time> lane_times;
    int16_t timed_places = 0;
};

// "DSQ", "DNS" or "DNF" for a status code; empty for anything else.
std::optional<std::string> Status_Code_Row_Text(int32_t time);

// The list of the ranked table. `start_correction` is asked for every row with a real
// race time (the header holds it); the time shown is the race time less it, the gap is
// taken from the uncorrected times, so a correction moves the times and never the gaps.
Result_List Make_Result_List(const Place_Table& places,
                             const std::function<int32_t()>& start_correction);
