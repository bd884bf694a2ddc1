/*
 * Exercises minimum, maximum, halving, parity and rounding to a step on 32-bit values, with
 * INT32_MIN and INT32_MAX among the inputs. Expected failures go through error_of, which turns a
 * thrown platform::VbError into its number, so they compare like any other result.
 */
#include "core/Non_dependant_arithmetic.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/vb_error.h"

namespace {

using namespace Non_dependant;

// Gives 0 when f returns normally, so a check against an error number also fails if nothing was
// thrown. Exceptions of other types pass through.
int error_of(auto&& f) {
    try {
        f();
    } catch (const platform::VbError& e) {
        return e.number();
    }
    return 0;
}

TEST(Small_Arithmetic, MinAndMax) {
    EXPECT_EQ(Min_Long(3, 5), 3);
    EXPECT_EQ(Min_Long(5, 3), 3);
    EXPECT_EQ(Min_Long(-7, -7), -7);
    EXPECT_EQ(Max_Long(1, 2), 2);
    EXPECT_EQ(Max_Long(2.5, 1), 2);  // the larger one, rounded half to even
    EXPECT_EQ(Max_Long(3.5, 1), 4);
    EXPECT_EQ(Max_Long(-1, -1), -1);
    EXPECT_EQ(error_of([] { Max_Long(3e9, 0); }), platform::vb_err::Overflow);
}

TEST(Small_Arithmetic, HalfRoundsUp) {
    struct Case {
        int32_t v, half;
    };
    // Halves go upwards, not away from zero: 7 / 2 = 3.5 gives 4, but -3 / 2 = -1.5 gives -1.
    // INT32_MAX is here because adding 1 to it before halving would leave 32 bits.
    for (const Case c : {Case{7, 4}, Case{8, 4}, Case{-3, -1}, Case{-1, 0}, Case{0, 0}, Case{1, 1},
                         Case{-4, -2}, Case{INT32_MAX, 1073741824}, Case{INT32_MIN, -1073741824}}) {
        EXPECT_EQ(Half_Round_Up(c.v), c.half) << c.v;
    }
}

TEST(Small_Arithmetic, OddOrEven) {
    for (const int32_t odd : {1, 3, -3, INT32_MAX}) EXPECT_EQ(Odd_Even(odd), 1) << odd;
    for (const int32_t even : {0, 2, -4, INT32_MIN}) EXPECT_EQ(Odd_Even(even), 2) << even;
}

TEST(Small_Arithmetic, RoundToStepTakesHalvesToTheEvenMultiple) {
    struct Case {
        int32_t v;
        int16_t step;
        int32_t result;
    };
    // The quotient is rounded half to even, then multiplied back: 60 / 40 = 1.5 gives 2 and 80,
    // while 100 / 40 = 2.5 also gives 2 and 80. With a negative step, -50 / -40 = 1.25 gives 1 and
    // so -40.
    for (const Case c : {Case{60, 40, 80}, Case{20, 40, 0}, Case{100, 40, 80}, Case{140, 40, 160},
                         Case{59, 40, 40}, Case{61, 40, 80}, Case{-20, 40, 0}, Case{-60, 40, -80},
                         Case{-50, -40, -40}, Case{0, 40, 0}}) {
        EXPECT_EQ(Round_to_Step(c.v, c.step), c.result) << c.v << " step " << c.step;
    }
}

TEST(Small_Arithmetic, RoundToStepFailures) {
    EXPECT_EQ(error_of([] { Round_to_Step(60, 0); }), platform::vb_err::Division_by_zero);
    // 2147483647 / 2 rounds up to 1073741824, twice which leaves 32 bits.
    EXPECT_EQ(error_of([] { Round_to_Step(INT32_MAX, 2); }), platform::vb_err::Overflow);
    // The negative end divides evenly, so doubling -1073741824 lands exactly on INT32_MIN and
    // still fits.
    EXPECT_EQ(Round_to_Step(INT32_MIN, 2), INT32_MIN);
}

}  // namespace
