#pragma once
// One-pixel lines as the line drawing of device contexts makes them: from the first
// point towards the second, the second point itself left out, and a style pattern
// counted in pixels from the first point whichever way the line runs.
#include <cstdint>
#include <span>

#include "core/Device_Context.h"

// Draws the line in `colour`. `pattern` holds the lengths of drawn and skipped runs in
// turn (empty: solid). Only the steps whose main coordinate lies on the surface are
// walked, so any 32-bit coordinates cost at most the surface's width or height.
void Draw_Thin_Line(Device_Context& dc, int64_t x1, int64_t y1, int64_t x2, int64_t y2,
                    std::span<const int> pattern, int32_t colour);
