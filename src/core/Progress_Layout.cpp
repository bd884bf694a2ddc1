/*
 * Plain arithmetic on twips that touches no window; the caller applies the results.
 */
#include "core/Progress_Layout.h"

#include "core/vb_conversions.h"

Progress_Layout Progress_Layout::For_Width(int32_t window_width) {
    Progress_Layout layout;
    layout.bar_width = vb::CLng(0.7 * window_width);
    layout.text_left = 20;
    layout.text_width = window_width - 40;
    return layout;
}

int32_t Progress_Layout::Bar_Left(int32_t window_width, int32_t kept_bar_width) {
    // Window 6000, kept bar 4200: 1800 / 3 = 600 on the left, which leaves 1200 on the right.
    return vb::CLng((window_width - kept_bar_width) / 3.0);
}

int32_t Progress_Text_Limit(int32_t text_box_width) {
    return vb::CLng(0.9 * text_box_width);
}

// The smallest size is accepted unmeasured, so the loop ends even when no width fits.
int Progress_Font_Size(int32_t limit, const std::function<int32_t(int points)>& width_at) {
    int points = Progress_Font_Points;
    while (points > Progress_Smallest_Points && width_at(points) > limit) --points;
    return points;
}
