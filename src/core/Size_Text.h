#pragma once
// File sizes as the windows show them: mebibytes to one decimal, with the user's decimal
// separator (his locale's, the program's default locale).
#include <cstdint>
#include <string>

namespace Size_Text {

// The size in mebibytes (1,048,576 bytes) rounded half to even to one decimal, without the
// decimal when it is 0: 11,744,051 bytes read "11,2" under a decimal-comma locale and
// "11.2" under a decimal-point one; 3,145,728 bytes read "3".
std::string Mebibytes(int64_t bytes);

}  // namespace Size_Text
