#pragma once
// Small RIFF AVI pieces for tests that need an AVI file of a shape ffmpeg does not write:
// chunks, lists and the AVI headers, as byte strings to be joined.
#include <cstdint>
#include <string>
#include <string_view>

namespace riff_builder {

inline std::string le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// Four bytes that no writer puts in a chunk id or size: what a damage leaves there.
inline const std::string Unprintable{"\x01\x02\x03\x04", 4};

inline std::string le16(uint16_t value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// A chunk with its true size, followed by the pad byte when the size is odd.
inline std::string chunk(std::string_view code, std::string_view data) {
    std::string bytes =
        std::string(code) + le32(static_cast<uint32_t>(data.size())) + std::string(data);
    if (data.size() % 2) bytes += '\0';
    return bytes;
}

// A chunk header with any size field, and the data as given.
inline std::string raw_chunk(std::string_view code, uint32_t size_field, std::string_view data) {
    return std::string(code) + le32(size_field) + std::string(data);
}

inline std::string list(std::string_view type, std::string_view contents) {
    return "LIST" + le32(static_cast<uint32_t>(contents.size() + 4)) + std::string(type) +
           std::string(contents);
}

inline std::string riff_avi(std::string_view contents) {
    return "RIFF" + le32(static_cast<uint32_t>(contents.size() + 4)) + "AVI " +
           std::string(contents);
}

struct Main_Header {
    uint32_t micro_sec_per_frame = 40000;
    uint32_t total_frames = 0;
    uint32_t streams = 1;
    uint32_t suggested_buffer = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

inline std::string avih(const Main_Header& h) {
    std::string data = le32(h.micro_sec_per_frame) + le32(0) + le32(0) + le32(0x10) +
                       le32(h.total_frames) + le32(0) + le32(h.streams) + le32(h.suggested_buffer) +
                       le32(h.width) + le32(h.height);
    data.resize(56, '\0');
    return chunk("avih", data);
}

inline std::string strh(std::string_view type, std::string_view handler) {
    std::string data = std::string(type) + std::string(handler);
    data.resize(56, '\0');
    return chunk("strh", data);
}

struct Bitmap_Header {
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bit_count = 24;
    std::string compression = std::string(4, '\0');
    uint32_t colours_used = 0;
};

inline std::string bitmap_header(const Bitmap_Header& b) {
    return le32(40) + le32(static_cast<uint32_t>(b.width)) + le32(static_cast<uint32_t>(b.height)) +
           le16(1) + le16(b.bit_count) + b.compression + le32(0) + le32(0) + le32(0) +
           le32(b.colours_used) + le32(0);
}

struct Wave_Format {
    uint16_t tag = 1;
    uint16_t channels = 2;
    uint32_t samples_per_sec = 48000;
    uint32_t bytes_per_sec = 192000;
    uint16_t block_align = 4;
    uint16_t bits_per_sample = 16;
};

inline std::string wave_format(const Wave_Format& w) {
    return le16(w.tag) + le16(w.channels) + le32(w.samples_per_sec) + le32(w.bytes_per_sec) +
           le16(w.block_align) + le16(w.bits_per_sample);
}

}  // namespace riff_builder
