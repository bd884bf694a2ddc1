#include "marathon/Marathon_Selected_Heat.h"

#include "core/Non_dependant_times.h"
#include "marathon/Marathon_File.h"
#include "marathon/Marathon_Heat_Number.h"

namespace Marathon_Selected_Heat {
namespace {

bool Selected(const Heat& heat) {
    return heat.heat >= 1 && heat.heat <= Marathon_File::Heat_Count;
}

bool Blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// The heat as the operator knows it: its heat ID, or its row's heat number while its
// heat-number box is empty.
std::string Heat_Called(const Heat& heat) {
    const std::string_view id = Marathon_Heat_Number::Heat_ID(heat.number);
    return "Heat " + (id.empty() ? std::to_string(heat.heat) : std::string(id));
}

// A start text quoted in a message, cut where it would make the message unreadable.
std::string Quoted(const std::string& text) {
    constexpr std::size_t most = 40;
    return "\"" + (text.size() > most ? text.substr(0, most) + "..." : text) + "\"";
}

}  // namespace

std::optional<int32_t> Start_Seconds(const Heat& heat) {
    if (!Selected(heat) || !heat.listed) return std::nullopt;
    return Non_dependant::Time_Of_Day_Seconds(heat.start);
}

std::optional<std::string> Refusal(const Heat& heat) {
    if (!Selected(heat)) {
        return "No heat selected! Click the heat's number in the marathon window.";
    }
    if (!heat.listed) {
        return "No marathon file! Create one or copy the front office's in the marathon "
               "window first.";
    }
    if (Start_Seconds(heat)) {
        return Marathon_Heat_Number::Refusal(static_cast<int16_t>(heat.heat - 1), heat.number,
                                             heat.name, heat.rows_sharing_number);
    }
    if (Blank(heat.start)) {
        return Heat_Called(heat) + " has no start time! Start it in the marathon window first.";
    }
    return Heat_Called(heat) + " has no start time that can be read: " + Quoted(heat.start) +
           " is not a time of day! Correct it in the marathon window first.";
}

}  // namespace Marathon_Selected_Heat
