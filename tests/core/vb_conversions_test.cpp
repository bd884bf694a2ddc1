/*
 * Checks the conversions of numbers and texts to 16-bit, 32-bit and floating-point values. Errors
 * arrive as exceptions, which raised_error turns into their number so that they can be compared
 * like results. Error 6 stands for a value outside the target range and error 13 for a text that
 * is no number.
 */
#include "core/vb_conversions.h"

#include <gtest/gtest.h>

#include "platform/vb_error.h"

namespace {

// Returns 0 when f raises nothing, which is why 0 means success in the tables below. Exceptions of
// other types pass through and fail the test.
int raised_error(auto&& f) {
    try {
        f();
    } catch (const platform::VbError& e) {
        return e.number();
    }
    return 0;
}

TEST(Vb_Conversions, HalvesRoundToEven) {
    struct Case {
        double in;
        int32_t out;
    };
    for (const Case c : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-2.5, -2}, Case{-3.5, -4},
                         Case{2.4999, 2}, Case{2.5001, 3}}) {
        EXPECT_EQ(vb::CLng(c.in), c.out) << c.in;
    }
}

TEST(Vb_Conversions, OverflowAtTheBounds) {
    EXPECT_EQ(vb::CInt(32767.0), 32767);
    EXPECT_EQ(vb::CInt(-32768.0), -32768);
    EXPECT_EQ(raised_error([] { vb::CInt(32767.5); }), 6);  // rounds to 32768
    // This rounds to -32769, one below the lowest 16-bit value.
    EXPECT_EQ(raised_error([] { vb::CInt(-32768.6); }), 6);
    EXPECT_EQ(vb::CLng(2147483647.0), 2147483647);
    EXPECT_EQ(raised_error([] { vb::CLng(2147483648.0); }), 6);
    EXPECT_EQ(raised_error([] { vb::To_Int16(40000); }), 6);
    EXPECT_EQ(raised_error([] { vb::To_Int32(-2147483649LL); }), 6);
    EXPECT_EQ(vb::To_Int32(-2147483648LL), INT32_MIN);
}

TEST(Vb_Conversions, TextsToNumbers) {
    EXPECT_EQ(vb::CInt(std::string_view("12")), 12);
    EXPECT_EQ(vb::CInt(std::string_view(" -7 ")), -7);
    EXPECT_EQ(vb::CLng(std::string_view("+100005")), 100005);
    // Texts round halves to even as well, so 12.5 gives 12.
    EXPECT_EQ(vb::CLng(std::string_view("12.5")), 12);
    EXPECT_DOUBLE_EQ(vb::CDbl("1e3"), 1000.0);
    for (const char* bad : {"", "  ", "abc", "12a", "1,5", "--1"}) {
        EXPECT_EQ(raised_error([&] { vb::CDbl(bad); }), 13) << '"' << bad << '"';
    }
    // The text is a valid number, so the range error is raised and not 13.
    EXPECT_EQ(raised_error([] { vb::CInt(std::string_view("40000")); }), 6);
}

TEST(Vb_Conversions, TextsAtThe16And32BitBounds) {
    struct Case {
        const char* text;
        int error16;  // 0: converts to 16 bits
        int error32;
    };
    // The range is checked after rounding: "32767.5" becomes 32768, which is too large for 16 bits
    // but fits in 32.
    for (const Case c :
         {Case{"32767", 0, 0}, Case{"-32768", 0, 0}, Case{"32768", 6, 0}, Case{"-32769", 6, 0},
          Case{"32767.5", 6, 0}, Case{"2147483647", 6, 0}, Case{"-2147483648", 6, 0},
          Case{"2147483648", 6, 6}, Case{"-2147483649", 6, 6}, Case{"1e300", 6, 6}}) {
        EXPECT_EQ(raised_error([&] { vb::CInt(std::string_view(c.text)); }), c.error16) << c.text;
        EXPECT_EQ(raised_error([&] { vb::CLng(std::string_view(c.text)); }), c.error32) << c.text;
    }
}

}  // namespace
