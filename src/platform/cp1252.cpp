/*
 * Converts text between Windows-1252 bytes and UTF-8, one character at a time. Both directions go
 * through a Unicode code point and share one table for the bytes 0x80 to 0x9F; every other byte
 * equals its code point.
 */
#include "platform/cp1252.h"

#include <array>

#include "platform/utf8.h"

namespace platform::cp1252 {
namespace {

// Characters of the bytes 0x80 to 0x9F; the undefined bytes keep their own value.
constexpr std::array<char32_t, 32> high_block = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

// Byte 0x99 reads entry 0x19, the 26th, and gives 0x2122.
char32_t to_unicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return high_block[byte - 0x80];
    return byte;
}

// The inverse of to_unicode: 0x2122 is found at position 25 and gives 0x80 + 25 = 0x99. An
// undefined byte such as 0x81 survives a round trip because the table holds its own value.
std::optional<unsigned char> from_unicode(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (std::size_t i = 0; i < high_block.size(); ++i) {
        if (high_block[i] == cp) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::string to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) utf8::append(out, to_unicode(static_cast<unsigned char>(c)));
    return out;
}

std::string from_utf8(std::string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t cp = utf8::next_code_point(text, pos);
        const bool invalid =
            cp == utf8::replacement_character && text.substr(start, pos - start) != "\xEF\xBF\xBD";
        const auto byte = invalid ? std::nullopt : from_unicode(cp);
        // A code point without a byte becomes one replacement, however many UTF-8 bytes it took:
        // with '?', the three bytes of U+4E2D give a single '?'.
        out += byte ? static_cast<char>(*byte) : replacement;
    }
    return out;
}

}  // namespace platform::cp1252
