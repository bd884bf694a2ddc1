/*
 * Covers the passage between UTF-8 texts and fixed byte fields that hold one byte per character,
 * and the search for a tag inside such fields. Text is written into a field padded with zeros and
 * read back up to the first zero byte. The two searches number their results differently:
 * Find_Byte_Array counts elements from 1, while Find_Text_in_Byte_Array gives an offset from 0
 * unless a first number is passed. Both give 0 when nothing is found.
 */
#include "core/Non_dependant_byte_arrays.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/temp_home.h"

namespace {

using namespace Non_dependant;

// The parameter has N + 1 characters because a string literal ends in a NUL; only the first N are
// copied, so the field carries no terminator. A literal of another length does not compile.
template <std::size_t N>
std::array<uint8_t, N> field_of(const char (&text)[N + 1]) {
    std::array<uint8_t, N> f{};
    for (std::size_t i = 0; i < N; ++i) f[i] = static_cast<uint8_t>(text[i]);
    return f;
}

TEST(Text_to_Byte_Array, FillsTheFieldFromItsFirstElement) {
    std::array<uint8_t, 4> tag{};
    // Filling with 0xFF first shows that the two elements after "AB" are really written as zeros,
    // not just left at zero.
    tag.fill(0xFF);
    Text_to_Byte_Array("AB", tag);
    EXPECT_EQ(tag, (std::array<uint8_t, 4>{'A', 'B', 0, 0}));

    // A text exactly as long as the field fills it, with no room kept for a terminator.
    Text_to_Byte_Array("ZKCD", tag);
    EXPECT_EQ(tag, field_of<4>("ZKCD"));

    std::array<uint8_t, 10> heat{};
    Text_to_Byte_Array("\xC3\x85re \xE2\x82\xAC", heat);  // "Åre €": one byte per character
    EXPECT_EQ(heat, (std::array<uint8_t, 10>{0xC5, 'r', 'e', ' ', 0x80, 0, 0, 0, 0, 0}));
}

TEST(Text_to_Byte_Array, EmptyAndOverlongTexts) {
    std::array<uint8_t, 4> tag{};
    tag.fill(0xFF);
    // An empty text leaves the old contents in place, so it does not serve to clear a field.
    Text_to_Byte_Array("", tag);
    EXPECT_EQ(tag, (std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF})) << "untouched";
    // Five characters do not fit four elements. Nothing is cut to "ABCD"; the field ends up
    // zeroed, which reads back as an empty text.
    Text_to_Byte_Array("ABCDE", tag);
    EXPECT_EQ(tag, (std::array<uint8_t, 4>{})) << "all zeros";
}

TEST(Byte_Array_to_Text, CutBeforeTheFirstNul) {
    EXPECT_EQ(Byte_Array_to_Text(std::array<uint8_t, 4>{'H', '1', 0, 'X'}), "H1");
    EXPECT_EQ(Byte_Array_to_Text(field_of<4>("ZKCD")), "ZKCD");
    EXPECT_EQ(Byte_Array_to_Text(std::array<uint8_t, 3>{0xC5, 'r', 'e'}), "\xC3\x85re");
    EXPECT_EQ(Byte_Array_to_Text(std::span<const uint8_t>()), "");
    // A text written into a field reads back the same.
    std::array<uint8_t, 80> comment{};
    // Each é takes two bytes in UTF-8 but one in the field, so this comparison needs the
    // conversion to work in both directions.
    Text_to_Byte_Array("Heat 3, K1 men \xC3\xA9t\xC3\xA9", comment);
    EXPECT_EQ(Byte_Array_to_Text(comment), "Heat 3, K1 men \xC3\xA9t\xC3\xA9");
}

TEST(Byte_Array_Starts_With, ComparesTheFieldsFirstBytes) {
    const auto record = field_of<8>("ZKCD\x01\x02\x03\x04");
    EXPECT_TRUE(Byte_Array_Starts_With(record, "ZKCD"));
    EXPECT_TRUE(Byte_Array_Starts_With(record, "ZK"));
    EXPECT_FALSE(Byte_Array_Starts_With(record, "ZKCE"));
    EXPECT_FALSE(Byte_Array_Starts_With(record, "KCD"));
    // An empty prefix counts as no match, unlike std::string::starts_with, which accepts it.
    EXPECT_FALSE(Byte_Array_Starts_With(record, ""));
    EXPECT_FALSE(Byte_Array_Starts_With(field_of<3>("ZKC"), "ZKCD")) << "longer than the field";
}

TEST(Find_Byte_Array, OneBasedElementOfTheMatch) {
    const auto field = field_of<8>("xxZKCDyz");
    EXPECT_EQ(Find_Byte_Array(field, "ZKCD"), 3);
    EXPECT_EQ(Find_Byte_Array(field, "xx"), 1);
    EXPECT_EQ(Find_Byte_Array(field, "yz"), 7);
    EXPECT_EQ(Find_Byte_Array(field, "z"), 8) << "a match in the last element is found";
    EXPECT_EQ(Find_Byte_Array(field, "yz!"), 0) << "would run past the end";
    EXPECT_EQ(Find_Byte_Array(field, "ZKCE"), 0);
    EXPECT_EQ(Find_Byte_Array(field, ""), 0);
    EXPECT_EQ(Find_Byte_Array(std::span<const uint8_t>(), "Z"), 0);
}

TEST(Find_Text_in_Byte_Array, ByteOffsetInAFrame) {
    // The frame is zero except for its first two bytes and the tag, so the tag can match in one
    // place only.
    std::vector<uint8_t> frame(144'000, 0);
    frame[0] = 0x1F;
    frame[1] = 0x07;
    const std::string tag = "ZKCD";
    std::copy(tag.begin(), tag.end(), frame.begin() + 12'000);
    EXPECT_EQ(Find_Text_in_Byte_Array("ZKCD", frame), 12'000);
    EXPECT_EQ(Find_Text_in_Byte_Array("ZKCD", frame, 1), 12'001) << "numbered from 1";
    EXPECT_EQ(Find_Text_in_Byte_Array("ZKCE", frame), 0);
    EXPECT_EQ(Find_Text_in_Byte_Array("", frame), 0);

    // The tag's start at the very end of the frame is no match.
    std::fill(frame.begin() + 12'000, frame.begin() + 12'004, uint8_t{0});
    // Three of the four tag bytes fit before the end. The search for "ZKCD" has to stop there
    // without reading beyond the frame, while "ZKC" is still found at 143,997.
    std::copy(tag.begin(), tag.begin() + 3, frame.end() - 3);
    EXPECT_EQ(Find_Text_in_Byte_Array("ZKCD", frame), 0);
    EXPECT_EQ(Find_Text_in_Byte_Array("ZKC", frame), 144'000 - 3);
}

}  // namespace
