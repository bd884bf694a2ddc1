#pragma once
// A surface the drawing routines draw on, in picture coordinates: x from the left, y from
// the top. A bitmap of the program (cDIBSection) and a picture box's image both offer
// one; other surfaces can, by reading and writing rectangles of pixels.
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>

class Device_Context {
  public:
    virtual ~Device_Context() = default;

    // Size of the surface in pixels; empty when the context has no surface (any more).
    virtual QSize surface_size() const = 0;

    // A Format_RGB888 copy of `area`, which lies inside the surface.
    virtual QImage read_area(const QRect& area) const = 0;
    // Writes a picture with its top left corner at `at`; the picture lies inside the
    // surface.
    virtual void write_area(const QImage& pixels, QPoint at) = 0;

    // The colour value (red in the lowest byte) of pixel (x, y); gdi::CLR_INVALID outside
    // the surface.
    virtual uint32_t get_pixel(int64_t x, int64_t y) const = 0;
    // Sets pixel (x, y) to a colour value; false (and nothing changes) outside the surface.
    virtual bool set_pixel(int64_t x, int64_t y, int32_t colour) = 0;

    // Runs `draw` with a painter in picture coordinates over the part of `area` that lies
    // on the surface; drawing outside it is cut off. False when there is no surface;
    // true (and nothing drawn) when the area misses the surface. By default the area is
    // read out, painted and written back.
    virtual bool paint(const QRect& area, const std::function<void(QPainter&)>& draw);

    // The picture the context draws on, for routines that write its pixels themselves;
    // null when the surface is no picture in memory.
    virtual QImage* surface_image() { return nullptr; }
    // Makes `picture` the surface's whole picture by exchanging the two, when it has the
    // surface picture's size and format: the surface's old picture is left in `picture`.
    // False (and nothing changes) otherwise.
    virtual bool swap_whole(QImage& /*picture*/) { return false; }

    // The whole surface as a rectangle at (0, 0).
    QRect surface_rect() const { return QRect(QPoint(0, 0), surface_size()); }
};
