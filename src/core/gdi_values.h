#pragma once
// The drawing values the program passes around as numbers: colours as 32-bit values with
// red in the lowest byte, then green, then blue; pen styles, brush styles, hatches and
// raster operations by their classic numbers. Callers keep passing these numbers; the
// drawing code maps them onto Qt.
#include <cstdint>

namespace gdi {

// A colour value: red in the lowest byte, then green, then blue.
constexpr int32_t RGB(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<int32_t>(red | (green << 8) | (blue << 16));
}
constexpr uint8_t Red_of(int32_t colour) {
    return static_cast<uint8_t>(colour & 0xFF);
}
constexpr uint8_t Green_of(int32_t colour) {
    return static_cast<uint8_t>((colour >> 8) & 0xFF);
}
constexpr uint8_t Blue_of(int32_t colour) {
    return static_cast<uint8_t>((colour >> 16) & 0xFF);
}
// The same colour as 0xRRGGBB, red in the highest byte (the image routines' key colour).
constexpr uint32_t RRGGBB_of(int32_t colour) {
    return (uint32_t{Red_of(colour)} << 16) | (uint32_t{Green_of(colour)} << 8) | Blue_of(colour);
}

// What reading a pixel outside a surface gives.
inline constexpr uint32_t CLR_INVALID = 0xFFFFFFFF;

// The last-error number a drawing call on a missing device context reports.
inline constexpr int32_t ERROR_INVALID_HANDLE = 6;

// Pen styles.
inline constexpr int32_t PS_SOLID = 0;
inline constexpr int32_t PS_DASH = 1;
inline constexpr int32_t PS_DOT = 2;
inline constexpr int32_t PS_DASHDOT = 3;
inline constexpr int32_t PS_DASHDOTDOT = 4;
inline constexpr int32_t PS_NULL = 5;
inline constexpr int32_t PS_INSIDEFRAME = 6;

// Brush styles.
inline constexpr int32_t BS_SOLID = 0;
inline constexpr int32_t BS_HOLLOW = 1;  // also known as BS_NULL
inline constexpr int32_t BS_HATCHED = 2;

// Hatches of a hatched brush.
inline constexpr int32_t HS_HORIZONTAL = 0;
inline constexpr int32_t HS_VERTICAL = 1;
inline constexpr int32_t HS_FDIAGONAL = 2;
inline constexpr int32_t HS_BDIAGONAL = 3;
inline constexpr int32_t HS_CROSS = 4;
inline constexpr int32_t HS_DIAGCROSS = 5;

// Raster operations of a block transfer.
inline constexpr int32_t SRCCOPY = 0x00CC0020;
inline constexpr int32_t SRCPAINT = 0x00EE0086;
inline constexpr int32_t SRCAND = 0x008800C6;
inline constexpr int32_t SRCINVERT = 0x00660046;
inline constexpr int32_t NOTSRCCOPY = 0x00330008;
inline constexpr int32_t BLACKNESS = 0x00000042;
inline constexpr int32_t WHITENESS = 0x00FF0062;

}  // namespace gdi
