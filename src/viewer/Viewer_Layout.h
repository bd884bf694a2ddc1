#pragma once
// Where the viewer puts its picture and the column of frames beside it. The picture sits
// at the window's top left, upright (portrait, 576 x 720: the camera turned by 90
// degrees) or landscape (720 x 576). The column stands 10 pixels right of the picture:
// the "DV data" frame at the top, "Options" 5 pixels below it and the logo 5 below that;
// in portrait the "Video Play" frame is anchored to the picture's bottom with "Time" 5
// pixels above it, in landscape "Time" and "Video Play" follow the logo downwards. The
// logo's place counts also while the logo box is hidden.
//
// Places are pixels of the window's client area; the window's own width and height are
// twips, as the window's outer size.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace Viewer_Layout {

inline constexpr int Column_Gap = 10;        // picture to column, pixels
inline constexpr int Frame_Gap = 5;          // between frames, pixels
inline constexpr int Height_Allowance = 65;  // title bar, menu bar and borders, pixels
inline constexpr int Width_Allowance_Twips = 250;

// The picture's place: at (0, 0), 576 x 720 when rotated, else 720 x 576.
QRect Picture_Place(bool rotated);

struct Column_Sizes {
    QSize dv_data, options, logo, time, play;
};

struct Column_Places {
    QPoint dv_data, options, logo, time, play;
    int window_width_twips = 0;
    std::optional<int> window_height_twips;  // set in portrait only
};

// The column's places beside the picture, and the window's new outer size. The window's
// width is the "DV data" frame's right edge in twips plus 250; in portrait its height is
// the picture's bottom plus 65 pixels, in twips; in landscape the height stays.
Column_Places Arrange_Frames(bool rotated, const QRect& picture, const Column_Sizes& sizes,
                             int twips_per_pixel_x, int twips_per_pixel_y);

}  // namespace Viewer_Layout
