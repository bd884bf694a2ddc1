#pragma once
// Clocks and time texts of the helper module Non_dependant. The texts have fixed formats,
// independent of the user's locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Non_dependant {

// PC milliseconds: the system millisecond counter as a signed 32-bit tick. Differences of
// two ticks are taken wrap-safe (platform::clock::tick_difference).
int32_t Get_Mill_Tick();

// Local milliseconds: the time of day in milliseconds since local midnight
// (0 .. 86,399,999), read once from the local time.
int32_t Local_Mill_Time();

// The system's time text of a time in milliseconds: minutes, seconds and hundredths
// ("01:01,23"), the hours in front from one hour up ("1:02:03,45"), the value taken
// modulo one day. Without the strip flag (0) a negative value gets "-" and any other a
// blank in front (" 00:00,00"); with it (any other value) leading "0" and ":" are dropped
// while the text is longer than four characters ("0,00", "1:01,23", "-1,50").
std::string Display_Mill_Time(int32_t milliseconds, int16_t strip);

// Seconds of the day of a date or time text (hour * 3600 + minute * 60 + second): read
// are "h:mm", "h:mm:ss" (24-hour, or 12-hour with " AM"/" PM"), a date "yyyy-mm-dd" (or
// with "/"), and a date followed by a blank or "T" and a time. Any other text gives 0.
int32_t Time_to_Seconds(std::string_view text);

// Seconds of the day of a text that holds a time of day, read as Time_to_Seconds reads it
// (with or without a date in front); empty for any other text, a date alone included.
std::optional<int32_t> Time_Of_Day_Seconds(std::string_view text);

// Today's date, "YYYY-MM-DD".
std::string Date_Stamp();
// The date and time now, "yyyy-mm-dd hh:nn:ss" (nn the minutes).
std::string Now_Stamp();

}  // namespace Non_dependant
