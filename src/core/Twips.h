#pragma once
// Window places and sizes are given in twips, the classic layout unit: 15 twips a pixel.
#include <QRect>
#include <cmath>

inline constexpr int Twips_Per_Pixel = 15;

// Whole pixels nearest to a length in twips.
inline int Twips_To_Pixels(double twips) {
    return static_cast<int>(std::lround(twips / Twips_Per_Pixel));
}

inline int Pixels_To_Twips(int pixels) {
    return pixels * Twips_Per_Pixel;
}

inline QRect Twips_Rect(int left, int top, int width, int height) {
    return QRect(Twips_To_Pixels(left), Twips_To_Pixels(top), Twips_To_Pixels(width),
                 Twips_To_Pixels(height));
}
