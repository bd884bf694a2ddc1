/*
 * Checks how a kernel release string becomes a short version text, and that both public getters
 * return the same usable value.
 */
#include "core/Get_OS_Version.h"

#include <gtest/gtest.h>

namespace {

// The minor number is padded or cut to its last two digits, so "4.123" gives "4.23"; text without
// a leading number gives "0.00".
TEST(Get_OS_Version, MajorPointAndTwoDigitMinor) {
    struct Case {
        const char* release;
        const char* text;
    };
    for (const Case c :
         {Case{"6.1.0-18-amd64", "6.01"}, Case{"5.1", "5.01"}, Case{"10.0", "10.00"},
          Case{"6.12.3", "6.12"}, Case{"4.123", "4.23"}, Case{"", "0.00"}, Case{"abc", "0.00"}}) {
        EXPECT_EQ(OS_Version_Text(c.release), c.text) << c.release;
    }
    EXPECT_EQ(Get_OS_Version(), Get_OS_Version2());
    EXPECT_NE(Get_OS_Version(), "0.00");
}

}  // namespace
