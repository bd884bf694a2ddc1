/*
 * Checks a clock that can run on real time or on a fake tick and date set by the test. A fake
 * moves by advance() or by sleep_ms(), and tick and date move together. The choice between real
 * and fake is state behind free functions, so the fixture returns to the real clock after each
 * test.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
namespace clk = platform::clock;

struct Clock_Test : ::testing::Test {
    void TearDown() override { clk::use_real(); }
};

TEST_F(Clock_Test, RealTickStartsSmallAndMovesForward) {
    const int32_t a = clk::pc_milliseconds();
    clk::sleep_ms(15);
    const int32_t b = clk::pc_milliseconds();
    EXPECT_GE(a, 1);
    EXPECT_GE(clk::tick_difference(b, a), 15);
}

TEST_F(Clock_Test, TickDifferenceIsWrapSafe) {
    struct Case {
        int32_t later, earlier, expected;
    };
    // From INT32_MAX - 9 it is 9 steps to the maximum, 1 across the sign and 10 more, hence 20.
    for (const Case c : {Case{100, 40, 60}, Case{INT32_MIN + 10, INT32_MAX - 9, 20},
                         Case{5, -5, 10}, Case{-5, 5, -10}}) {
        EXPECT_EQ(clk::tick_difference(c.later, c.earlier), c.expected)
            << c.later << " - " << c.earlier;
    }
}

TEST_F(Clock_Test, FakeClockMovesOnlyWhenAdvancedAndWrapsAcrossSign) {
    clk::use_fake(INT32_MAX - 5, {2026, 12, 31, 23, 59, 59, 990});
    EXPECT_TRUE(clk::is_fake());
    EXPECT_EQ(clk::pc_milliseconds(), INT32_MAX - 5);
    EXPECT_EQ(clk::local_milliseconds(), 86399990);
    // Five steps reach INT32_MAX, the sixth INT32_MIN, and 14 remain.
    clk::sleep_ms(20);  // advances the fake clock, crossing midnight and the tick's sign
    EXPECT_EQ(clk::pc_milliseconds(), INT32_MIN + 14);
    EXPECT_EQ(clk::now(), (clk::Date_Time{2027, 1, 1, 0, 0, 0, 10}));
    EXPECT_EQ(clk::local_milliseconds(), 10);
}

TEST_F(Clock_Test, FakeDateArithmeticAcrossLeapDay) {
    clk::use_fake(1, {2028, 2, 28, 12, 0, 0, 0});
    clk::advance(24 * 3600 * 1000);
    EXPECT_EQ(clk::now(), (clk::Date_Time{2028, 2, 29, 12, 0, 0, 0}));
    clk::advance(24 * 3600 * 1000);
    EXPECT_EQ(clk::now(), (clk::Date_Time{2028, 3, 1, 12, 0, 0, 0}));
}

}  // namespace
