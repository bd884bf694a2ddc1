/*
 * Checks the conversion between Windows-1252 bytes, Unicode characters and UTF-8 text in both
 * directions. Single characters go through a table, then every byte but zero goes through as one
 * string, and last comes text the page cannot hold.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, TypographicBlockAndLatin1) {
    struct Case {
        unsigned char byte;
        char32_t character;
    };
    // 0x81 and 0x9D have no character in the page; they map to the code point of the same number,
    // so they too survive the way back.
    for (const Case c : {Case{0x41, U'A'}, Case{0x80, U'€'}, Case{0x8A, U'Š'}, Case{0x8E, U'Ž'},
                         Case{0x96, U'–'}, Case{0x9F, U'Ÿ'}, Case{0xC5, U'Å'}, Case{0xE9, U'é'},
                         Case{0xFF, U'ÿ'}, Case{0x81, 0x81}, Case{0x9D, 0x9D}}) {
        EXPECT_EQ(platform::cp1252::to_unicode(c.byte), c.character) << int(c.byte);
        EXPECT_EQ(platform::cp1252::from_unicode(c.character), c.byte) << int(c.byte);
    }
    EXPECT_FALSE(platform::cp1252::from_unicode(0x80));  // a C1 control the page does not hold
    EXPECT_FALSE(platform::cp1252::from_unicode(U'Ω'));
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // The counter is an int because an unsigned char could not reach 256 to end the loop.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = platform::cp1252::to_utf8(all);
    EXPECT_EQ(platform::cp1252::from_utf8(utf8), all);
    EXPECT_EQ(platform::cp1252::to_utf8("R\xE9gatta \x80"), "Régatta €");
}

TEST(Cp1252, CharactersOutsideThePageBecomeTheReplacement) {
    EXPECT_EQ(platform::cp1252::from_utf8("a\xCE\xA9z"), "a?z");     // Ω
    EXPECT_EQ(platform::cp1252::from_utf8("a\xFFz", '_'), "a_z");    // not UTF-8
    EXPECT_EQ(platform::cp1252::from_utf8("\xE2\x82\xAC"), "\x80");  // €
}

}  // namespace
