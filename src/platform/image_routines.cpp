#include "platform/image_routines.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/image_routines_checks.h"
#include "platform/vb_error.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace platform::image_routines {
namespace {

using namespace checks;

// to[i] = pick(from[i], to[i]) along a row; in blocks of a fixed length, which the
// compiler turns into vector instructions.
template <typename Pick>
void blend_row(const uint8_t* __restrict from, uint8_t* __restrict to, std::size_t length,
               Pick pick) {
    constexpr std::size_t block = 32;
    std::size_t i = 0;
    for (; i + block <= length; i += block) {
        for (std::size_t k = 0; k < block; ++k) to[i + k] = pick(from[i + k], to[i + k]);
    }
    for (; i < length; ++i) to[i] = pick(from[i], to[i]);
}

}  // namespace

void deinterlaceFrame2(const Const_Picture_View& source, const Picture_View& target, int field) {
    constexpr std::string_view routine = "deinterlaceFrame2";
    require_valid(source, routine);
    require_valid(target, routine);
    require_same_size(source, target, routine);
    if (field != First_field && field != Second_field) {
        refuse(routine, "the field must be 1 or 2, not " + std::to_string(field));
    }
    if (!same_view(source, target)) require_apart(source, target, routine);

    const auto line = static_cast<std::size_t>(rgb24_stride(source.width));
    if (line == 0 || source.height == 0) return;
    // Each target row takes the field's line of its pair; a last unpaired row (odd
    // heights) takes the nearest line of the field. Every row read is either a row not
    // written yet or the row itself, so the source may be the target.
    const int odd = field == First_field ? 1 : 0;
    for (int y = 0; y < source.height; ++y) {
        int from = (y & ~1) + odd;
        if (from >= source.height) from = std::max(0, from - 2);
        if (from != y || !same_view(source, target)) {
            std::memmove(target.row(y), source.row(from), line);
        }
    }
}

void linedouble(const Picture_View& picture) {
    deinterlaceFrame2(picture, picture, First_field);
}

void Rotate90(const Const_Picture_View& source, const Picture_View& target, bool mirror) {
    constexpr std::string_view routine = "Rotate90";
    require_valid(source, routine);
    require_valid(target, routine);
    require_turned_size(source, target, routine);
    require_apart(source, target, routine);

    // Source pixel (x, y) goes to target column H - 1 - y (mirrored: column y) of row x.
    // Work in square tiles so that both pictures stay in the cache.
    constexpr int tile = 32;
    const int w = source.width;
    const int h = source.height;
    for (int y0 = 0; y0 < h; y0 += tile) {
        const int y1 = std::min(h, y0 + tile);
        for (int x0 = 0; x0 < w; x0 += tile) {
            const int x1 = std::min(w, x0 + tile);
            for (int y = y0; y < y1; ++y) {
                const uint8_t* from = source.row(y) + 3 * x0;
                const std::ptrdiff_t column = 3 * std::ptrdiff_t{mirror ? y : h - 1 - y};
                for (int x = x0; x < x1; ++x, from += 3) {
                    uint8_t* to = target.row(x) + column;
                    to[0] = from[0];
                    to[1] = from[1];
                    to[2] = from[2];
                }
            }
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
namespace {

// Four pixels at a time with a byte shuffle: 12 bytes in, 16 out.
__attribute__((target("ssse3"))) int rgb32_row_ssse3(const uint8_t* in, uint32_t* out, int pixels) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    // Each load reads 16 bytes, so the last 4 bytes of a load must still lie in the row.
    for (; x + 6 <= pixels; x += 4, in += 12, out += 4) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_or_si128(_mm_shuffle_epi8(bytes, order), opaque));
    }
    return x;
}

// Four lines of a field turned at once, four pixels of each at a time: the pixels are
// widened to 32 bits, the 4 x 4 block transposed, and each target row's eight pixels
// (every line doubled) packed back to 24 bytes. Returns the first x not done; loads of 16
// bytes stop where fewer than 16 bytes of the line remain.
__attribute__((target("ssse3"))) int field_rotate_four_ssse3(const uint8_t* const lines[4],
                                                             const Picture_View& target,
                                                             std::ptrdiff_t column, int x,
                                                             int x_end, int width) {
    const __m128i widen = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i head = _mm_setr_epi8(12, 13, 14, 12, 13, 14, 8, 9, 10, 8, 9, 10, 4, 5, 6, 4);
    const __m128i tail = _mm_setr_epi8(5, 6, 0, 1, 2, 0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1);
    for (; x + 4 <= x_end && x + 6 <= width; x += 4) {
        const std::ptrdiff_t at = std::ptrdiff_t{x} * 3;
        __m128i r[4];
        for (int j = 0; j < 4; ++j) {
            r[j] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(lines[j] + at)), widen);
        }
        const __m128i r0 = r[0], r1 = r[1], r2 = r[2], r3 = r[3];
        const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
        const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
        const __m128i columns[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                                    _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
        for (int i = 0; i < 4; ++i) {
            uint8_t* to = target.row(x + i) + column;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(columns[i], head));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 16),
                             _mm_shuffle_epi8(columns[i], tail));
        }
    }
    return x;
}

}  // namespace
#endif

