/*
 * Covers turning milliseconds into display text, reading times from text, and taking stamps from
 * the clock. Time_to_Seconds gives 0 for anything it cannot read, whereas Time_Of_Day_Seconds
 * returns an empty optional, so the latter can tell midnight from bad input. The clock tests set a
 * fake time and advance it by hand, which makes midnight and the wrap of the tick repeatable; one
 * last test reads the real clock.
 */
#include "core/Non_dependant_times.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "platform/clock.h"
#include "support/temp_home.h"

namespace {

using namespace Non_dependant;

// One input with both of its texts, so that the two settings of the strip flag are always checked
// on the same value.
struct Time_Text_Case {
    int32_t ms;
    const char* plain;     // strip flag 0
    const char* stripped;  // strip flag set
};

TEST(Display_Mill_Time, TimeTextsAndStripRules) {
    for (const Time_Text_Case c : {
             // The first place holds a blank or the minus sign. Minutes and seconds have two
             // digits, and hours appear only from 3,600,000 ms on: 3,723,450 is 1 h, 2 min and
             // 3.45 s. Stripping removes the blank and the leading zeros but leaves one digit
             // before the comma and keeps a minus sign, so "-00:01,50" becomes "-1,50". Whole days
             // are dropped while the sign stays, which gives "-00:00,00" for exactly minus one
             // day.
             Time_Text_Case{0, " 00:00,00", "0,00"},
             {9, " 00:00,00", "0,00"},  // hundredths are truncated
             {10, " 00:00,01", "0,01"},
             {999, " 00:00,99", "0,99"},
             {1'234, " 00:01,23", "1,23"},
             {59'999, " 00:59,99", "59,99"},
             {61'234, " 01:01,23", "1:01,23"},
             {600'000, " 10:00,00", "10:00,00"},
             {3'599'999, " 59:59,99", "59:59,99"},
             {3'600'000, " 1:00:00,00", "1:00:00,00"},  // one hour: hours in front
             {3'723'450, " 1:02:03,45", "1:02:03,45"},
             {36'000'000, " 10:00:00,00", "10:00:00,00"},
             {86'399'999, " 23:59:59,99", "23:59:59,99"},
             {86'400'000, " 00:00,00", "0,00"},  // a whole day is taken away
             {86'401'234, " 00:01,23", "1,23"},
             {-1'500, "-00:01,50", "-1,50"},
             {-61'234, "-01:01,23", "-1:01,23"},
             {-3'600'000, "-1:00:00,00", "-1:00:00,00"},
             {-86'400'000, "-00:00,00", "-0,00"},
             {INT32_MAX, " 20:31:23,64", "20:31:23,64"},
         }) {
        EXPECT_EQ(Display_Mill_Time(c.ms, 0), c.plain) << c.ms;
        EXPECT_EQ(Display_Mill_Time(c.ms, -1), c.stripped) << c.ms;
    }
}

TEST(Display_Mill_Time, AnyNonZeroFlagStrips) {
    EXPECT_EQ(Display_Mill_Time(1'234, 1), "1,23");
    EXPECT_EQ(Display_Mill_Time(1'234, 7), "1,23");
}

TEST(Display_Mill_Time, MostNegativeValueGetsItsText) {
    // Its magnitude has no 32-bit value; it is taken in 64 bits, not refused.
    EXPECT_EQ(Display_Mill_Time(INT32_MIN, 0), "-20:31:23,64");
    // 2,147,483,648 ms less 24 whole days leaves 73,883,648, which is 20:31:23,64. Stripping
    // changes nothing, as there is neither a blank nor a leading zero to remove.
    EXPECT_EQ(Display_Mill_Time(INT32_MIN, -1), "-20:31:23,64");
}

TEST(Time_to_Seconds, ReadsDatesAndTimes) {
    struct Case {
        const char* text;
        int32_t seconds;
    };
    for (const Case c : {
             // 12:30:15 is 12 * 3,600 + 30 * 60 + 15 = 45,015. A date in front is read but adds
             // nothing, so a date alone gives 0. On the 12-hour clock 12 AM is 0 and 12:15 PM
             // stays at 12:15.
             Case{"00:00:00", 0},
             {"12:30:15", 45'015},
             {"1:02", 3'720},
             {"23:59:59", 86'399},
             {" 08:15:00 ", 29'700},
             {"2:30 PM", 52'200},
             {"12:15:00 pm", 44'100},
             {"12:00 AM", 0},
             {"2013-06-09", 0},
             {"2013-06-09 14:39:05", 52'745},
             {"2013/06/09 14:39", 52'740},
             {"2013-06-09T14:39:05", 52'745},
         }) {
        EXPECT_EQ(Time_to_Seconds(c.text), c.seconds) << c.text;
    }
}

TEST(Time_to_Seconds, AnythingElseGivesZero) {
    // The whole text has to be valid: "08:15:00x" is not read up to the x, and a date that does
    // not exist, such as 30 February, spoils the good time after it. "24:00:00" is out of range
    // and does not wrap to 0.
    for (const char* text :
         {"", "abc", "8", "24:00:00", "12:60", "12:30:60", "-01:00", "08:15:00x", "13:00 PM",
          "2013-02-30 10:00", "2013-13-01", "12:30:15:10", "1.5", "09.06.2013x"}) {
        EXPECT_EQ(Time_to_Seconds(text), 0) << text;
    }
}

// A start time the marathon readout takes an elapsed time from: a time of day in any form
// Time_to_Seconds reads, and nothing for a date alone or any other text.
TEST(Time_Of_Day_Seconds, ReadsATimeOfDayAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<int32_t> seconds;
    };
    for (const Case c : {
             // Midnight is a value of 0 here, while a date alone gives no value, although
             // Time_to_Seconds returns 0 for both.
             Case{"00:00:00", 0},
             {"10:20:00", 37'200},
             {"10:20 AM", 37'200},
             {"2024-05-01 10:20:00", 37'200},
             {"2024-05-01T10:20", 37'200},
             {"2024-05-01", std::nullopt},
             {"", std::nullopt},
             {"   ", std::nullopt},
             {"soon", std::nullopt},
             {"25:00:00", std::nullopt},
             {"10:20:00x", std::nullopt},
         }) {
        EXPECT_EQ(Time_Of_Day_Seconds(c.text), c.seconds) << c.text;
    }
}

class Clock_Texts : public test_support::Temp_Home_Test {};

TEST_F(Clock_Texts, StampsAndClocksReadTheClock) {
    // The tick and the local time are set independently, the last number being milliseconds;
    // advance then moves both together.
    platform::clock::use_fake(1'000, {2013, 6, 9, 14, 39, 5, 123});
    EXPECT_EQ(Date_Stamp(), "2013-06-09");
    EXPECT_EQ(Now_Stamp(), "2013-06-09 14:39:05");
    EXPECT_EQ(Local_Mill_Time(), 14 * 3'600'000 + 39 * 60'000 + 5'000 + 123);
    EXPECT_EQ(Get_Mill_Tick(), 1'000);
    platform::clock::advance(2'500);
    EXPECT_EQ(Get_Mill_Tick(), 3'500);
    // 5.123 s plus 2.5 s is 7.623 s. The stamp cuts the fraction off, so it reads 07 and not 08.
    EXPECT_EQ(Now_Stamp(), "2013-06-09 14:39:07");
}

TEST_F(Clock_Texts, LocalTimeRestartsAtMidnightAndTheTickWraps) {
    // Both counters stand at their last value: one millisecond before the new year, and the
    // largest 32-bit tick.
    platform::clock::use_fake(INT32_MAX, {2013, 12, 31, 23, 59, 59, 999});
    EXPECT_EQ(Local_Mill_Time(), 86'399'999);
    platform::clock::advance(1);
    EXPECT_EQ(Local_Mill_Time(), 0);
    EXPECT_EQ(Date_Stamp(), "2014-01-01");
    EXPECT_EQ(Now_Stamp(), "2014-01-01 00:00:00");
    // The tick continues from the most negative value instead of stopping, so a later tick can be
    // smaller than an earlier one.
    EXPECT_EQ(Get_Mill_Tick(), INT32_MIN);
}

TEST_F(Clock_Texts, RealClockGivesWellFormedStamps) {
    const std::string now = Now_Stamp();
    // Asserted, not just expected, because the checks below index into the text.
    ASSERT_EQ(now.size(), 19u);
    // Only the lengths are compared, since midnight could fall between the two readings and make
    // the dates differ.
    EXPECT_EQ(now.substr(0, 10).size(), Date_Stamp().size());
    EXPECT_EQ(now[4], '-');
    EXPECT_EQ(now[10], ' ');
    EXPECT_EQ(now[13], ':');
    const int32_t local = Local_Mill_Time();
    EXPECT_GE(local, 0);
    // A day has 86,400,000 ms, so the last possible value is one less.
    EXPECT_LT(local, 86'400'000);
}

}  // namespace
