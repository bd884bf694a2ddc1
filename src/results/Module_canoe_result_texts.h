#pragma once
// Two text functions of the result procedures: the heat number in a recording's file
// name, and the clock components of a millisecond time.
#include <cstdint>
#include <string>
#include <string_view>

namespace Module_canoe {

// The text between the last "Heat" (or, when there is none, the last "heat") of the name
// and the first "_" after it: "RegattaHeatA1 2013_06_09 14_39_00.ve2" gives "A1 2013",
// "heat7_final.ve2" gives "7". Empty when there is no such word or no "_" after it.
std::string Heat_number_from_Filename(std::string_view name);

// One clock component of a time in milliseconds, taken modulo one day (the sign stays):
// unit "h" the hours, "m" the minutes, "s" the seconds, "t" the hundredths (rounded down);
// any other unit (letter case counts) gives 0. Traps nothing.
int16_t Display_mill_hms(std::string_view unit, int32_t milliseconds);

}  // namespace Module_canoe
