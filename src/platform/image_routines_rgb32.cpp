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

// A field's source and 32-bit target as the routine needs them: valid, of the same size
// (turned: width and height swapped), the field 1 or 2, apart from each other.
void require_field_pictures(const Const_Picture_View& source, const Picture_View_32& target,
                            int field, std::string_view routine, bool turned) {
    require_valid(source, routine);
    require_valid(target, routine);
    if (turned) {
        checks::require_turned_size(source, target, routine);
    } else {
        checks::require_same_size(source, target, routine);
    }
    require_field(field, routine);
    checks::require_apart(source, target, routine);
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

// Eight lines' pixels x .. x + 7 (32-bit, r[j] of line j) turned: an 8 x 8 transpose,
// and each target row's sixteen pixels at `column` (every line doubled, the eighth
// leftmost) picked out of its column in two permutes.
__attribute__((target("avx2"))) inline void store_eight_turned(const __m256i r[8],
                                                               const Picture_View_32& target, int x,
                                                               int column) {
    __m256i t[8], u[8];
    for (int j = 0; j < 4; ++j) {
        t[2 * j] = _mm256_unpacklo_epi32(r[2 * j], r[2 * j + 1]);
        t[2 * j + 1] = _mm256_unpackhi_epi32(r[2 * j], r[2 * j + 1]);
    }
    for (int j = 0; j < 2; ++j) {
        u[4 * j] = _mm256_unpacklo_epi64(t[4 * j], t[4 * j + 2]);
        u[4 * j + 1] = _mm256_unpackhi_epi64(t[4 * j], t[4 * j + 2]);
        u[4 * j + 2] = _mm256_unpacklo_epi64(t[4 * j + 1], t[4 * j + 3]);
        u[4 * j + 3] = _mm256_unpackhi_epi64(t[4 * j + 1], t[4 * j + 3]);
    }
    __m256i columns[8];  // pixel x + i of lines 0 .. 7
    for (int i = 0; i < 4; ++i) {
        columns[i] = _mm256_permute2x128_si256(u[i], u[4 + i], 0x20);
        columns[4 + i] = _mm256_permute2x128_si256(u[i], u[4 + i], 0x31);
    }
    const __m256i left = _mm256_setr_epi32(7, 7, 6, 6, 5, 5, 4, 4);
    const __m256i right = _mm256_setr_epi32(3, 3, 2, 2, 1, 1, 0, 0);
    for (int i = 0; i < 8; ++i) {
        auto* to = reinterpret_cast<__m256i*>(target.row(x + i) + column);
        _mm256_storeu_si256(to, _mm256_permutevar8x32_epi32(columns[i], left));
        _mm256_storeu_si256(to + 1, _mm256_permutevar8x32_epi32(columns[i], right));
    }
}

// Eight lines of a field (24-bit) at once, eight pixels of each at a time, widened to 32
// bits on the way. Returns the first x not done; loads of 32 bytes stop where fewer than
// 32 bytes of the line remain.
__attribute__((target("avx2"))) int field_rotate_eight_32_avx2(const uint8_t* const lines[8],
                                                               const Picture_View_32& target,
                                                               int column, int x, int x_end,
                                                               int width) {
    // Bytes 0 .. 11 to the low half and 12 .. 23 to the high half, then each pixel's
    // bytes R, G, B to B, G, R, 255.
    const __m256i halves = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
    const __m256i widen = _mm256_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1, 2,
                                           1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 8 <= x_end && x + 11 <= width; x += 8) {
        const std::ptrdiff_t at = std::ptrdiff_t{x} * 3;
        __m256i r[8];
        for (int j = 0; j < 8; ++j) {
            const __m256i bytes = _mm256_permutevar8x32_epi32(
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lines[j] + at)), halves);
            r[j] = _mm256_or_si256(_mm256_shuffle_epi8(bytes, widen), opaque);
        }
        store_eight_turned(r, target, x, column);
    }
    return x;
}

// The same for eight lines already in 32 bits.
__attribute__((target("avx2"))) int lines_rotate_eight_32_avx2(const uint32_t* const lines[8],
                                                               const Picture_View_32& target,
                                                               int column, int x, int x_end) {
    for (; x + 8 <= x_end; x += 8) {
        __m256i r[8];
        for (int j = 0; j < 8; ++j) {
            r[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lines[j] + x));
        }
        store_eight_turned(r, target, x, column);
    }
    return x;
}

bool has_avx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

}  // namespace

