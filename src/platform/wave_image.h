#pragma once
// Reading a RIFF WAVE image held in memory: its sample format and its sample bytes. Every
// chunk size is checked against the bytes that remain before it is used.
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

struct Wave_Format {
    int channels = 0;
    int sample_rate = 0;
    int bits_per_sample = 0;  // 8 (unsigned samples) or 16 (signed, little-endian)
    friend bool operator==(const Wave_Format&, const Wave_Format&) = default;
};

struct Wave_Image {
    Wave_Format format;
    std::span<const uint8_t> samples;  // interleaved sample bytes, a view into the image
};

// The format and samples of a WAVE image of PCM samples with 1 or 2 channels of 8 or 16
// bits; nothing when the bytes are not such an image. A "data" chunk that claims more bytes
// than the image holds gives the bytes that are there, whole sample frames only.
std::optional<Wave_Image> parse_wave(std::span<const uint8_t> image);

}  // namespace platform
