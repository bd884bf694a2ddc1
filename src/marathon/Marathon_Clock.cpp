#include "marathon/Marathon_Clock.h"

#include <cstdio>

#include "platform/clock.h"

namespace Marathon_Clock {
namespace {

// A number of one or two digits at `pos`, moved past.
std::optional<int32_t> two_digits(std::string_view text, std::size_t& pos) {
    int32_t value = 0;
    std::size_t digits = 0;
    while (pos < text.size() && digits < 2 && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

}  // namespace

std::string Time_Of_Day_Text() {
    const auto now = platform::clock::now();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return text;
}

std::optional<int32_t> Seconds_Of_Day(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::size_t pos = 0;
    const auto hours = two_digits(text, pos);
    if (!hours || pos >= text.size() || text[pos++] != ':') return std::nullopt;
    const auto minutes = two_digits(text, pos);
    if (!minutes) return std::nullopt;
    int32_t seconds = 0;
    if (pos < text.size()) {
        if (text[pos++] != ':') return std::nullopt;
        const auto read = two_digits(text, pos);
        if (!read) return std::nullopt;
        seconds = *read;
    }
    if (pos != text.size() || *hours > 23 || *minutes > 59 || seconds > 59) return std::nullopt;
    return *hours * 3600 + *minutes * 60 + seconds;
}

std::optional<Elapsed> Elapsed_Since(std::string_view start, std::string_view now) {
    const auto from = Seconds_Of_Day(start);
    const auto to = Seconds_Of_Day(now);
    if (!from || !to) return std::nullopt;
    int32_t d = *to - *from;
    Elapsed elapsed;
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
