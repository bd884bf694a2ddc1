// The colour-key blit that lays an overlay over a picture, onto a 24-bit picture or onto
// the screen's 32-bit format.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/image_routines.h"
#include "platform/image_routines_checks.h"

namespace platform::image_routines {
namespace {

// Writing one overlay pixel (R, G, B bytes) into a target row.
struct Put_RGB24 {
    // Held by reference, so a writer must not outlive its view; the public overloads build one
    // just for the length of a key_blit call.
    const Picture_View& target;
    uint8_t* row(int y) const { return target.row(y); }
    static void put(uint8_t* row, int x, const uint8_t* p) {
        std::memcpy(row + std::ptrdiff_t{x} * 3, p, 3);
    }
};

struct Put_RGB32 {
    const Picture_View_32& target;
    uint32_t* row(int y) const { return target.row(y); }
    static void put(uint32_t* row, int x, const uint8_t* p) {
        // Bytes 18, 52, 86 (0x12, 0x34, 0x56) become 0xFF123456; the top byte is set to full on
        // every written pixel.
        row[x] = 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
};

// Shared body for both target formats: target supplies the size to clip against, out the row
// pointers and the pixel store. The overlay is stretched to target_width x target_height at (left,
// top), and pixels equal to the key leave the target as it was.
template <typename Target, typename Put>
void key_blit(const Const_Picture_View& source, const Target& target, const Put& out, int left,
              int top, int target_width, int target_height, uint32_t key_rgb) {
    // Both checks come before the empty-size return, so they run even when nothing would be drawn.
    require_valid(source, "Transparent_Blt");
    require_valid(target, "Transparent_Blt");
    if (source.width <= 0 || source.height <= 0 || target_width <= 0 || target_height <= 0) {
        return;
    }
    // The key is 0xRRGGBB, split into the byte order of the source; 0xFF8000 gives 255, 128, 0,
    // and bits above the low 24 are ignored.
    const std::array<uint8_t, 3> key = {static_cast<uint8_t>(key_rgb >> 16),
                                        static_cast<uint8_t>(key_rgb >> 8),
                                        static_cast<uint8_t>(key_rgb)};
    // Clipping to the target: left -2 with target_width 5 leaves columns 0 to 2. The sums are
    // taken in 64 bits because left + target_width may exceed an int.
    const int x_from = std::max(left, 0);
    const int x_to =
        static_cast<int>(std::min<int64_t>(int64_t{left} + target_width, target.width));
    const int y_from = std::max(top, 0);
    const int y_to =
        static_cast<int>(std::min<int64_t>(int64_t{top} + target_height, target.height));
    // An overlay wholly outside the target ends here, which also keeps the column table's size
    // below from going negative.
    if (x_from >= x_to || y_from >= y_to) return;
    const auto is_key = [&](const uint8_t* p) {
        return p[0] == key[0] && p[1] == key[1] && p[2] == key[2];
    };
    if (source.width == target_width && source.height == target_height) {
        // One source pixel to one target pixel (the overlay at the picture's own size):
        // runs of eight key pixels, most of an overlay, are passed over in one compare.
        std::array<uint8_t, 24> key_run{};
        for (size_t i = 0; i < key_run.size(); ++i) key_run[i] = key[i % 3];
        for (int y = y_from; y < y_to; ++y) {
            // Skips the source pixels clipped off at the left: with left -2, reading starts at
            // pixel 2, byte 6.
            const uint8_t* in = source.row(y - top) + std::ptrdiff_t{x_from - left} * 3;
            auto* row = out.row(y);
            int x = x_from;
            for (; x + 8 <= x_to; x += 8, in += 24) {
                // The loop header still advances x and in here. A block with even one differing
                // pixel is tested pixel by pixel.
                if (std::memcmp(in, key_run.data(), 24) == 0) continue;
                for (int k = 0; k < 8; ++k) {
                    if (!is_key(in + 3 * k)) out.put(row, x + k, in + 3 * k);
                }
            }
            for (; x < x_to; ++x, in += 3) {
                if (!is_key(in)) out.put(row, x, in);
            }
        }
        return;
    }
    // Source column of every target column, worked out once for all rows.
    std::vector<int> column(static_cast<size_t>(x_to - x_from));
    for (int x = x_from; x < x_to; ++x) {
        // Measured from left, not x_from, so clipping does not shift the scaling. A source 4 wide
        // drawn 8 wide gives columns 0, 0, 1, 1, 2, 2, 3, 3; rounding down keeps the result below
        // source.width.
        column[static_cast<size_t>(x - x_from)] =
            static_cast<int>(int64_t{x - left} * source.width / target_width);
    }
    for (int y = y_from; y < y_to; ++y) {
        const int sy = static_cast<int>(int64_t{y - top} * source.height / target_height);
        const uint8_t* in = source.row(sy);
        auto* row = out.row(y);
        for (int x = x_from; x < x_to; ++x) {
            const uint8_t* p = in + std::ptrdiff_t{column[static_cast<size_t>(x - x_from)]} * 3;
            if (!is_key(p)) out.put(row, x, p);
        }
    }
}

}  // namespace

void Transparent_Blt(const Const_Picture_View& source, const Picture_View& target, int left,
                     int top, int target_width, int target_height, uint32_t key_rgb) {
    key_blit(source, target, Put_RGB24{target}, left, top, target_width, target_height, key_rgb);
}

void Transparent_Blt(const Const_Picture_View& source, const Picture_View_32& target, int left,
                     int top, int target_width, int target_height, uint32_t key_rgb) {
    key_blit(source, target, Put_RGB32{target}, left, top, target_width, target_height, key_rgb);
}

// The recorded runs are the stretches that differ from the key, row by row from left to right. A
// row K K A B K C, with K the key, gives {y, 2, 2} and {y, 5, 1}.
Key_Runs Find_Key_Runs(const Const_Picture_View& source, uint32_t key_rgb) {
    require_valid(source, "Find_Key_Runs");
    Key_Runs found;
    found.width = source.width;
    found.height = source.height;
    const std::array<uint8_t, 3> key = {static_cast<uint8_t>(key_rgb >> 16),
                                        static_cast<uint8_t>(key_rgb >> 8),
                                        static_cast<uint8_t>(key_rgb)};
    std::array<uint8_t, 24> key_run{};
    for (size_t i = 0; i < key_run.size(); ++i) key_run[i] = key[i % 3];
    const auto is_key = [&](const uint8_t* p) {
        return p[0] == key[0] && p[1] == key[1] && p[2] == key[2];
    };
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* line = source.row(y);
        int start = -1;  // the first pixel of the run being followed
        int x = 0;
        while (x < source.width) {
            const uint8_t* p = line + std::ptrdiff_t{x} * 3;
            // The eight-pixel skip is taken only while no run is open, since an open run must be
            // closed at its exact first key pixel.
            if (start < 0 && x + 8 <= source.width && std::memcmp(p, key_run.data(), 24) == 0) {
                x += 8;
                continue;
            }
            if (is_key(p)) {
                if (start >= 0) found.runs.push_back({y, start, x - start});
                start = -1;
            } else if (start < 0) {
                start = x;
            }
            ++x;
        }
        // A run reaching the right edge meets no key pixel, so it is closed here.
        if (start >= 0) found.runs.push_back({y, start, source.width - start});
    }
    return found;
}

// Runs hold only positions and the colours are read from source now, so they must have been found
// in a picture with the same key layout. There is no offset or scaling, hence the equal sizes.
void Transparent_Blt(const Const_Picture_View& source, const Key_Runs& runs,
                     const Picture_View_32& target) {
    require_valid(source, "Transparent_Blt");
    require_valid(target, "Transparent_Blt");
    checks::require_same_size(runs, target, "Transparent_Blt");
    checks::require_same_size(source, target, "Transparent_Blt");
    for (const Key_Runs::Run& run : runs.runs) {
        RGB888_Row_To_RGB32(source.row(run.y) + std::ptrdiff_t{run.x} * 3,
                            target.row(run.y) + run.x, run.length);
    }
}

}  // namespace platform::image_routines
