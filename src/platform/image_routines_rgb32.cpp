// The line-doubled field and the turned field written straight in the screen's 32-bit
// format, for the picture box's layer.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/image_routines.h"
#include "platform/image_routines_checks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace platform::image_routines {
namespace {

void require_field(int field, std::string_view routine) {
    if (field != First_field && field != Second_field) {
        checks::refuse(routine, "the field must be 1 or 2, not " + std::to_string(field));
    }
}

// The source line that row y of the doubled field shows: the field's line of the pair,
// or for a last unpaired row the nearest line of the field.
int field_line(int y, int height, int field) {
    const int line = (y & ~1) + (field == First_field ? 1 : 0);
    return line >= height ? std::max(0, line - 2) : line;
}

uint32_t pixel_32(const uint8_t* line, int x) {
    const uint8_t* p = line + std::ptrdiff_t{x} * 3;
    return 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

#if defined(__x86_64__) || defined(__i386__)
// Four lines of a field turned at once, four pixels of each at a time: the pixels widened
// to 32 bits, the 4 x 4 block transposed, and each target row's eight pixels (every line
// doubled, the fourth line leftmost) stored as two 16-byte words. Returns the first x not
// done; loads of 16 bytes stop where fewer than 16 bytes of the line remain.
__attribute__((target("ssse3"))) int field_rotate_four_32_ssse3(const uint8_t* const lines[4],
                                                                const Picture_View_32& target,
                                                                int column, int x, int x_end,
                                                                int width) {
    const __m128i widen = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 4 <= x_end && x + 6 <= width; x += 4) {
        const std::ptrdiff_t at = std::ptrdiff_t{x} * 3;
        __m128i r[4];
        for (int j = 0; j < 4; ++j) {
            r[j] = _mm_or_si128(
                _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lines[j] + at)),
                                 widen),
                opaque);
        }
        // Transposed and reversed in one go: out[i] holds pixel x + i of lines 3, 2, 1, 0.
        const __m128i t0 = _mm_unpacklo_epi32(r[3], r[2]), t1 = _mm_unpacklo_epi32(r[1], r[0]);
        const __m128i t2 = _mm_unpackhi_epi32(r[3], r[2]), t3 = _mm_unpackhi_epi32(r[1], r[0]);
        const __m128i out[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                                _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
        for (int i = 0; i < 4; ++i) {
            auto* to = reinterpret_cast<__m128i*>(target.row(x + i) + column);
            _mm_storeu_si128(to, _mm_unpacklo_epi32(out[i], out[i]));
            _mm_storeu_si128(to + 1, _mm_unpackhi_epi32(out[i], out[i]));
        }
    }
    return x;
}

// Eight lines of a field at once, four pixels of each at a time: each target row gets a
// whole cache line (the eight lines doubled, the eighth leftmost), written past the cache
// (the picture is shown from memory right after). The target rows and column must lie on
// 16-byte boundaries. Returns the first x not done.
__attribute__((target("ssse3"))) int field_rotate_eight_32_ssse3(const uint8_t* const lines[8],
                                                                 const Picture_View_32& target,
                                                                 int column, int x, int x_end,
                                                                 int width, bool past_cache) {
    const __m128i widen = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 4 <= x_end && x + 6 <= width; x += 4) {
        const std::ptrdiff_t at = std::ptrdiff_t{x} * 3;
        __m128i r[8];
        for (int j = 0; j < 8; ++j) {
            r[j] = _mm_or_si128(
                _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lines[j] + at)),
                                 widen),
                opaque);
        }
        // Transposed and reversed: low[i] holds pixel x + i of lines 3, 2, 1, 0, high[i]
        // of lines 7, 6, 5, 4.
        __m128i low[4], high[4];
        for (int half = 0; half < 2; ++half) {
            const __m128i* q = r + 4 * half;
            __m128i* out = half == 0 ? low : high;
            const __m128i t0 = _mm_unpacklo_epi32(q[3], q[2]), t1 = _mm_unpacklo_epi32(q[1], q[0]);
            const __m128i t2 = _mm_unpackhi_epi32(q[3], q[2]), t3 = _mm_unpackhi_epi32(q[1], q[0]);
            out[0] = _mm_unpacklo_epi64(t0, t1);
            out[1] = _mm_unpackhi_epi64(t0, t1);
            out[2] = _mm_unpacklo_epi64(t2, t3);
            out[3] = _mm_unpackhi_epi64(t2, t3);
        }
        for (int i = 0; i < 4; ++i) {
            auto* to = reinterpret_cast<__m128i*>(target.row(x + i) + column);
            if (past_cache) {
                _mm_stream_si128(to, _mm_unpacklo_epi32(high[i], high[i]));
                _mm_stream_si128(to + 1, _mm_unpackhi_epi32(high[i], high[i]));
                _mm_stream_si128(to + 2, _mm_unpacklo_epi32(low[i], low[i]));
                _mm_stream_si128(to + 3, _mm_unpackhi_epi32(low[i], low[i]));
            } else {
                _mm_storeu_si128(to, _mm_unpacklo_epi32(high[i], high[i]));
                _mm_storeu_si128(to + 1, _mm_unpackhi_epi32(high[i], high[i]));
                _mm_storeu_si128(to + 2, _mm_unpacklo_epi32(low[i], low[i]));
                _mm_storeu_si128(to + 3, _mm_unpackhi_epi32(low[i], low[i]));
            }
        }
    }
    return x;
}
#endif

}  // namespace

