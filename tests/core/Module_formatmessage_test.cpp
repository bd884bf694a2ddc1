/*
 * Checks that Format_System_Error joins the system's text for a code, or a fixed phrase for an
 * unknown one, with the code in decimal and hexadecimal.
 */
#include "core/Module_formatmessage.h"

#include <gtest/gtest.h>

namespace {

using Module_formatmessage::Format_System_Error;

TEST(Format_System_Error, SystemTextThenTheCodeInDecimalAndHexadecimal) {
    struct Case {
        int32_t code;
        std::string text;
    };
    // Negative codes print their 32-bit two's complement in hexadecimal: -1 gives FFFFFFFF, and
    // 0x800469A9 reads as -2147194455 in decimal.
    const Case cases[] = {
        {2, "The system cannot find the file specified.\r\n\r\nDec: 2\tHex: 2"},
        {1009, "The configuration registry database is corrupt.\r\n\r\nDec: 1009\tHex: 3F1"},
        {12345, "(No such error)\r\n\r\nDec: 12345\tHex: 3039"},
        {-1, "(No such error)\r\n\r\nDec: -1\tHex: FFFFFFFF"},
        {static_cast<int32_t>(0x800469A9u),
         "(No such error)\r\n\r\nDec: -2147194455\tHex: 800469A9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format_System_Error(c.code), c.text) << c.code;
    }
}

}  // namespace
