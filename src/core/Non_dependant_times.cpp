/*
 * Formats times as fixed-layout texts and reads date and time texts back into seconds of the day.
 * Reading goes through Reader, a cursor over the text that read_date and read_time move forward.
 * Either may fail with the cursor part of the way along, so the caller must reset it before trying
 * another form. The current time comes from platform::clock.
 */
#include "core/Non_dependant_times.h"

#include <cctype>
#include <cstdio>
#include <optional>

#include "core/Helper_Trap.h"
#include "platform/clock.h"

namespace Non_dependant {
namespace {

constexpr int64_t ms_per_day = 86'400'000;

std::string two_digits(int64_t v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(v));
    return buf;
}

// A small reader over a date or time text.
class Reader {
  public:
    explicit Reader(std::string_view text) : s_(text) {}

    bool at_end() const { return i_ == s_.size(); }
    // Moves on only when the character matches, so alternatives can be tried one after the other.
    bool take(char c) {
        if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
        return false;
    }
    bool take_blanks() {
        const std::size_t start = i_;
        while (i_ < s_.size() && s_[i_] == ' ') ++i_;
        return i_ > start;
    }
    // An unsigned number of min_digits to max_digits digits.
    std::optional<int> number(std::size_t min_digits, std::size_t max_digits) {
        std::size_t n = 0;
        int v = 0;
        while (i_ < s_.size() && n < max_digits && std::isdigit(static_cast<unsigned char>(s_[i_])))
            v = v * 10 + (s_[i_++] - '0'), ++n;
        if (n < min_digits) return std::nullopt;
        // A digit beyond the maximum rejects the number instead of splitting it: "123" read as one
        // to two digits gives nothing, not 12. Digits already read stay consumed.
        if (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) return std::nullopt;
        return v;
    }
    // "AM" or "PM" in either case: 0 for AM, 12 for PM.
    std::optional<int> meridiem() {
        // Both letters must be there before the cursor moves; on failure it stays put.
        if (i_ + 2 > s_.size()) return std::nullopt;
        const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_])));
        const char m = static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_ + 1])));
        if (m != 'M' || (a != 'A' && a != 'P')) return std::nullopt;
        i_ += 2;
        return a == 'P' ? 12 : 0;
    }
    std::size_t position() const { return i_; }
    void reset(std::size_t position) { i_ = position; }

  private:
    std::string_view s_;
    std::size_t i_ = 0;
};

bool valid_date(int y, int m, int d) {
    // Four digits can still spell a year such as 0099, which is refused here. The month check also
    // guards the table index below.
    if (y < 100 || m < 1 || m > 12 || d < 1) return false;
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap years only when divisible by 400: 2000-02-29 passes, 1900-02-29 does
    // not.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= days[m - 1] + (m == 2 && leap ? 1 : 0);
}

// "yyyy-mm-dd" or "yyyy/mm/dd".
bool read_date(Reader& r) {
    const auto y = r.number(4, 4);
    if (!y) return false;
    const char sep = r.take('-') ? '-' : (r.take('/') ? '/' : '\0');
    if (!sep) return false;
    const auto m = r.number(1, 2);
    // The second separator must equal the first, so "2013-06/09" is no date.
    if (!m || !r.take(sep)) return false;
    const auto d = r.number(1, 2);
    return d && valid_date(*y, *m, *d);
}

// "h:mm" or "h:mm:ss", optionally followed by AM or PM; the seconds of the day.
std::optional<int32_t> read_time(Reader& r) {
    auto h = r.number(1, 2);
    if (!h || !r.take(':')) return std::nullopt;
    const auto m = r.number(1, 2);
    if (!m || *m > 59) return std::nullopt;
    int s = 0;
    if (r.take(':')) {
        const auto sec = r.number(1, 2);
        if (!sec || *sec > 59) return std::nullopt;
        s = *sec;
    }
    const std::size_t before = r.position();
    r.take_blanks();
    if (const auto half = r.meridiem()) {
        // With AM or PM the hour must be 1 to 12, and 12 counts as 0 before the half day is added:
        // "12:30 AM" gives 1800, "12:30 PM" gives 45000.
        if (*h < 1 || *h > 12) return std::nullopt;
        *h = *h % 12 + *half;
    } else {
        // Blanks skipped while looking for AM or PM are given back when neither follows.
        r.reset(before);
        if (*h > 23) return std::nullopt;
    }
    return *h * 3600 + *m * 60 + s;
}

}  // namespace

int32_t Get_Mill_Tick() {
    return platform::clock::pc_milliseconds();
}

int32_t Local_Mill_Time() {
    return platform::clock::local_milliseconds();
}

std::string Display_Mill_Time(int32_t milliseconds, int16_t strip) {
    std::string result;
    Helper_Trap::run(
        Helper_Trap::When::Compiled_only,
        [&] {
            const bool negative = milliseconds < 0;
            // 64-bit magnitude: the most negative value has no 32-bit magnitude.
            const int64_t ms =
                (negative ? -int64_t{milliseconds} : int64_t{milliseconds}) % ms_per_day;
            // 3,723,450 ms splits into 1 h, 2 min, 3 s and 45 hundredths, shown as "1:02:03,45".
            // Hundredths are cut off, not rounded: 999 ms gives 99.
            const int64_t hours = ms / 3'600'000;
            const int64_t minutes = ms % 3'600'000 / 60'000;
            const int64_t seconds = ms % 60'000 / 1'000;
            const int64_t hundredths = ms % 1'000 / 10;

            std::string text;
            if (hours > 0) text = std::to_string(hours) + ":";
            text += two_digits(minutes) + ":" + two_digits(seconds) + "," + two_digits(hundredths);

            if (strip == 0) {
                result = (negative ? "-" : " ") + text;
                return;
            }
            // Stripping stops at four characters so that zero stays readable: "00:00,00" becomes
            // "0,00", and 1500 ms, "00:01,50", becomes "1,50".
            std::size_t first = 0;
            while (text.size() - first > 4 && (text[first] == '0' || text[first] == ':')) ++first;
            result = (negative ? "-" : "") + text.substr(first);
        },
        [](const Helper_Trap::Failure&) { return std::string("Display_Mill_Time error 0"); });
    return result;
}

std::optional<int32_t> Time_Of_Day_Seconds(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    Reader r(text);
    if (read_date(r)) {
        if (!r.take('T') && !r.take_blanks()) return std::nullopt;
    } else {
        // Needed for a time without a date: in "14:30" the year reader has consumed "14" before
        // failing.
        r.reset(0);
    }
    const auto seconds = read_time(r);
    // Anything left behind the time makes the whole text invalid, as in "9:05 x".
    return seconds && r.at_end() ? seconds : std::nullopt;
}

int32_t Time_to_Seconds(std::string_view text) {
    // A date alone is midnight, as is any text that holds no time of day.
    return Time_Of_Day_Seconds(text).value_or(0);
}

std::string Date_Stamp() {
    const auto t = platform::clock::now();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buf;
}

std::string Now_Stamp() {
    // One clock reading supplies all the fields, so date and time agree even around midnight.
    const auto t = platform::clock::now();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return buf;
}

}  // namespace Non_dependant
