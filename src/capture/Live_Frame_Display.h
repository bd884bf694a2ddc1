#pragma once
// Draws a camera's DV frame into the live set-up window's picture as the live preview
// shows it: the whole frame, upright (turned a quarter turn clockwise, its first field
// line-doubled, 576 × 720) or lying (decoded as it is, 720 × 576), stretched over the
// picture when the picture has another size. And lays the overlay over a picture,
// leaving out the overlay's transparent colour.
#include <QImage>
#include <cstdint>
#include <span>

#include "platform/dv_codec.h"

class cDIBSection;

class Live_Frame_Display {
  public:
    // Draws the frame into `picture` (Format_RGB888). False, with the picture as it was,
    // when the frame cannot be decoded.
    bool Display(std::span<const uint8_t> frame, bool rotate, bool line_double, QImage& picture);

  private:
    platform::dv_codec::DV_Decoder decoder_;
    QImage field_{platform::dv_codec::Picture_width, platform::dv_codec::PAL_height,
                  QImage::Format_RGB888};
    QImage rotated_{platform::dv_codec::PAL_height, platform::dv_codec::Picture_width,
                    QImage::Format_RGB888};
};

// Copies the overlay over the whole picture, stretched to the picture's size, leaving
// out every pixel of the transparent colour (a colour value, red lowest). Nothing when
// the overlay has no bitmap.
void Lay_Overlay(const cDIBSection& overlay, QImage& picture, int32_t transparent_colour);
