#pragma once
// The device context of a cDIBSection: drawing in picture coordinates (y from the top)
// onto the bitmap's bottom-up pixel memory. It lives as long as its bitmap object and
// always works on the object's present pixels; while the object holds no bitmap it has
// no surface, and drawing through it does nothing.
#include "core/Device_Context.h"

class cDIBSection;

class Dib_Device_Context final : public Device_Context {
  public:
    explicit Dib_Device_Context(cDIBSection& owner) : owner_(owner) {}

    QSize surface_size() const override;
    QImage read_area(const QRect& area) const override;
    void write_area(const QImage& pixels, QPoint at) override;
    uint32_t get_pixel(int64_t x, int64_t y) const override;
    bool set_pixel(int64_t x, int64_t y, int32_t colour) override;

  private:
    // Address of pixel (x, y) of the picture; the point lies on the surface.
    uint8_t* pixel_address(int64_t x, int64_t y) const;
    bool on_surface(int64_t x, int64_t y) const;

    cDIBSection& owner_;
};
