/*
 * Checks that ending the program calls an installed hook with the exit code, 0 by default, and
 * that without a hook the process exits with that code.
 */
#include "core/End_Program.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(End_Program, HookObservesTheEnd) {
    std::vector<int> codes;
    const End_Program_Hook previous =
        Set_End_Program_Hook([&](int code) { codes.push_back(code); });
    End_Program();
    End_Program(3);
    EXPECT_EQ(codes, (std::vector<int>{0, 3}));
    // The hook above refers to the local codes, so it must not stay installed.
    Set_End_Program_Hook(previous);
}

TEST(End_ProgramDeathTest, EndsTheProcessAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Set_End_Program_Hook({});
            End_Program(7);
            std::abort();  // never reached
        },
        ::testing::ExitedWithCode(7), "");
}

}  // namespace
