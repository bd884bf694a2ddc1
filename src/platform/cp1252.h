#pragma once
// The Windows code page 1252, in which the stations' files hold their text one byte per
// character (recording headers, CSV exports). Latin-1 with 27 typographic characters
// (euro sign, quotes, dashes, Š, Ž, Œ, ...) in the bytes 0x80 to 0x9F; the five bytes that
// the code page leaves undefined stand for the control characters of the same value, as
// Windows converts them.
#include <optional>
#include <string>
#include <string_view>

namespace platform::cp1252 {

// The character a byte stands for.
char32_t to_unicode(unsigned char byte);

// The byte of a character, or nothing when the code page does not hold it.
std::optional<unsigned char> from_unicode(char32_t code_point);

// cp1252 bytes to UTF-8 text; every byte converts.
std::string to_utf8(std::string_view bytes);

// UTF-8 text to cp1252 bytes; a character the code page does not hold (and a byte that
// is not valid UTF-8) becomes `replacement`.
std::string from_utf8(std::string_view text, char replacement = '?');

}  // namespace platform::cp1252
