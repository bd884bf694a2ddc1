/*
 * Start stores one reading of each counter, and Rate_Text later divides the growth of the cycle
 * count by the elapsed whole seconds. Start must come first, since otherwise both differences are
 * measured from zero. Raw counts stay integers until the last step.
 */
#include "core/Clock_Calibration.h"

#include <cstdio>

#include "core/vb_conversions.h"
#include "platform/clock.h"
#include "platform/image_routines.h"

namespace {

constexpr int64_t Fixed_Point_Scale = 10'000;

}  // namespace

Clock_Calibration::Clock_Calibration(Cycle_Counter counter)
    : counter_(counter ? std::move(counter) : &platform::image_routines::GetCycleCount) {}

void Clock_Calibration::Start() {
    start_count_ = counter_();
    start_tick_ = platform::clock::pc_milliseconds();
}

std::string Clock_Calibration::Reading_Text() const {
    return Fixed_Point_Text(counter_());
}

std::optional<std::string> Clock_Calibration::Rate_Text() const {
    // The counter only grows; its difference is taken modulo 2^64 like the tick's modulo
    // 2^32, so neither counter passing its end gives a false figure.
    const auto cycles = static_cast<int64_t>(static_cast<uint64_t>(counter_()) -
                                             static_cast<uint64_t>(start_count_));
    const int32_t elapsed =
        platform::clock::tick_difference(platform::clock::pc_milliseconds(), start_tick_);
    // Rounding makes 500 ms 0 seconds, which yields no rate, while 1500 ms and 2500 ms both count
    // as 2.
    const int32_t seconds = vb::CLng(elapsed / 1000.0);
    if (seconds == 0) return std::nullopt;
    // Whole and fractional parts are converted separately: 123456789 cycles become 12345 + 0.6789.
    const double fixed_cycles = static_cast<double>(cycles / Fixed_Point_Scale) +
                                static_cast<double>(cycles % Fixed_Point_Scale) / Fixed_Point_Scale;
    return Double_Text(fixed_cycles / seconds);
}

std::string Clock_Calibration::Fixed_Point_Text(int64_t raw_count) {
    const bool negative = raw_count < 0;
    // Negating in unsigned arithmetic also works for the lowest int64_t, whose positive
    // counterpart does not fit the signed type.
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(raw_count) : static_cast<uint64_t>(raw_count);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / Fixed_Point_Scale);
    uint64_t fraction = magnitude % Fixed_Point_Scale;
    if (fraction == 0) return text;
    int digits = 4;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    std::string decimals = std::to_string(fraction);
    // Restores zeros between the point and the first digit: 10050 leaves fraction 5 and digits 3,
    // so "5" becomes "005" and the text "1.005".
    decimals.insert(0, static_cast<size_t>(digits) - decimals.size(), '0');
    return text + "." + decimals;
}

std::string Clock_Calibration::Double_Text(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}
