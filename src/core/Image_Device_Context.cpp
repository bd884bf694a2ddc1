/*
 * Reads, writes and paints pixels directly in an image owned elsewhere, so changes show in the
 * owner's picture at once. Single-pixel calls check their coordinates, and paint cuts to the
 * surface. The direct row copies in write_area do no clipping, so its caller must keep the target
 * rectangle inside the image.
 */
#include "core/Image_Device_Context.h"

#include <cstring>

#include "core/gdi_values.h"
#include "platform/image_routines.h"

namespace {

bool inside(const QImage& image, int64_t x, int64_t y) {
    // Compared in 64 bits, before any narrowing to int, so a huge coordinate cannot wrap round
    // into the image. A null image has width 0 and contains no point.
    return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

}  // namespace

QSize Image_Device_Context::surface_size() const {
    return image_.isNull() ? QSize() : image_.size();
}

QImage Image_Device_Context::read_area(const QRect& area) const {
    // The result is a separate 24-bit copy; parts of the area beyond the image are filled with
    // zero pixels.
    return image_.copy(area).convertToFormat(QImage::Format_RGB888);
}

void Image_Device_Context::write_area(const QImage& pixels, QPoint at) {
    if (image_.format() == QImage::Format_RGB32 && pixels.format() == QImage::Format_RGB888) {
        // A 24-bit picture onto a surface in the screen's format (the picture box's layer).
        for (int row = 0; row < pixels.height(); ++row) {
            platform::image_routines::RGB888_Row_To_RGB32(
                pixels.constScanLine(row),
                reinterpret_cast<uint32_t*>(image_.scanLine(at.y() + row)) + at.x(),
                pixels.width());
        }
        return;
    }
    // Equal formats need no conversion, but pixels must fill whole bytes; 1-bit pictures go on to
    // the painter. For 24-bit pixels at x 10, the copy starts 30 bytes into the row. Rows are
    // copied singly because the two images may differ in row length.
    if (image_.format() == pixels.format() && pixels.depth() % 8 == 0) {
        const qsizetype pixel_bytes = pixels.depth() / 8;
        const qsizetype row_bytes = qsizetype(pixels.width()) * pixel_bytes;
        for (int row = 0; row < pixels.height(); ++row) {
            std::memcpy(image_.scanLine(at.y() + row) + qsizetype(at.x()) * pixel_bytes,
                        pixels.constScanLine(row), row_bytes);
        }
        return;
    }
    QPainter painter(&image_);
    // Source mode replaces the target pixels, alpha included, instead of blending over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, pixels);
}

uint32_t Image_Device_Context::get_pixel(int64_t x, int64_t y) const {
    if (!inside(image_, x, y)) return gdi::CLR_INVALID;
    const QRgb c = image_.pixel(static_cast<int>(x), static_cast<int>(y));
    return static_cast<uint32_t>(gdi::RGB(qRed(c), qGreen(c), qBlue(c)));
}

bool Image_Device_Context::set_pixel(int64_t x, int64_t y, int32_t colour) {
    if (!inside(image_, x, y)) return false;
    image_.setPixel(static_cast<int>(x), static_cast<int>(y),
                    qRgb(gdi::Red_of(colour), gdi::Green_of(colour), gdi::Blue_of(colour)));
    return true;
}

bool Image_Device_Context::paint(const QRect& area, const std::function<void(QPainter&)>& draw) {
    const QRect surface = surface_rect();
    if (surface.isEmpty()) return false;
    const QRect part = area.intersected(surface);
    // An area wholly off the surface counts as success, with draw not called; only a missing
    // surface gives false.
    if (part.isEmpty()) return true;
    QPainter painter(&image_);
    // The clip limits drawing but does not move the origin, so draw works in image coordinates. On
    // a 100 by 100 surface, an area of 20 by 20 at (90, 90) leaves 10 by 10 to paint.
    painter.setClipRect(part);
    draw(painter);
    return true;
}

bool Image_Device_Context::swap_whole(QImage& picture) {
    if (image_.isNull() || picture.size() != image_.size() || picture.format() != image_.format()) {
        return false;
    }
    // Exchanges the contents without copying pixels, and the caller's picture receives the old
    // ones. Equal size and format keep the surface's shape unchanged for its owner.
    image_.swap(picture);
    return true;
}
