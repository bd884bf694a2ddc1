/*
 * A transfer is first clipped on each axis against both surfaces at once, then the remaining
 * source pixels are read, combined with the target's if the operation is not a plain copy, and
 * written back. Clipping works on offsets within the block rather than on coordinates, so one pair
 * of offsets serves both sides and the pixels stay matched. Clip_Rect does the simpler job of
 * cutting one rectangle to one boundary.
 */
#include "core/Block_Transfer.h"

#include <algorithm>

#include "core/gdi_values.h"

namespace {

// The offsets [first, last) along one axis of a block of `length` that lie on both
// surfaces, the block starting at `source_start` on one and `target_start` on the other.
struct Span {
    int64_t first = 0;
    int64_t last = 0;
};

Span Common_Span(int64_t source_start, int64_t source_extent, int64_t target_start,
                 int64_t target_extent, int64_t length) {
    Span s;
    // With the source starting at -5 (extent 50), the target at 10 (extent 80) and a length of
    // 100, first is 5 and last is min(100, 55, 70) = 55. Source pixels 0 to 49 then go to target
    // 15 to 64. No overlap, or a length of zero or less, gives last <= first.
    s.first = std::max({int64_t{0}, -source_start, -target_start});
    s.last = std::min({length, source_extent - source_start, target_extent - target_start});
    return s;
}

uint8_t Combine(uint8_t source, uint8_t target, int32_t raster_op) {
    switch (raster_op) {
        case gdi::SRCPAINT:
            return source | target;
        case gdi::SRCAND:
            return source & target;
        case gdi::SRCINVERT:
            return source ^ target;
        case gdi::NOTSRCCOPY:
            // The operand is widened to int before the complement, so the cast cuts it back to one
            // byte: 15 becomes 240.
            return static_cast<uint8_t>(~source);
        case gdi::BLACKNESS:
            return 0;
        case gdi::WHITENESS:
            return 255;
        default:
            // SRCCOPY and unlisted codes both end here and give the source byte.
            return source;
    }
}

}  // namespace

std::optional<QRect> Clip_Rect(int64_t left, int64_t top, int64_t width, int64_t height,
                               const QRect& bounds) {
    if (width <= 0 || height <= 0 || bounds.isEmpty()) return std::nullopt;
    const int64_t x0 = std::max<int64_t>(left, bounds.left());
    const int64_t y0 = std::max<int64_t>(top, bounds.top());
    // QRect's right() is the last column inside, so 1 is added for an exclusive end, after
    // widening so that the sum cannot overflow. A left of -10 and width of 30 against columns 0 to
    // 99 gives x0 = 0, x1 = 20.
    const int64_t x1 = std::min<int64_t>(left + width, int64_t{bounds.right()} + 1);
    const int64_t y1 = std::min<int64_t>(top + height, int64_t{bounds.bottom()} + 1);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return QRect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                 static_cast<int>(y1 - y0));
}

void Apply_Raster_Op(const QImage& source, QImage& target, int32_t raster_op) {
    // Three bytes a pixel, without the padding that may follow each row; that is why rows are
    // fetched one by one and not walked as a single buffer.
    const qsizetype row_bytes = qsizetype(source.width()) * 3;
    for (int row = 0; row < source.height(); ++row) {
        const uchar* s = source.constScanLine(row);
        uchar* t = target.scanLine(row);
        for (qsizetype i = 0; i < row_bytes; ++i) t[i] = Combine(s[i], t[i], raster_op);
    }
}

bool Block_Transfer(const Device_Context& source, int64_t source_left, int64_t source_top,
                    Device_Context& target, int64_t left, int64_t top, int64_t width,
                    int64_t height, int32_t raster_op) {
    const QSize from = source.surface_size();
    const QSize to = target.surface_size();
    if (from.isEmpty() || to.isEmpty()) return false;
    const Span xs = Common_Span(source_left, from.width(), left, to.width(), width);
    const Span ys = Common_Span(source_top, from.height(), top, to.height(), height);
    // Nothing to copy counts as success; false is kept for a context without a surface.
    if (xs.last <= xs.first || ys.last <= ys.first) return true;

    const int w = static_cast<int>(xs.last - xs.first);
    const int h = static_cast<int>(ys.last - ys.first);
    const QRect source_part(static_cast<int>(source_left + xs.first),
                            static_cast<int>(source_top + ys.first), w, h);
    const QPoint target_at(static_cast<int>(left + xs.first), static_cast<int>(top + ys.first));

    const QImage pixels = source.read_area(source_part);
    // A plain copy does not depend on the target's pixels, so reading them is skipped.
    if (raster_op == gdi::SRCCOPY) {
        target.write_area(pixels, target_at);
        return true;
    }
    // Taking the size from the source pixels gives both images the same dimensions, as
    // Apply_Raster_Op requires.
    QImage combined = target.read_area(QRect(target_at, pixels.size()));
    Apply_Raster_Op(pixels, combined, raster_op);
    target.write_area(combined, target_at);
    return true;
}
