#pragma once
// Text conversions of the helper module Non_dependant: the Boolean text convention
// "True"/"False" of the settings file and the header flags, check-box values, and
// four-character codes.
#include <cstdint>
#include <string>
#include <string_view>

namespace Non_dependant {

// "True" for True, "False" otherwise.
std::string Bool_to_Text(bool value);
// True only for exactly "True" (case-sensitive); anything else is False.
bool Text_to_Bool(std::string_view text);

// A check box's value: 1 for exactly "Checked", otherwise 0.
int16_t Checked_to_Int(std::string_view text);
// A check box's value: 1 for True, 0 for False.
int16_t Bool_to_Int(bool value);

// The four characters of a four-character code, lowest byte first (a zero byte stays a
// NUL character). The highest byte is taken as a signed value, so a code whose fourth
// character is 0x80 or above raises Invalid procedure call (5); the codes in use are
// plain ASCII.
std::string FourCC_to_Text(int32_t code);

// The four bytes of a value, lowest first, as four characters of the ANSI code page
// (a zero byte stays a NUL character).
std::string Long_to_Text(int32_t value);

}  // namespace Non_dependant
