/*
 * Gives the PC clock as a time-of-day text and turns two such texts into a signed elapsed time.
 */
#include "marathon/Marathon_Clock.h"

#include <cstdio>

#include "core/Non_dependant_times.h"
#include "platform/clock.h"

namespace Marathon_Clock {

std::string Time_Of_Day_Text() {
    const auto now = platform::clock::now();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return text;
}

std::optional<Elapsed> Elapsed_Since(std::string_view start, std::string_view now) {
    const auto from = Non_dependant::Time_Of_Day_Seconds(start);
    const auto to = Non_dependant::Time_Of_Day_Seconds(now);
    if (!from || !to) return std::nullopt;
    int32_t d = *to - *from;
    Elapsed elapsed;
    // The sign comes off before the split, or each part would carry its own minus: start 14:05:30
    // and now 14:04:45 differ by -45, shown as "-00:00:45".
    if (d < 0) {
        d = -d;
        elapsed.before_start = true;
    }
    char text[24];
    std::snprintf(text, sizeof text, "%s%02d:%02d:%02d", elapsed.before_start ? "-" : "", d / 3600,
                  (d / 60) % 60, d % 60);
    elapsed.text = text;
    return elapsed;
}

}  // namespace Marathon_Clock
