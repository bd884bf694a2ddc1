#pragma once
// The heat-number box is a heat's identifier: the marathon result file keeps each heat's
// competitors under it. A heat is started and given times only while its number names it
// alone: a box that holds no number, or the number of another row, would put two heats'
// competitors under one heat.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Marathon_Heat_Number {

// The heat ID a heat-number box holds: its text without the blanks around it, which the
// operator cannot see. Empty when the box holds no heat ID.
std::string_view Heat_ID(std::string_view number);

// The other rows (0 to 29) whose heat-number box holds the same heat ID as row `row` of
// `numbers` (every row's box, row 0 first); none while row `row` holds no heat ID.
std::vector<int16_t> Rows_Sharing(std::span<const std::string> numbers, int16_t row);

// What the operator is told when the heat of row `row` (0 to 29) has no heat ID of its
// own: its box holds none, or the heat ID of the rows `sharing`. The message names the row
// by its place in the table and by its heat name. Empty when the heat ID names this heat
// alone.
std::optional<std::string> Refusal(int16_t row, std::string_view number, std::string_view name,
                                   std::span<const int16_t> sharing);

}  // namespace Marathon_Heat_Number
