#include "results/Result_List.h"

#include "core/Non_dependant_times.h"

namespace {

constexpr int64_t Day_ms = 86'400'000;

// A difference of two 32-bit times taken in 64 bits and brought within one day (the sign
// stays), which is all the time text shows of it; so no difference overflows.
int32_t Within_Day(int64_t difference) {
    return static_cast<int32_t>(difference % Day_ms);
}

}  // namespace

std::optional<std::string> Status_Code_Row_Text(int32_t time) {
    switch (time) {
        case Time_DSQ:
            return "DSQ";
        case Time_DNS:
            return "DNS";
        case Time_DNF:
            return "DNF";
        default:
            return std::nullopt;
    }
}

Result_List Make_Result_List(const Place_Table& places,
                             const std::function<int32_t()>& start_correction) {
    Result_List list;
    const int32_t winner = places[Place_Table::first].time;
    int16_t place = 0;
    for (const Lane_Result& entry : places) {
        // Empty lanes rank last: the rest of the table is empty too.
        if (entry.time >= Time_Empty) break;
        ++place;
        Result_Row_Texts row;
        row.rank = std::to_string(place);
        row.lane = std::to_string(entry.lane);
        if (Is_Real_Time(entry.time)) {
            const int32_t correction = start_correction();
            row.time =
                Non_dependant::Display_Mill_Time(Within_Day(int64_t{entry.time} - correction), 0);
            row.delta =
                "+" + Non_dependant::Display_Mill_Time(Within_Day(int64_t{entry.time} - winner), 1);
            ++list.timed_places;
        } else {
            row.time = Status_Code_Row_Text(entry.time);
        }
        list.rows.push_back(std::move(row));
        list.lane_times.push_back({entry.lane, entry.time});
    }
    return list;
}
