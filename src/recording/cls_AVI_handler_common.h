#pragma once
// Small pieces every file of the recording class shares: the owner names of its error
// reports, a byte view of a text, four-character codes and little-endian numbers.
#include <cstdint>
#include <span>
#include <string_view>

namespace cls_AVI_handler_common {

inline constexpr const char* Class_Kind = "Class Module";
inline constexpr const char* Class_Name = "cls_AVI_handler";

inline std::span<const uint8_t> Bytes_of(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The four-character code of a codec text, low byte first, blanks after a shorter text.
inline uint32_t FourCC_of(std::string_view text) {
    uint32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto c = static_cast<uint8_t>(i < text.size() ? text[i] : ' ');
        code |= uint32_t{c} << (8 * i);
    }
    return code;
}

// The little-endian 32-bit number at a byte offset.
inline uint32_t le32_at(std::span<const uint8_t> bytes, std::size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

// What a command that would store into the header of a recording without a header of
// its own says instead.
inline constexpr const char* No_Own_Header_Message =
    "This recording has no header of its own: nothing is stored in it.";

// What a command that would write into a recording the program may only read says.
inline constexpr const char* Read_Only_Message = "File is read-only!";

// A RIFF chunk header: a four-character id and a 32-bit size.
inline constexpr int64_t Chunk_Header_Size = 8;

}  // namespace cls_AVI_handler_common
