/*
 * Checks the RIFF and WAVE tags, then walks the chunks until it has a usable "fmt " chunk followed
 * by "data", and returns a view of the samples. The small readers do no bounds checks of their
 * own; parse_wave() checks the lengths before it calls them.
 */
#include "platform/wave_image.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

uint32_t u32(std::span<const uint8_t> b, size_t at) {
    // The top byte is cast first, since as an int a value from 0x80 up would reach the sign bit
    // when shifted by 24.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t u16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

bool tag_is(std::span<const uint8_t> b, size_t at, std::string_view tag) {
    return std::memcmp(b.data() + at, tag.data(), 4) == 0;
}

constexpr uint16_t Pcm_format_tag = 1;

}  // namespace

std::optional<Wave_Image> parse_wave(std::span<const uint8_t> image) {
    if (image.size() < 12 || !tag_is(image, 0, "RIFF") || !tag_is(image, 8, "WAVE")) {
        return std::nullopt;
    }
    // The RIFF size may claim more than there is; the chunks are read from what is there.
    const size_t riff_end = std::min<size_t>(image.size(), size_t{8} + u32(image, 4));

    std::optional<Wave_Format> format;
    size_t at = 12;
    while (at + 8 <= riff_end) {
        const uint32_t size = u32(image, at + 4);
        const size_t body = at + 8;
        const size_t remaining = riff_end - body;
        if (tag_is(image, at, "fmt ")) {
            if (size < 16 || size > remaining) return std::nullopt;
            if (u16(image, body) != Pcm_format_tag) return std::nullopt;
            Wave_Format f;
            f.channels = u16(image, body + 2);
            // Capped before the cast so that a huge value cannot turn negative as an int.
            f.sample_rate = static_cast<int>(std::min<uint32_t>(u32(image, body + 4), 1'000'000));
            f.bits_per_sample = u16(image, body + 14);
            if (f.channels < 1 || f.channels > 2) return std::nullopt;
            if (f.bits_per_sample != 8 && f.bits_per_sample != 16) return std::nullopt;
            if (f.sample_rate < 1000) return std::nullopt;
            format = f;
        } else if (tag_is(image, at, "data")) {
            if (!format) return std::nullopt;
            const size_t frame =
                static_cast<size_t>(format->channels * format->bits_per_sample / 8);
            size_t length = std::min<size_t>(size, remaining);
            // A 10-byte length with 16-bit stereo, a frame of 4, is cut to 8.
            length -= length % frame;
            return Wave_Image{*format, image.subspan(body, length)};
        }
        if (size > remaining) break;
        // A chunk of size 3 at 12 has its body at 20, so the next header is at 24.
        at = body + size + (size & 1);  // chunks are padded to an even length
    }
    return std::nullopt;
}

}  // namespace platform
