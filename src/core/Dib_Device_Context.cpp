/*
 * Maps picture coordinates, with y from the top, onto memory that holds the bottom row first and
 * the bytes of a pixel as blue, green, red. Writes and single-pixel calls work out addresses from
 * the owner's present memory, so they check or clip against the surface before they touch it.
 */
#include "core/Dib_Device_Context.h"

#include <cstring>

#include "core/cDIBSection.h"

QSize Dib_Device_Context::surface_size() const {
    // Without pixels the result is Qt's default size (-1, -1), which makes on_surface false for
    // every point.
    if (!owner_.DIBSectionBitsPtr()) return {};
    return QSize(owner_.Width(), owner_.Height());
}

QImage Dib_Device_Context::read_area(const QRect& area) const {
    return owner_.upright_copy(area);
}

void Dib_Device_Context::write_area(const QImage& pixels, QPoint at) {
    const QImage source = pixels.format() == QImage::Format_BGR888
                              ? pixels
                              : pixels.convertToFormat(QImage::Format_BGR888);
    const QRect area = QRect(at, source.size()).intersected(QRect(QPoint(0, 0), surface_size()));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Rows are copied singly because they run upwards in memory. With at.x() = -2 the clipped
        // area starts at 0, so copying begins 2 pixels, or 6 bytes, into the source row.
        std::memcpy(pixel_address(area.left(), y),
                    source.constScanLine(y - at.y()) + qsizetype(area.left() - at.x()) * 3,
                    size_t(area.width()) * 3);
    }
}

uint32_t Dib_Device_Context::get_pixel(int64_t x, int64_t y) const {
    if (!on_surface(x, y)) return gdi::CLR_INVALID;
    const uint8_t* p = pixel_address(x, y);
    return static_cast<uint32_t>(gdi::RGB(p[2], p[1], p[0]));
}

bool Dib_Device_Context::set_pixel(int64_t x, int64_t y, int32_t colour) {
    if (!on_surface(x, y)) return false;
    uint8_t* p = pixel_address(x, y);
    p[0] = gdi::Blue_of(colour);
    p[1] = gdi::Green_of(colour);
    p[2] = gdi::Red_of(colour);
    return true;
}

bool Dib_Device_Context::on_surface(int64_t x, int64_t y) const {
    const QSize size = surface_size();
    return x >= 0 && y >= 0 && x < size.width() && y < size.height();
}

uint8_t* Dib_Device_Context::pixel_address(int64_t x, int64_t y) const {
    // In a picture 10 rows high, row 0 starts 9 scan lines into the memory and row 9 at its
    // beginning.
    return owner_.DIBSectionBitsPtr() + (owner_.Height() - 1 - y) * owner_.BytesPerScanLine() +
           3 * x;
}
