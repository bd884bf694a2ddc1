#pragma once
// A device context over a QImage that stamps every drawing on it: the image's owner tells
// by its stamp whether anything was drawn since it last looked.
#include <cstdint>

#include "core/Image_Device_Context.h"

// A stamp greater than every one given before, in the whole program: a picture and its
// stamp never match another picture's, or the same picture's before a change.
uint64_t Next_Change_Stamp();

class Counted_Device_Context final : public Device_Context {
  public:
    Counted_Device_Context(QImage& image, uint64_t& changes) : inner_(image), changes_(changes) {}

    QSize surface_size() const override { return inner_.surface_size(); }
    QImage read_area(const QRect& area) const override { return inner_.read_area(area); }
    void write_area(const QImage& pixels, QPoint at) override {
        changes_ = Next_Change_Stamp();
        inner_.write_area(pixels, at);
    }
    uint32_t get_pixel(int64_t x, int64_t y) const override { return inner_.get_pixel(x, y); }
    bool set_pixel(int64_t x, int64_t y, int32_t colour) override {
        changes_ = Next_Change_Stamp();
        return inner_.set_pixel(x, y, colour);
    }
    bool paint(const QRect& area, const std::function<void(QPainter&)>& draw) override {
        changes_ = Next_Change_Stamp();
        return inner_.paint(area, draw);
    }
    // Whoever takes the picture itself may write its pixels.
    QImage* surface_image() override {
        changes_ = Next_Change_Stamp();
        return inner_.surface_image();
    }

  private:
    Image_Device_Context inner_;
    uint64_t& changes_;
};
