/*
 * Gives the program its millisecond tick, its local date and time and its sleep, from the system
 * or from a fake that stands still until moved. The fake keeps a tick and a local time in one
 * shared state; use_fake sets both and advance moves them together. While it is active, sleep_ms
 * moves the fake instead of waiting.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace platform::clock {
namespace {

struct Fake_State {
    bool active = false;
    int32_t tick = 1;
    int64_t local_ms_since_epoch = 0;  // local wall time as milliseconds since 1970-01-01
};
Fake_State fake;

const std::chrono::steady_clock::time_point program_start = std::chrono::steady_clock::now();

// Days since 1970-01-01. The year is counted from March, which puts the leap day at its end. For
// 1970-01-01 this gives year 1969, era 4 and day 306 of that year, and the sum comes to 0.
int64_t days_from_civil(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date_Time from_local_ms(int64_t ms) {
    // Rounds down for times before 1970 too, so the rest is never negative: -1 ms gives day -1 and
    // 86399999 ms, which is 1969-12-31 23:59:59.999.
    int64_t days = ms >= 0 ? ms / 86400000 : (ms - 86399999) / 86400000;
    int64_t rem = ms - days * 86400000;
    // civil_from_days
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    Date_Time t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rem / 3600000);
    t.minute = static_cast<int>(rem / 60000 % 60);
    t.second = static_cast<int>(rem / 1000 % 60);
    t.millisecond = static_cast<int>(rem % 1000);
    return t;
}

int64_t to_local_ms(const Date_Time& t) {
    return days_from_civil(t.year, t.month, t.day) * 86400000 + t.hour * 3600000LL +
           t.minute * 60000LL + t.second * 1000LL + t.millisecond;
}

}  // namespace

int32_t pc_milliseconds() {
    if (fake.active) return fake.tick;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - program_start)
                             .count();
    // The tick starts near 1 and, through the unsigned step, wraps to negative values after about
    // 24.8 days.
    return static_cast<int32_t>(static_cast<uint32_t>(elapsed + 1));
}

// Subtracting unsigned keeps the result right across the wrap: from 2147483647 to -2147483648 is
// 1.
int32_t tick_difference(int32_t later, int32_t earlier) {
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

Date_Time now() {
    if (fake.active) return from_local_ms(fake.local_ms_since_epoch);
    const auto sys = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(sys);
    std::tm local{};
    localtime_r(&secs, &local);
    Date_Time t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
    t.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sys.time_since_epoch()).count() %
        1000);
    return t;
}

int32_t local_milliseconds() {
    const Date_Time t = now();
    return ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

void sleep_ms(int32_t milliseconds) {
    if (milliseconds <= 0) return;
    if (fake.active) {
        advance(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void use_fake(int32_t tick, const Date_Time& local) {
    fake.active = true;
    fake.tick = tick;
    fake.local_ms_since_epoch = to_local_ms(local);
}

// The tick wraps like the real one, while the 64-bit local time runs on, so passing midnight
// changes the date.
void advance(int32_t milliseconds) {
    fake.tick = static_cast<int32_t>(static_cast<uint32_t>(fake.tick) +
                                     static_cast<uint32_t>(milliseconds));
    fake.local_ms_since_epoch += milliseconds;
}

void use_real() {
    fake.active = false;
}

bool is_fake() {
    return fake.active;
}

}  // namespace platform::clock
