#pragma once
// Line, ellipse and rectangle drawing onto a device context with a pen and a brush made
// for the one call, as the overlay and the live picture use them. Styles, hatches and
// colours are the classic numbers (gdi_values.h). Drawing is aliased, so a colour such
// as the overlay's key colour RGB(128, 128, 128) arrives exactly.
//
// Pens: PS_SOLID, PS_DASH (18 on, 6 off), PS_DOT (3 on, 3 off), PS_DASHDOT, PS_DASHDOTDOT
// and PS_NULL; PS_INSIDEFRAME draws solid. A styled pen wider than 1 draws solid; width 0
// is one pixel; wide pens have round ends. Patterns count pixels from a line's first
// point; their gaps keep what is there.
// Brushes: BS_SOLID, BS_HOLLOW, and BS_HATCHED with the hatches HS_HORIZONTAL to
// HS_DIAGCROSS. A pen or brush that cannot be made draws as a fresh device context does:
// a black solid pen one pixel wide, a white solid brush.
//
// Nothing is kept between calls: every pen and brush lives for its call only.
#include <cstdint>

#include "core/Device_Context.h"

namespace modAPIDraw {

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// Draws a line from the first point towards the second; the second point itself is not
// drawn. Returns 1; when the device context refuses the line (none, or no surface) shows
// the last-error number (6) in a message box and returns 0.
int32_t DrawLine(Device_Context* hDC, Point first, Point second, int32_t pen_style,
                 int32_t pen_width, int32_t pen_colour);

// Draws the ellipse inscribed in the box from the first to the second corner (right and
// bottom edges excluded), outlined with the pen and filled with the brush. Returns 1, or
// 0 when the device context refuses it.
int32_t DrawEllipse(Device_Context* hDC, Point first, Point second, int32_t brush_colour,
                    int32_t brush_hatch, int32_t brush_style, int32_t pen_style, int32_t pen_width,
                    int32_t pen_colour);

// Draws the rectangle from the first to the second corner (right and bottom edges
// excluded), outlined with the pen and filled with the brush; with PS_NULL the filled
// area is one pixel smaller each way. Returns 1, or 0 when the device context refuses it.
int32_t DrawRectangle(Device_Context* hDC, Point first, Point second, int32_t brush_colour,
                      int32_t brush_hatch, int32_t brush_style, int32_t pen_style,
                      int32_t pen_width, int32_t pen_colour);

}  // namespace modAPIDraw
