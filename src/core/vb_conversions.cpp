/*
 * Turns doubles, texts and wide integers into narrower numbers, raising a run-time error where a
 * plain cast would lose the value. Texts pass through CDbl first, so CInt and CLng round and
 * range-check them just like doubles.
 */
#include "core/vb_conversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/vb_error.h"

namespace vb {
namespace {

using platform::raise_error;
namespace err = platform::vb_err;

template <class T>
T narrow(double value) {
    // NaN compares false with both limits below, so without this test it would reach the cast.
    if (std::isnan(value)) raise_error(err::Overflow);
    // Rounding precedes the range test: for int16_t, 32767.4 becomes 32767 and fits, while 32767.5
    // becomes 32768 and overflows.
    const double r = Round_Half_Even(value);
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        raise_error(err::Overflow);
    return static_cast<T>(r);
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

double Round_Half_Even(double value) {
    // Halves go to even only under the default floating-point rounding mode, which nearbyint
    // follows.
    return std::nearbyint(value);
}

int16_t CInt(double value) {
    return narrow<int16_t>(value);
}
int32_t CLng(double value) {
    return narrow<int32_t>(value);
}
uint8_t CByte(double value) {
    return narrow<uint8_t>(value);
}

double CDbl(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    // from_chars takes a leading minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) raise_error(err::Type_mismatch);
    double value = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) raise_error(err::Overflow);
    // The end test rejects "12abc"; from_chars also accepts "inf" and "nan", which isfinite turns
    // away.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        raise_error(err::Type_mismatch);
    return value;
}

int16_t CInt(std::string_view text) {
    return CInt(CDbl(text));
}
int32_t CLng(std::string_view text) {
    return CLng(CDbl(text));
}

int16_t To_Int16(int64_t value) {
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        raise_error(err::Overflow);
    return static_cast<int16_t>(value);
}

int32_t To_Int32(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        raise_error(err::Overflow);
    return static_cast<int32_t>(value);
}

}  // namespace vb
