#pragma once
// Fonts for drawn texts, made from a point size as the screen shows it.
#include <QFont>
#include <cstdint>
#include <string_view>

namespace Non_dependant {

// A font with the direction its texts are drawn in.
struct Drawing_Font {
    QFont font;
    int32_t escapement = 0;  // tenths of a degree, counter-clockwise from the baseline
};

// A font of `point_size` points on the screen: its characters are point size × the
// screen's vertical pixels per inch ÷ 72 pixels high (rounded). The angle in degrees
// becomes the escapement; an italic flag other than 0 makes it italic; the weight is on
// the 1 to 1000 scale (400 normal, 700 bold, 0 the normal weight). No underline, no
// strike-out. The caller owns the font.
Drawing_Font Create_Font(int16_t point_size, int32_t angle, int16_t italic,
                         std::string_view face_name, int32_t weight);

}  // namespace Non_dependant
