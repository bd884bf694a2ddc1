#pragma once
// A device context over a QImage that someone else owns: a bitmap's picture, or the
// image a picture box shows. The image must outlive the context; a null image is no
// surface.
#include "core/Device_Context.h"

class Image_Device_Context final : public Device_Context {
  public:
    explicit Image_Device_Context(QImage& image) : image_(image) {}

    QSize surface_size() const override;
    QImage read_area(const QRect& area) const override;
    void write_area(const QImage& pixels, QPoint at) override;
    uint32_t get_pixel(int64_t x, int64_t y) const override;
    bool set_pixel(int64_t x, int64_t y, int32_t colour) override;
    // Paints straight onto the image, cut to the area.
    bool paint(const QRect& area, const std::function<void(QPainter&)>& draw) override;
    QImage* surface_image() override { return image_.isNull() ? nullptr : &image_; }
    bool swap_whole(QImage& picture) override;

  private:
    QImage& image_;
};
