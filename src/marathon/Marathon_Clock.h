#pragma once
// The times of the marathon window: the time of day as the start signal and the PC clock
// give it ("14:05:30"), and the elapsed time of a heat from its start time of day to now,
// or the time still to go before a start that lies ahead.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Marathon_Clock {

// The current time of day, "hh:mm:ss" (24-hour).
std::string Time_Of_Day_Text();

struct Elapsed {
    std::string text;  // "01:02:03", or "-00:00:45" before the start
    bool before_start = false;
};

// The elapsed time from a start time of day to now, both read as times of day the way the
// viewer and the set-time window read a start (Non_dependant::Time_Of_Day_Seconds: 24-hour
// or with AM/PM, a date in front allowed): hours, minutes and seconds with at least two
// digits each, "-" in front when the start lies ahead. Empty when either text is not a
// time of day.
std::optional<Elapsed> Elapsed_Since(std::string_view start, std::string_view now);

}  // namespace Marathon_Clock