void Field_Rotate90(const Const_Picture_View& source, const Picture_View& target, int field) {
    constexpr std::string_view routine = "Field_Rotate90";
    require_valid(source, routine);
    require_valid(target, routine);
    require_turned_size(source, target, routine);
    if (field != First_field && field != Second_field) {
        refuse(routine, "the field must be 1 or 2, not " + std::to_string(field));
    }
    require_apart(source, target, routine);

    const int w = source.width;
    const int h = source.height;
    if (w == 0 || h == 0) return;
    // Line y of the doubled field is source line from(y); it goes to target column
    // h - 1 - y. Lines 2k and 2k + 1 share their source line, so each source line of the
    // field is written once as a pair of pixels at columns h - 2 - 2k and h - 1 - 2k.
    const int odd = field == First_field ? 1 : 0;
    const auto from = [&](int y) {
        const int line = (y & ~1) + odd;
        return line >= h ? std::max(0, line - 2) : line;
    };
    // Pixel x of a source line as 24 bits, read four bytes at a time where a fourth byte
    // follows in the line.
    const auto pixel = [w](const uint8_t* line, int x) {
        const uint8_t* p = line + std::ptrdiff_t{x} * 3;
        if (x + 1 < w) {
            uint32_t four;
            std::memcpy(&four, p, 4);
            return uint64_t{four & 0xFFFFFFu};
        }
        return uint64_t{p[0]} | uint64_t{p[1]} << 8 | uint64_t{p[2]} << 16;
    };
    constexpr int tile = 64;
    const int pairs = h / 2;
    const int pairs_by_four = pairs - pairs % 4;
    for (int x0 = 0; x0 < w; x0 += tile) {
        const int x1 = std::min(w, x0 + tile);
        for (int k0 = 0; k0 < pairs_by_four; k0 += tile) {
            const int k1 = std::min(pairs_by_four, k0 + tile);
            // Four source lines at a time: their eight target pixels lie side by side
            // (the fourth line's pair leftmost) and go out as three 8-byte words.
            for (int k = k0; k < k1; k += 4) {
                const uint8_t* line0 = source.row(from(2 * k));
                const uint8_t* line1 = source.row(from(2 * k + 2));
                const uint8_t* line2 = source.row(from(2 * k + 4));
                const uint8_t* line3 = source.row(from(2 * k + 6));
                const std::ptrdiff_t column = 3 * std::ptrdiff_t{h - 8 - 2 * k};
                int x = x0;
#if defined(__x86_64__) || defined(__i386__)
                if (has_ssse3()) {
                    const uint8_t* const lines[4] = {line0, line1, line2, line3};
                    x = field_rotate_four_ssse3(lines, target, column, x, x1, w);
                }
#endif
                for (; x < x1; ++x) {
                    const uint64_t p0 = pixel(line0, x);
                    const uint64_t p1 = pixel(line1, x);
                    const uint64_t p2 = pixel(line2, x);
                    const uint64_t p3 = pixel(line3, x);
                    const uint64_t words[3] = {p3 | p3 << 24 | p2 << 48,
                                               p2 >> 16 | p2 << 8 | p1 << 32 | p1 << 56,
                                               p1 >> 8 | p0 << 16 | p0 << 40};
                    std::memcpy(target.row(x) + column, words, sizeof words);
                }
            }
        }
        for (int k = pairs_by_four; k < pairs; ++k) {
            const uint8_t* line = source.row(from(2 * k));
            const std::ptrdiff_t column = 3 * std::ptrdiff_t{h - 2 - 2 * k};
            for (int x = x0; x < x1; ++x) {
                uint64_t pair = pixel(line, x);
                pair |= pair << 24;
                std::memcpy(target.row(x) + column, &pair, 6);
            }
        }
    }
    if (h % 2 != 0) {
        // The last, unpaired line goes to column 0.
        const uint8_t* in = source.row(from(h - 1));
        for (int x = 0; x < w; ++x, in += 3) std::memcpy(target.row(x), in, 3);
    }
}

