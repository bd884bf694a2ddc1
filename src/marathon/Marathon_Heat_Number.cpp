#include "marathon/Marathon_Heat_Number.h"

namespace Marathon_Heat_Number {
namespace {

constexpr std::string_view Blanks = " \t";

// The row as the operator sees it: its place in the table, counted from 1, and its heat
// name when it has one.
std::string Row_Called(int16_t row, std::string_view name) {
    std::string called = "row " + std::to_string(row + 1);
    const std::string_view shown = Heat_ID(name);
    if (!shown.empty()) called += " (\"" + std::string(shown) + "\")";
    return called;
}

std::string Rows_Listed(std::span<const int16_t> rows) {
    std::string listed = rows.size() > 1 ? "rows " : "row ";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) listed += i + 1 == rows.size() ? " and " : ", ";
        listed += std::to_string(rows[i] + 1);
    }
    return listed;
}

}  // namespace

std::string_view Heat_ID(std::string_view number) {
    const std::size_t first = number.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    return number.substr(first, number.find_last_not_of(Blanks) - first + 1);
}

std::vector<int16_t> Rows_Sharing(std::span<const std::string> numbers, int16_t row) {
    std::vector<int16_t> sharing;
    if (row < 0 || static_cast<std::size_t>(row) >= numbers.size()) return sharing;
    const std::string_view id = Heat_ID(numbers[static_cast<std::size_t>(row)]);
    if (id.empty()) return sharing;
    for (std::size_t other = 0; other < numbers.size(); ++other) {
        if (other != static_cast<std::size_t>(row) && Heat_ID(numbers[other]) == id) {
            sharing.push_back(static_cast<int16_t>(other));
        }
    }
    return sharing;
}

std::optional<std::string> Refusal(int16_t row, std::string_view number, std::string_view name,
                                   std::span<const int16_t> sharing) {
    const std::string_view id = Heat_ID(number);
    if (id.empty()) return "No Heat ID given in " + Row_Called(row, name) + "!";
    if (sharing.empty()) return std::nullopt;
    return "Heat ID " + std::string(id) + " of " + Row_Called(row, name) + " is also given in " +
           Rows_Listed(sharing) + "! Each heat needs a Heat ID of its own.";
}

}  // namespace Marathon_Heat_Number
