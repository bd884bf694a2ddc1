/*
 * Walks the line one pixel at a time along its longer axis, having first clipped the walk to the
 * surface, and works out the other coordinate from the step number. Steps count from the first
 * point even when clipped, so neither slope nor pattern shifts.
 */
#include "core/Thin_Line.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

bool Drawn_At(int64_t step, std::span<const int> pattern) {
    if (pattern.empty()) return true;
    const int64_t period = std::accumulate(pattern.begin(), pattern.end(), int64_t{0});
    // With runs 3 and 2, step 8 leaves 3, which passes run 0 and lands in run 1, a gap.
    int64_t at = step % period;
    size_t run = 0;
    while (at >= pattern[run]) at -= pattern[run++];
    return run % 2 == 0;
}

}  // namespace

void Draw_Thin_Line(Device_Context& dc, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                    std::span<const int> pattern, int32_t colour) {
    const QSize size = dc.surface_size();
    const int64_t dx = x2 - x1, dy = y2 - y1;
    const int64_t adx = std::abs(dx), ady = std::abs(dy);
    const bool x_major = adx >= ady;
    const int64_t major = x_major ? adx : ady;  // steps, the second point left out
    const int64_t minor = x_major ? ady : adx;
    if (major == 0) return;

    // Steps k whose main coordinate start + direction × k lies on the surface.
    const int64_t start = x_major ? x1 : y1;
    const int64_t direction = (x_major ? dx : dy) < 0 ? -1 : 1;
    const int64_t extent = x_major ? size.width() : size.height();
    // A rightward line from -5 starts at step 5. Where the main range misses the surface, first
    // exceeds last and nothing is drawn.
    const int64_t first = std::max<int64_t>(0, direction > 0 ? -start : start - (extent - 1));
    const int64_t last = std::min<int64_t>(major - 1, direction > 0 ? extent - 1 - start : start);

    // The offset is an unsigned distance, so halves round away from the first point: major 4,
    // minor 2, step 1 gives (4 + 4) / 8 = 1.
    const int64_t minor_start = x_major ? y1 : x1;
    const int64_t minor_direction = (x_major ? dy : dx) < 0 ? -1 : 1;
    for (int64_t k = first; k <= last; ++k) {
        if (!Drawn_At(k, pattern)) continue;
        // The minor coordinate nearest to the ideal line; 128 bits, since both factors
        // can reach 2^32.
        const auto offset = static_cast<int64_t>((static_cast<__int128>(2) * k * minor + major) /
                                                 (static_cast<__int128>(2) * major));
        const int64_t m = start + direction * k;
        const int64_t n = minor_start + minor_direction * offset;
        if (x_major) {
            dc.set_pixel(m, n, colour);
        } else {
            dc.set_pixel(n, m, colour);
        }
    }
}
