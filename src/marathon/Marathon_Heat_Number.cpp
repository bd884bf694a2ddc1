#include "marathon/Marathon_Heat_Number.h"

namespace Marathon_Heat_Number {
namespace {

// A text without the blanks around it.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A text of the table quoted in a message, cut where it would make the message unreadable.
std::string Shown(std::string_view text) {
    constexpr std::size_t most = 40;
    return text.size() > most ? std::string(text.substr(0, most)) + "..." : std::string(text);
}

// The row as the operator sees it: its place in the table, counted from 1, and its heat
// name when it has one.
std::string Row_Called(int16_t row, std::string_view name) {
    std::string called = "row " + std::to_string(row + 1);
    const std::string_view shown = Trimmed(name);
    if (!shown.empty()) called += " (\"" + Shown(shown) + "\")";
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
    return Trimmed(number);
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
    return "Heat ID " + Shown(id) + " of " + Row_Called(row, name) + " is also given in " +
           Rows_Listed(sharing) + "! Each heat needs a Heat ID of its own.";
}

}  // namespace Marathon_Heat_Number
