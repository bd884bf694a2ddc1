#pragma once
// Walking and building UTF-8 text one code point at a time. Texts inside the program are
// UTF-8; the code-page conversions and the XML writers build on these two steps.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

inline constexpr char32_t replacement_character = 0xFFFD;

// Decodes the code point that starts at `pos` and moves `pos` past it. A byte that does
// not start a valid sequence (stray continuation byte, overlong or truncated sequence,
// surrogate, value beyond U+10FFFF) yields U+FFFD and moves `pos` by one byte.
char32_t next_code_point(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of a code point (U+FFFD for one beyond U+10FFFF or a surrogate).
void append(std::string& out, char32_t code_point);

}  // namespace platform::utf8
