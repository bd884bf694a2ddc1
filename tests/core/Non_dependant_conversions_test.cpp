/*
 * Pins down the exact spellings accepted for booleans and check boxes, and the unpacking of a
 * 32-bit value into four characters. The characters come out as UTF-8, so a result can be longer
 * than four bytes.
 */
#include "core/Non_dependant_conversions.h"

#include <gtest/gtest.h>

#include "platform/vb_error.h"

namespace {

using namespace Non_dependant;

TEST(Boolean_Texts, OnlyExactTrueReadsTrue) {
    EXPECT_EQ(Bool_to_Text(true), "True");
    EXPECT_EQ(Bool_to_Text(false), "False");
    EXPECT_TRUE(Text_to_Bool("True"));
    // Case, surrounding blanks and numbers all matter: "true", "True " and "-1" read as false
    // without any failure.
    for (const char* other : {"true", "TRUE", "1", "", "t", "-1", "True "})
        EXPECT_FALSE(Text_to_Bool(other)) << other;
}

TEST(Boolean_Texts, CheckBoxValues) {
    EXPECT_EQ(Checked_to_Int("Checked"), 1);
    for (const char* other : {"checked", "Unchecked", "", "1", "True"})
        EXPECT_EQ(Checked_to_Int(other), 0) << other;
    EXPECT_EQ(Bool_to_Int(true), 1);
    EXPECT_EQ(Bool_to_Int(false), 0);
}

TEST(Four_Character_Codes, LowestByteFirst) {
    // From the lowest byte up the value holds 0x64, 0x76, 0x73, 0x64, which are d, v, s, d.
    EXPECT_EQ(FourCC_to_Text(0x64737664), "dvsd");
    EXPECT_EQ(FourCC_to_Text(0x43564443), "CDVC");
    // The length is given because a string built from the bare literal would stop at the first
    // NUL.
    EXPECT_EQ(FourCC_to_Text(0x00000041), std::string("A\0\0\0", 4));
    EXPECT_EQ(Long_to_Text(0x44434B5A), "ZKCD");
    EXPECT_EQ(Long_to_Text(0), std::string(4, '\0'));
}

TEST(Four_Character_Codes, HighBytesGoThroughTheCodePage) {
    // 0x80 is the euro sign, 0xFF the y with diaeresis.
    EXPECT_EQ(Long_to_Text(0x80), std::string("\xE2\x82\xAC\0\0\0", 6));
    EXPECT_EQ(Long_to_Text(-1), "\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF");
    // The bytes are A, NUL, the euro sign and NUL: 1 + 1 + 3 + 1 = 6 bytes in UTF-8.
    EXPECT_EQ(FourCC_to_Text(0x00800041), std::string("A\0\xE2\x82\xAC\0", 6));
    // A fourth character of 0x80 or above is no code the conversion takes.
    try {
        // A highest byte of 0x80 makes the 32-bit value negative. Long_to_Text takes such values,
        // as -1 above shows, but FourCC_to_Text throws.
        FourCC_to_Text(static_cast<int32_t>(0x80737664u));
        FAIL() << "no failure";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), platform::vb_err::Invalid_procedure_call);
    }
}

}  // namespace