void RGB888_Row_To_RGB32(const uint8_t* in, uint32_t* out, int pixels) {
    int x = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (has_ssse3()) x = rgb32_row_ssse3(in, out, pixels);
#endif
    for (in += std::ptrdiff_t{x} * 3; x < pixels; ++x, in += 3) {
        out[x] = 0xFF000000u | uint32_t{in[0]} << 16 | uint32_t{in[1]} << 8 | in[2];
    }
}

void FlipImageRGB24(const Picture_View& picture) {
    require_valid(picture, "FlipImageRGB24");
    for (int y = 0; y < picture.height; ++y) {
        uint8_t* left = picture.row(y);
        uint8_t* right = left + 3 * std::ptrdiff_t{picture.width - 1};
        for (; left < right; left += 3, right -= 3) {
            uint8_t pixel[3];
            std::memcpy(pixel, left, 3);
            std::memcpy(left, right, 3);
            std::memcpy(right, pixel, 3);
        }
    }
}

void LBlend(const Const_Picture_View& source, const Picture_View& target, int mode) {
    constexpr std::string_view routine = "LBlend";
    require_valid(source, routine);
    require_valid(target, routine);
    require_same_size(source, target, routine);
    if (mode != LBlend_lighten && mode != LBlend_darken) {
        refuse(routine, "the mode must be 1 or 2, not " + std::to_string(mode));
    }
    require_apart(source, target, routine);

    const auto line = static_cast<std::size_t>(rgb24_stride(source.width));
    for (int y = 0; y < source.height; ++y) {
        if (mode == LBlend_lighten) {
            blend_row(source.row(y), target.row(y), line,
                      [](uint8_t a, uint8_t b) { return a > b ? a : b; });
        } else {
            blend_row(source.row(y), target.row(y), line,
                      [](uint8_t a, uint8_t b) { return a < b ? a : b; });
        }
    }
}

void ABlend(const Const_Picture_View& source, const Picture_View& target,
            const Const_Picture_View& first_frame, int factor) {
    constexpr std::string_view routine = "ABlend";
    require_valid(source, routine);
    require_valid(target, routine);
    require_valid(first_frame, routine);
    require_same_size(source, target, routine);
    require_same_size(first_frame, target, routine);
    require_apart(source, target, routine);
    require_apart(first_frame, target, routine);

    // The step for every difference -255 .. 255, worked out once per call.
    const int percent = std::clamp(factor, 0, 100);
    std::array<int16_t, 511> steps{};
    for (int difference = -255; difference <= 255; ++difference) {
        const int scaled = difference * percent;
        steps[difference + 255] =
            static_cast<int16_t>((scaled + (scaled >= 0 ? 50 : -50)) / 100);  // half away from 0
    }
    const auto line = static_cast<std::size_t>(rgb24_stride(source.width));
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* __restrict from = source.row(y);
        const uint8_t* __restrict first = first_frame.row(y);
        uint8_t* __restrict to = target.row(y);
        for (std::size_t i = 0; i < line; ++i) {
            const int value = to[i] + steps[from[i] - first[i] + 255];
            to[i] = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
        }
    }
}

int64_t GetCycleCount() {
#if defined(__x86_64__) || defined(__i386__)
    return static_cast<int64_t>(__rdtsc());
#else
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

std::string BlendVersion() {
    return "Kestrova image routines 1.0";
}

}  // namespace platform::image_routines
