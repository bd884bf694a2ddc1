/*
 * Works out positions by pure arithmetic from the sizes handed in and moves no widget itself. Each
 * frame's place is derived from one already placed, so the order of the assignments matters.
 */
#include "viewer/Viewer_Layout.h"

namespace Viewer_Layout {
namespace {

constexpr QSize Portrait_Picture{576, 720};
constexpr QSize Landscape_Picture{720, 576};

int bottom_of(QPoint top_left, QSize size) {
    return top_left.y() + size.height();
}

}  // namespace

QRect Picture_Place(bool rotated) {
    return QRect(QPoint(0, 0), rotated ? Portrait_Picture : Landscape_Picture);
}

Column_Places Arrange_Frames(bool rotated, const QRect& picture, const Column_Sizes& sizes,
                             int twips_per_pixel_x, int twips_per_pixel_y) {
    // Sums are used because QRect::right() and bottom() give one pixel less than x + width and y +
    // height.
    const int picture_right = picture.x() + picture.width();
    const int picture_bottom = picture.y() + picture.height();
    Column_Places p;
    p.dv_data = QPoint(picture_right + Column_Gap, picture.y());
    const int left = p.dv_data.x();
    p.options = QPoint(left, bottom_of(p.dv_data, sizes.dv_data) + Frame_Gap);
    p.logo = QPoint(left, bottom_of(p.options, sizes.options) + Frame_Gap);
    if (rotated) {
        // Placed from the bottom up, so play comes before time. With the picture's bottom at 720,
        // a play height of 100 and a time height of 80, play starts at 620 and time at 535.
        p.play = QPoint(left, picture_bottom - sizes.play.height());
        p.time = QPoint(left, p.play.y() - sizes.time.height() - Frame_Gap);
        p.window_height_twips = (picture_bottom + Height_Allowance) * twips_per_pixel_y;
    } else {
        p.time = QPoint(left, bottom_of(p.logo, sizes.logo) + Frame_Gap);
        p.play = QPoint(left, bottom_of(p.time, sizes.time) + Frame_Gap);
    }
    p.window_width_twips =
        (left + sizes.dv_data.width()) * twips_per_pixel_x + Width_Allowance_Twips;
    return p;
}

}  // namespace Viewer_Layout
