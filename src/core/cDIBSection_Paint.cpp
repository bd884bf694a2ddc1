// Painting a cDIBSection out onto other device contexts: stretched smoothly (the path
// the viewer and the live display use for every field) or copied block by block.
#include <cmath>

#include "core/Block_Transfer.h"
#include "core/cDIBSection.h"
#include "platform/prompts.h"

// Cuts the source to the bitmap and shrinks the target in proportion, so the part of the source
// that lies past the bitmap's edge leaves its share of the target undrawn. With a source 100 wide
// starting at x -10 and a target 200 wide at 0, sx is 2 and the drawn part starts at 20 and is at
// most 180 wide. A zero or negative size, or no overlap, draws nothing.
void cDIBSection::stretch_onto(Device_Context& dc, const QRectF& target, const QRectF& source) {
    if (target.width() <= 0 || target.height() <= 0) return;
    if (source.width() <= 0 || source.height() <= 0) return;
    const QRectF on_bitmap = source.intersected(QRectF(0, 0, Width(), Height()));
    if (on_bitmap.isEmpty()) return;
    // The part of the target that the source's on-bitmap part maps to.
    const double sx = target.width() / source.width();
    const double sy = target.height() / source.height();
    const QRectF to((on_bitmap.left() - source.left()) * sx + target.left(),
                    (on_bitmap.top() - source.top()) * sy + target.top(), on_bitmap.width() * sx,
                    on_bitmap.height() * sy);
    // Rounding outwards gives the whole pixels that enclose a fractional target: edges at 2.5 and
    // 7.2 become 2 and 8, a width of 6.
    const auto area = Clip_Rect(
        static_cast<int64_t>(std::floor(to.left())), static_cast<int64_t>(std::floor(to.top())),
        static_cast<int64_t>(std::ceil(to.right()) - std::floor(to.left())),
        static_cast<int64_t>(std::ceil(to.bottom()) - std::floor(to.top())), dc.surface_rect());
    if (!area) return;
    const QRect part = on_bitmap.toAlignedRect();
    // Both tests are needed: a fractional corner or a different size calls for resampling, which a
    // block copy cannot do.
    const bool whole_pixels =
        to.left() == std::floor(to.left()) && to.top() == std::floor(to.top());
    if (whole_pixels && to.size() == QSizeF(part.size())) {
        // One to one: a plain copy gives the same pixels at a fraction of the cost.
        Block_Transfer(m_DC, part.left(), part.top(), dc, static_cast<int64_t>(to.left()),
                       static_cast<int64_t>(to.top()), part.width(), part.height(), gdi::SRCCOPY);
        return;
    }
    const QImage pixels = copy(part);
    dc.paint(*area, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(to, pixels);
    });
}

void cDIBSection::DIB_DrawDib(Device_Context* box) {
    if (!box || !has_bitmap()) return;
    UseDrawDib(true);
    stretch_onto(*box, QRectF(box->surface_rect()), QRectF(0, 0, Width(), Height()));
}

// The top comes before the left in the parameters, while QRectF takes the left first.
void cDIBSection::DIB_DrawDib2(Device_Context* box, int16_t source_top, int16_t source_left,
                               int16_t source_width, int16_t source_height) {
    if (!box || !has_bitmap()) return;
    UseDrawDib(true);
    stretch_onto(*box, QRectF(box->surface_rect()),
                 QRectF(source_left, source_top, source_width, source_height));
}

// The scale is the given width and height over the m_DrawDib_Source fields. A negative width or
// height stands for the bitmap's own, while zero draws nothing because stretch_onto returns at
// once.
void cDIBSection::DIB_PaintPicture(Device_Context* dc, int32_t left, int32_t top, int32_t width,
                                   int32_t height, int32_t source_left, int32_t source_top,
                                   int32_t /*raster_op: not used when stretching*/) {
    try {
        if (!dc || !has_bitmap()) return;
        UseDrawDib(true);
        if (width < 0) width = Width();
        if (height < 0) height = Height();
        stretch_onto(
            *dc, QRectF(left, top, width, height),
            QRectF(source_left, source_top, m_DrawDib_Source_Width, m_DrawDib_Source_Height));
    } catch (...) {
        platform::prompts::message_box("DIB_paintpicture error");
    }
}

// Copies without scaling and honours raster_op, unlike DIB_PaintPicture. A negative width or
// height stands for the bitmap's full size, whatever the source offset is.
void cDIBSection::PaintPicture(Device_Context* dc, int32_t left, int32_t top, int32_t width,
                               int32_t height, int32_t source_left, int32_t source_top,
                               int32_t raster_op) {
    if (!dc || !has_bitmap()) return;
    if (width < 0) width = Width();
    if (height < 0) height = Height();
    Block_Transfer(m_DC, source_left, source_top, *dc, left, top, width, height, raster_op);
}
