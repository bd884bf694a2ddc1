#pragma once
// The single-byte "ANSI" code page of the program's binary records and header texts:
// Windows-1252. Our texts are UTF-8 in memory; these two calls turn a text into one byte
// per character and back. A character that the code page lacks becomes "?", as the
// Windows conversion does; the five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the control characters of the same number, so every byte
// survives a round trip.
#include <string>
#include <string_view>

namespace platform::ansi {

// UTF-8 text to code-page bytes, one per character. Bytes that are not valid UTF-8 each
// become "?".
std::string to_ansi(std::string_view utf8);

// Code-page bytes to UTF-8 text, one character per byte (a zero byte stays a NUL).
std::string from_ansi(std::string_view bytes);

}  // namespace platform::ansi