void deinterlaceFrame2(const Const_Picture_View& source, const Picture_View_32& target, int field) {
    require_field_pictures(source, target, field, "deinterlaceFrame2", false);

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
    require_field_pictures(source, target, field, "Field_Rotate90", true);

    const int w = source.width;
    const int h = source.height;
    if (w == 0 || h == 0) return;
    // Row y of the doubled field goes to target column h - 1 - y; the two rows of pair k
    // share their source line, which is written once as two pixels at columns h - 2 - 2k
    // and h - 1 - 2k. Sixteen source pixels at a time down the whole field: sixteen target
    // rows are written from their right end to their left, eight lines at a time where the
    // processor has AVX2, else four.
    constexpr int tile = 16;
    const int pairs = h / 2;
    int pairs_by_eight = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (has_avx2()) pairs_by_eight = pairs - pairs % 8;
#endif
    const int pairs_by_four = pairs - pairs % 4;
    const auto line_of_pair = [&](int k) { return source.row(field_line(2 * k, h, field)); };
    // Pixels from x on of `count` lines starting at pair k, scalar.
    const auto turn_rest = [&](const uint8_t* const* lines, int count, int column, int x,
                               int x_end) {
        for (; x < x_end; ++x) {
            uint32_t* to = target.row(x) + column;
            for (int j = 0; j < count; ++j) {
                to[2 * count - 2 - 2 * j] = to[2 * count - 1 - 2 * j] = pixel_32(lines[j], x);
            }
        }
    };
    for (int x0 = 0; x0 < w; x0 += tile) {
        const int x1 = std::min(w, x0 + tile);
        int k = 0;
#if defined(__x86_64__) || defined(__i386__)
        for (; k < pairs_by_eight; k += 8) {
            const uint8_t* const lines[8] = {
                line_of_pair(k),     line_of_pair(k + 1), line_of_pair(k + 2), line_of_pair(k + 3),
                line_of_pair(k + 4), line_of_pair(k + 5), line_of_pair(k + 6), line_of_pair(k + 7)};
            const int column = h - 16 - 2 * k;
            const int x = field_rotate_eight_32_avx2(lines, target, column, x0, x1, w);
            turn_rest(lines, 8, column, x, x1);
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
            turn_rest(lines, 4, column, x, x1);
        }
        for (; k < pairs; ++k) {
            const uint8_t* const line[1] = {line_of_pair(k)};
            turn_rest(line, 1, h - 2 - 2 * k, x0, x1);
        }
    }
    if (h % 2 != 0) {
        // The last, unpaired row goes to column 0.
        const uint8_t* line = source.row(field_line(h - 1, h, field));
        for (int x = 0; x < w; ++x) target.row(x)[0] = pixel_32(line, x);
    }
}

void Lines_Rotate90_Doubled(const Picture_View_32& lines, const Picture_View_32& target) {
    constexpr std::string_view routine = "Lines_Rotate90_Doubled";
    require_valid(lines, routine);
    require_valid(target, routine);
    if (target.width != 2 * lines.height || target.height != lines.width) {
        checks::refuse(routine, "the target must be " + std::to_string(2 * lines.height) + " x " +
                                    std::to_string(lines.width) + ", not " +
                                    std::to_string(target.width) + " x " +
                                    std::to_string(target.height));
    }
    checks::require_apart(lines, target, routine);

    const int w = lines.width;
    const int n = lines.height;
    const int columns = target.width;
    if (w == 0 || n == 0) return;
    // Line k goes to target columns columns - 2 - 2k and columns - 1 - 2k; 32 pixels of the
    // lines (two cache lines of each) at a time down all the lines, eight lines at a time
    // where the processor has AVX2, as Field_Rotate90.
    constexpr int tile = 32;
    int lines_by_eight = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (has_avx2()) lines_by_eight = n - n % 8;
#endif
    for (int x0 = 0; x0 < w; x0 += tile) {
        const int x1 = std::min(w, x0 + tile);
        int k = 0;
#if defined(__x86_64__) || defined(__i386__)
        for (; k < lines_by_eight; k += 8) {
            const uint32_t* const eight[8] = {lines.row(k),     lines.row(k + 1), lines.row(k + 2),
                                              lines.row(k + 3), lines.row(k + 4), lines.row(k + 5),
                                              lines.row(k + 6), lines.row(k + 7)};
            const int column = columns - 16 - 2 * k;
            for (int x = lines_rotate_eight_32_avx2(eight, target, column, x0, x1); x < x1; ++x) {
                uint32_t* to = target.row(x) + column;
                for (int j = 0; j < 8; ++j) to[14 - 2 * j] = to[15 - 2 * j] = eight[j][x];
            }
        }
#endif
        for (; k < n; ++k) {
            const uint32_t* line = lines.row(k);
            const int column = columns - 2 - 2 * k;
            for (int x = x0; x < x1; ++x)
                target.row(x)[column] = target.row(x)[column + 1] = line[x];
        }
    }
}

}  // namespace platform::image_routines
