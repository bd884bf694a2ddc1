/*
 * Checks the conversion between UTF-8 and Windows-1252 both ways: each of the 256 byte values
 * survives the trip, and text that is malformed or has no place in the page turns into a question
 * mark.
 */
#include "platform/ansi_code_page.h"

#include <gtest/gtest.h>

namespace {

using platform::ansi::from_ansi;
using platform::ansi::to_ansi;

TEST(Ansi_Code_Page, EveryByteSurvivesARoundTrip) {
    std::string all;
    // The counter is an int because an eight-bit one would wrap before reaching 256.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(to_ansi(from_ansi(all)), all);
}

TEST(Ansi_Code_Page, CharactersMapToTheirWindows1252Bytes) {
    struct Case {
        const char* utf8;
        const char* bytes;
    };
    // The literal with \xFF is split because the b after it would be read as another hex digit.
    for (const Case c : {Case{"ZKCD", "ZKCD"}, Case{"\xC3\x85re", "\xC5re"},  // Åre
                         Case{"\xE2\x82\xAC", "\x80"},                        // euro sign
                         Case{"\xC5\xA0", "\x8A"},                            // Š
                         Case{"\xCE\xA9", "?"},                               // Ω: not in the page
                         Case{"a\xFF"
                              "b",
                              "a?b"},           // not UTF-8
                         Case{"\xC3", "?"}}) {  // cut sequence
        EXPECT_EQ(to_ansi(c.utf8), c.bytes) << c.utf8;
    }
    EXPECT_EQ(from_ansi("\xC5re\x80"), "\xC3\x85re\xE2\x82\xAC");
    // The length is given because a plain literal would end at the zero byte.
    EXPECT_EQ(from_ansi(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
