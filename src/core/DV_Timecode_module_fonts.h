#pragma once
// Fitting a text into a picture box, a helper of the module DV_Timecode_module.
#include <cstdint>
#include <string_view>

class QFont;
class QPaintDevice;
class QWidget;

namespace DV_Timecode_module {

// The largest size among 110, 108, ..., 10, 8 points at which the text in "Arial" is
// narrower than the box's inner width, else 8. The box is left set to "Arial" at that
// size.
int16_t Fit_Font_Size(QWidget& box, std::string_view text);

// The same for text drawn on a paint device (a printer page): `inner_width` is in the
// device's pixels; `font` is left set to "Arial" at the returned size.
int16_t Fit_Font_Size(QFont& font, double inner_width, std::string_view text,
                      const QPaintDevice* device);

}  // namespace DV_Timecode_module
