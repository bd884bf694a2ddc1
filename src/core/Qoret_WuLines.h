#pragma once
// Anti-aliased lines of any width (Wu's method), drawn pixel by pixel: every pixel the
// line touches is read from the device context, blended with the line colour by its
// coverage and written back. The viewer draws the goal line with it.
#include <cstdint>

#include "core/Device_Context.h"

namespace Qoret_WuLines {

struct Point {
    int16_t x = 0;
    int16_t y = 0;
};

// A line colour: blue, green, red.
struct Colour_BGR {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
};

// Draws the line from p1 to p2, both ends included, `width` pixels thick across its
// direction plus two blended edge pixels. Lines are walked one pixel a step along x when
// |dx| > |dy|, else along y. Dashed lines draw 9 steps, skip 11, then repeat 10 drawn and
// 11 skipped. Equal points draw nothing; pixels off the surface are left out; without a
// device context nothing is drawn. Coordinates and their sums are 16-bit: a step that
// leaves that range raises VbError 6 (Overflow), keeping what was drawn so far.
void DrawWuLine(Device_Context* hDC, Point p1, Point p2, Colour_BGR colour, int16_t width,
                bool dashed);

}  // namespace Qoret_WuLines
