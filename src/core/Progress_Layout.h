#pragma once
// Where the progress window puts its text and bar for its width, and which font size
// makes a text fit its text box. Lengths in twips.
#include <cstdint>
#include <functional>

struct Progress_Layout {
    int32_t bar_width = 0;  // asked of the bar; the bar keeps the nearest whole pixel
    int32_t text_left = 0;
    int32_t text_width = 0;

    // The bar's width is 0.7 of the window's; the text box runs from 20 twips to 20 twips
    // short of the right edge.
    static Progress_Layout For_Width(int32_t window_width);

    // The bar stands a third (not half) of the free width from the left, measured with the
    // width the bar actually kept, so it sits left of the middle.
    static int32_t Bar_Left(int32_t window_width, int32_t kept_bar_width);
};

inline constexpr int Progress_Font_Points = 14;
inline constexpr int Progress_Smallest_Points = 1;

// The text box's width limit for its text: 0.9 of its width, whole twips (halves to even).
int32_t Progress_Text_Limit(int32_t text_box_width);

// From 14 points down, one point at a time, the first size at which the text's width (as
// `width_at` measures it for a size) is within the limit; never below 1 point, where a
// text too long for any size stays.
int Progress_Font_Size(int32_t limit, const std::function<int32_t(int points)>& width_at);
