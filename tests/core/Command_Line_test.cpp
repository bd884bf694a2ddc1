/*
 * Checks two text steps for opening a recording from the command line: joining the arguments after
 * the program name, and taking a pair of enclosing quotes off a path.
 */
#include "core/Command_Line.h"

#include <gtest/gtest.h>

namespace {

TEST(Command_Line, ArgumentsAfterTheProgramNameJoinedByBlanks) {
    const char* none[] = {"kestrova"};
    const char* one[] = {"kestrova", "/data/heat 1.ve2"};
    // An unquoted path with a blank arrives as two arguments; joining them restores the text.
    const char* split[] = {"kestrova", "/data/heat", "1.ve2"};
    EXPECT_EQ(Module_canoe::Command_Line_Text(1, none), "");
    EXPECT_EQ(Module_canoe::Command_Line_Text(2, one), "/data/heat 1.ve2");
    EXPECT_EQ(Module_canoe::Command_Line_Text(3, split), "/data/heat 1.ve2");
}

TEST(Command_Line, QuotesAreStrippedOnlyWhenAtBothEnds) {
    struct Case {
        const char* given;
        const char* path;
    };
    // A lone quote is both first and last character, yet it stays: stripping needs two.
    for (const Case& c : {Case{"\"/data/heat 1.ve2\"", "/data/heat 1.ve2"},
                          Case{"/data/heat 1.ve2", "/data/heat 1.ve2"},
                          Case{"\"/data/heat.ve2", "\"/data/heat.ve2"},
                          Case{"/data/heat.ve2\"", "/data/heat.ve2\""}, Case{"\"\"", ""},
                          Case{"\"", "\""}, Case{"", ""}}) {
        EXPECT_EQ(Module_canoe::Recording_Path(c.given), c.path) << c.given;
    }
}

}  // namespace
