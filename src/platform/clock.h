#pragma once
// Millisecond counter and time of day. The real clock reads the system; tests switch
// to a fake clock that only moves when they advance it (sleeps advance it too).
#include <cstdint>

namespace platform::clock {

// Local calendar date and time with milliseconds.
struct Date_Time {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    friend bool operator==(const Date_Time&, const Date_Time&) = default;
};

// PC milliseconds: a signed 32-bit tick of a monotonic clock. The real tick starts at 1
// when the program starts and wraps around after about 24.8 days.
int32_t pc_milliseconds();

// Wrap-safe difference later - earlier of two ticks, taken modulo 2^32.
int32_t tick_difference(int32_t later, int32_t earlier);

// Milliseconds since local midnight (0 .. 86,399,999).
int32_t local_milliseconds();

// The local date and time now.
Date_Time now();

// Sleeps the calling thread; on the fake clock only advances it.
void sleep_ms(int32_t milliseconds);

// Test control: a fake clock with the given tick and local time; advance moves both.
void use_fake(int32_t tick, const Date_Time& local);
void advance(int32_t milliseconds);
void use_real();
bool is_fake();

}  // namespace platform::clock