void deinterlaceFrame2(const Const_Picture_View& source, const Picture_View_32& target, int field) {
    constexpr std::string_view routine = "deinterlaceFrame2";
    require_valid(source, routine);
    require_valid(target, routine);
    checks::require_same_size(source, target, routine);
    require_field(field, routine);
    checks::require_apart(source, target, routine);

    const int w = source.width;
    const int h = source.height;
    if (w == 0 || h == 0) return;
    // Each field line is widened once into the first row of its pair and copied to the
    // second.
    const auto row_bytes = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; y += 2) {
        RGB888_Row_To_RGB32(source.row(field_line(y, h, field)), target.row(y), w);
        if (y + 1 < h) std::memcpy(target.row(y + 1), target.row(y), row_bytes);
    }
}

void Field_Rotate90(const Const_Picture_View& source, const Picture_View_32& target, int field) {
    constexpr std::string_view routine = "Field_Rotate90";
    require_valid(source, routine);
    require_valid(target, routine);
    checks::require_turned_size(source, target, routine);
    require_field(field, routine);
    checks::require_apart(source, target, routine);

    const int w = source.width;
    const int h = source.height;
    if (w == 0 || h == 0) return;
    // Row y of the doubled field goes to target column h - 1 - y; the two rows of pair k
    // share their source line, which is written once as two pixels at columns h - 2 - 2k
    // and h - 1 - 2k.
    // Sixteen source pixels (a cache line of each field line) at a time down the whole
    // field: sixteen target rows are written from their right end to their left, eight
    // lines (a cache line of each row) at a time where the target allows it, else four.
    constexpr int tile = 16;
    const int pairs = h / 2;
    int pairs_by_eight = 0;
#if defined(__x86_64__) || defined(__i386__)
    const bool aligned = reinterpret_cast<std::uintptr_t>(target.bits.data()) % 16 == 0 &&
                         target.stride % 16 == 0 && h % 4 == 0;
    // Whole cache lines only when the rows' cache lines begin where the eight lines' pixels
    // do; otherwise each store would leave a line half written.
    const bool past_cache = reinterpret_cast<std::uintptr_t>(target.bits.data()) % 64 == 0 &&
                            target.stride % 64 == 0 && h % 16 == 0;
    if (checks::has_ssse3() && aligned) pairs_by_eight = pairs - pairs % 8;
#endif
    const int pairs_by_four = pairs - pairs % 4;
    const auto line_of_pair = [&](int k) { return source.row(field_line(2 * k, h, field)); };
    for (int x0 = 0; x0 < w; x0 += tile) {
        const int x1 = std::min(w, x0 + tile);
        int k = 0;
#if defined(__x86_64__) || defined(__i386__)
        for (; k < pairs_by_eight; k += 8) {
            const uint8_t* const lines[8] = {
                line_of_pair(k),     line_of_pair(k + 1), line_of_pair(k + 2), line_of_pair(k + 3),
                line_of_pair(k + 4), line_of_pair(k + 5), line_of_pair(k + 6), line_of_pair(k + 7)};
            const int column = h - 16 - 2 * k;
            const int x = field_rotate_eight_32_ssse3(lines, target, column, x0, x1, w, past_cache);
            // The last pixels of the picture's last lines, where a 16-byte load would pass
            // the line's end.
            for (int j = 0; j < 8 && x < x1; j += 4) {
                const uint8_t* const four[4] = {lines[j], lines[j + 1], lines[j + 2], lines[j + 3]};
                for (int xx = x; xx < x1; ++xx) {
                    uint32_t* to = target.row(xx) + column + 8 - 2 * j;
                    for (int m = 0; m < 4; ++m) {
                        const uint32_t p = pixel_32(four[m], xx);
                        to[6 - 2 * m] = p;
                        to[7 - 2 * m] = p;
                    }
                }
            }
        }
#endif
        for (; k < pairs_by_four; k += 4) {
            const uint8_t* const lines[4] = {line_of_pair(k), line_of_pair(k + 1),
                                             line_of_pair(k + 2), line_of_pair(k + 3)};
            const int column = h - 8 - 2 * k;
            int x = x0;
#if defined(__x86_64__) || defined(__i386__)
            if (checks::has_ssse3()) {
                x = field_rotate_four_32_ssse3(lines, target, column, x, x1, w);
            }
#endif
            for (; x < x1; ++x) {
                uint32_t* to = target.row(x) + column;
                for (int j = 0; j < 4; ++j) {
                    const uint32_t p = pixel_32(lines[j], x);
                    to[6 - 2 * j] = p;
                    to[7 - 2 * j] = p;
                }
            }
        }
        for (; k < pairs; ++k) {
            const uint8_t* line = line_of_pair(k);
            const int column = h - 2 - 2 * k;
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = pixel_32(line, x);
                target.row(x)[column] = p;
                target.row(x)[column + 1] = p;
            }
        }
    }
#if defined(__x86_64__) || defined(__i386__)
    if (pairs_by_eight > 0) _mm_sfence();
#endif
    if (h % 2 != 0) {
        // The last, unpaired row goes to column 0.
        const uint8_t* line = source.row(field_line(h - 1, h, field));
        for (int x = 0; x < w; ++x) target.row(x)[0] = pixel_32(line, x);
    }
}

}  // namespace platform::image_routines
