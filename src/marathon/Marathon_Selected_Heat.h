#pragma once
// The heat a finisher's time is set for: the marathon window's row handled last. "Set time"
// and the older result writers store a time only for a heat that has a start time of day,
// since the elapsed time on show is taken from that start; the viewer's marathon readout
// takes the same start. Without one they write nothing and say why.
#include <cstdint>
#include <optional>
#include <string>

namespace Marathon_Selected_Heat {

// The marathon window's selected row as it stands.
struct Heat {
    int16_t heat = 0;     // 1 to 30; 0 while no heat is selected
    bool listed = false;  // the table shows a marathon file, not its boxes' design texts
    std::string number;   // the heat-number box: the heat ID the set-time window shows
    std::string name;     // the heat-name box
    std::string start;    // the start box
};

// The heat's start as seconds of the day: empty when no heat is selected, the table shows
// no marathon file, or the start box holds no time of day (empty, or a text the viewer
// cannot take an elapsed time from).
std::optional<int32_t> Start_Seconds(const Heat& heat);

// What the operator is told when no time can be set for the heat: no heat selected, no
// marathon file, no start time, or a start time that is not a time of day. Empty when a
// time can be set.
std::optional<std::string> Refusal(const Heat& heat);

}  // namespace Marathon_Selected_Heat
