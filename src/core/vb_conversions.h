#pragma once
// Number conversions with the classic run-time rules, shared by the whole program:
// fractions round half to even; a value beyond the target width raises Overflow (6);
// a text that is not a number raises Type mismatch (13). Texts are read without regard
// to the user's locale ("." as decimal separator, optional sign and exponent, blanks
// around the number allowed).
#include <cstdint>
#include <string_view>

namespace vb {

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double Round_Half_Even(double value);

int16_t CInt(double value);
int32_t CLng(double value);
uint8_t CByte(double value);

// The number a text holds; VbError 13 when it holds none.
double CDbl(std::string_view text);
int16_t CInt(std::string_view text);
int32_t CLng(std::string_view text);

// Checked narrowing of a wider integer.
int16_t To_Int16(int64_t value);
int32_t To_Int32(int64_t value);

}  // namespace vb
