/*
 * Converts between UTF-8 and Windows-1252 one character at a time. Both directions use the same
 * table for bytes 0x80 to 0x9F, indexed by from_ansi() and searched by to_byte(), so they can't
 * disagree; other bytes keep their number.
 */
#include "platform/ansi_code_page.h"

#include <array>
#include <cstdint>

#include "platform/utf8.h"

namespace platform::ansi {
namespace {

// Unicode code points of the bytes 0x80 to 0x9F; the rest of the page equals Latin-1.
constexpr std::array<char32_t, 32> high_controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0x20AC is found at index 0 and gives 0x80. A code point such as 0x85, neither in the table nor
// in the direct ranges, gives "?".
char to_byte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < high_controls.size(); ++i)
        if (high_controls[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

std::string to_ansi(std::string_view utf8) {
    std::string out;
    // Enough for any text, since each character takes at least one byte of UTF-8.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) out += to_byte(utf8::next_code_point(utf8, i));
    return out;
}

std::string from_ansi(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // Unsigned first: a plain char may be negative, which would break the range test and the
        // index.
        const auto b = static_cast<uint8_t>(c);
        utf8::append(out, b >= 0x80 && b < 0xA0 ? high_controls[b - 0x80] : char32_t{b});
    }
    return out;
}

}  // namespace platform::ansi
