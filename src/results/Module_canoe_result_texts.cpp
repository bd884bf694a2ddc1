/*
 * Cuts the heat number out of a recording's file name and splits a millisecond time into its clock
 * parts. The two functions are independent and keep no state.
 */
#include "results/Module_canoe_result_texts.h"

#include "core/Error_Trap.h"
#include "core/Non_dependant_texts.h"

namespace Module_canoe {

std::string Heat_number_from_Filename(std::string_view name) {
    std::string heat_number;
    Error_Trap trap("Heat_number_from_Filename", "Module", "Module_canoe");
    trap.run([&] {
        constexpr std::string_view::size_type word_length = 4;  // "Heat"
        trap.line = 10;
        // Positions from Last_InStr count from 1, with 0 for no match, while string_view counts
        // from 0; hence the "word - 1" below.
        int32_t word = Non_dependant::Last_InStr(1, name, "Heat");
        if (word == 0) word = Non_dependant::Last_InStr(1, name, "heat");
        if (word == 0) return;
        trap.line = 20;
        const auto underscore = name.find('_', static_cast<std::size_t>(word - 1));
        if (underscore == std::string_view::npos) return;
        const auto number_start = static_cast<std::size_t>(word - 1) + word_length;
        // "Heat_" with nothing between gives an empty text. For "heat7_final.ve2" word is 1,
        // number_start 4 and underscore 5, which leaves the one character "7".
        if (underscore <= number_start) return;
        heat_number = std::string(name.substr(number_start, underscore - number_start));
    });
    return heat_number;
}

int16_t Display_mill_hms(std::string_view unit, int32_t milliseconds) {
    // Integer arithmetic with division truncated toward zero, as C++ divides.
    const int32_t day_part = milliseconds % 86400000;
    // Each step takes the larger unit off the rest: 3723450 ms gives 1 hour, rest 123450, then 2
    // minutes, rest 3450, then 3 seconds and 450 thousandths, so "t" gives 45. A negative time
    // makes negative parts: -61000 ms gives -1 minute and -1 second.
    const int32_t hours = day_part / 3600000;
    const int32_t minute_rest = day_part - hours * 3600000;
    const int32_t minutes = minute_rest / 60000;
    const int32_t second_rest = minute_rest - minutes * 60000;
    const int32_t seconds = second_rest / 1000;
    const int32_t thousandths = second_rest - seconds * 1000;
    if (unit == "h") return static_cast<int16_t>(hours);
    if (unit == "m") return static_cast<int16_t>(minutes);
    if (unit == "s") return static_cast<int16_t>(seconds);
    if (unit == "t") {
        // Hundredths rounded toward minus infinity: -345 ms gives -35.
        const int32_t hundredths = thousandths >= 0 ? thousandths / 10 : -((-thousandths + 9) / 10);
        return static_cast<int16_t>(hundredths);
    }
    return 0;
}

}  // namespace Module_canoe
