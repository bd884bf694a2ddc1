#pragma once
// The heat a finisher's time is set for: the marathon window's row handled last. "Set time"
// and the older result writers store a time only for a heat that has a start time of day,
// since the elapsed time on show is taken from that start (the viewer's marathon readout
// takes the same start), and a heat ID of its own, under which the result file keeps the
// heat's competitors (Marathon_Heat_Number). Otherwise they write nothing and say why.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Marathon_Selected_Heat {

// The marathon window's selected row as it stands.
struct Heat {
    int16_t heat = 0;     // 1 to 30; 0 while no heat is selected
    bool listed = false;  // the table shows a marathon file, not its boxes' design texts
    std::string number;   // the heat-number box: the heat ID the set-time window shows
    std::string name;     // the heat-name box
    std::string start;    // the start box
    // The other rows (0 to 29) whose heat-number box holds the same heat ID.
    std::vector<int16_t> rows_sharing_number;
};

// The heat's start as seconds of the day: empty when no heat is selected, the table shows
// no marathon file, or the start box holds no time of day (empty, or a text the viewer
// cannot take an elapsed time from).
std::optional<int32_t> Start_Seconds(const Heat& heat);

// What the operator is told when no time can be set for the heat: no heat selected, no
// marathon file, no start time, a start time that is not a time of day, no heat ID, or a
// heat ID that another row holds too. Empty when a time can be set.
std::optional<std::string> Refusal(const Heat& heat);

}  // namespace Marathon_Selected_Heat
