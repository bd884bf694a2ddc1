/*
 * Tests searching a text from its end and cleaning a text for use as a file name. Positions count
 * from 1, and 0 means not found. InStr_Rev limits where a match may end, whereas Last_InStr limits
 * where it may begin, so the same number means different things to the two.
 */
#include "core/Non_dependant_texts.h"

#include <gtest/gtest.h>

#include "platform/vb_error.h"

namespace {

using namespace Non_dependant;

TEST(InStr_Rev, LastOccurrenceEndingAtOrBeforeTheEnd) {
    struct Case {
        const char* text;
        const char* search;
        int32_t end;
        Compare_Mode compare;
        int32_t found;
    };
    for (const Case c : {
             // An end of -1 or 0 means the whole text, and 99 is cut back to its length. In
             // "a.b.c" the text "b." starts at 3 but ends at 4, so end 3 rejects it. Matches may
             // overlap: the last "aa" in "aaa" is at 2. An empty search behaves differently past
             // the end: end 5 in "abc" gives 0, not 3.
             Case{"a.b.c", ".", -1, Compare_Binary, 4},
             {"a.b.c", ".", 0, Compare_Binary, 4},
             {"abc", ".", -1, Compare_Binary, 0},
             {"a.b.c", ".", 3, Compare_Binary, 2},
             {"a.b.c", ".", 1, Compare_Binary, 0},
             {"a.b.c", "b.", 3, Compare_Binary, 0},  // would end at 4
             {"a.b.c", "b.", 4, Compare_Binary, 3},
             {"a.b.c", ".", 99, Compare_Binary, 4},
             {"aaa", "aa", -1, Compare_Binary, 2},
             {"heat.VE2", "ve2", -1, Compare_Binary, 0},
             {"heat.VE2", "ve2", -1, Compare_Text, 6},
             {"abc", "", -1, Compare_Binary, 3},  // empty search: the end position
             {"abc", "", 2, Compare_Binary, 2},
             {"abc", "", 5, Compare_Binary, 0},
             {"", "", -1, Compare_Binary, 0},
             {"a.b", ".", -5, Compare_Binary, 0},
         }) {
        EXPECT_EQ(InStr_Rev(c.text, c.search, c.end, c.compare), c.found)
            << c.text << " / " << c.search << " / " << c.end;
    }
}

TEST(Last_InStr, LastOccurrenceBeginningAtOrAfterTheStart) {
    struct Case {
        int32_t start;
        const char* text;
        const char* search;
        Compare_Mode compare;
        int32_t found;
    };
    for (const Case c : {
             // The second "Heat" begins at 8, so start 8 still finds it and start 9 finds nothing.
             // A start beyond the text gives 0 and is not an error.
             Case{1, "Heat_3_Heat_12.ve2", "Heat", Compare_Binary, 8},
             {8, "Heat_3_Heat_12.ve2", "Heat", Compare_Binary, 8},
             {9, "Heat_3_Heat_12.ve2", "Heat", Compare_Binary, 0},
             {1, "heat HEAT", "Heat", Compare_Binary, 0},
             {1, "heat HEAT", "Heat", Compare_Text, 6},
             {1, "aaa", "aa", Compare_Binary, 2},
             {1, "abc", "", Compare_Binary, 3},
             {4, "abc", "", Compare_Binary, 0},
             {50, "abc", "a", Compare_Binary, 0},
         }) {
        EXPECT_EQ(Last_InStr(c.start, c.text, c.search, c.compare), c.found)
            << c.start << " / " << c.text << " / " << c.search;
    }
}

TEST(Last_InStr, StartBelowOneIsAnInvalidCall) {
    try {
        // 0 is refused, not taken as the beginning of the text, because positions start at 1.
        Last_InStr(0, "abc", "a");
        FAIL() << "no failure";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), platform::vb_err::Invalid_procedure_call);
    }
}

TEST(Clean_File_Name, ReplacesSeparatorsFromTheThirdCharacterInPlace) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case c : {
             // Hyphen, comma and colon become underscores, but the first two characters are left
             // alone, which preserves the colon of "C:". Backslashes, dots and blanks stay. In the
             // last case the first hyphen is the second character and is kept; counted in bytes it
             // would be the third and be replaced.
             Case{"", ""},
             {":", ":"},
             {"C:", "C:"},
             {"--:-,", "--___"},
             {"2013-06-09 14:39:05", "2013_06_09 14_39_05"},
             {"C:\\data\\heat-1,a:b", "C:\\data\\heat_1_a_b"},
             {"\xC3\xA9-x-", "\xC3\xA9-x_"},  // é counts as one character
         }) {
        // A separate string is needed because the call changes its argument, and the table holds
        // literals.
        std::string text = c.in;
        EXPECT_EQ(Clean_File_Name(text), c.out) << c.in;
        EXPECT_EQ(text, c.out) << "the caller's text itself changes";
    }
}

}  // namespace
