#pragma once
// Block transfers between device contexts: a plain copy of pixels, one to one, combined
// with what is there by a raster operation; and a smooth stretch of one rectangle onto
// another. Only the parts that lie on the surfaces are touched, so rectangles partly or
// wholly off a surface are safe.
#include <QRect>
#include <cstdint>
#include <optional>

#include "core/Device_Context.h"

// The part of the rectangle (left, top, width, height) that lies inside `bounds`; none
// when nothing does or the width or height is not positive. 64-bit input, so sums of
// 32-bit coordinates cannot overflow.
std::optional<QRect> Clip_Rect(int64_t left, int64_t top, int64_t width, int64_t height,
                               const QRect& bounds);

// Copies width × height pixels from (source_left, source_top) of `source` to (left, top)
// of `target`. Raster operations: SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, NOTSRCCOPY,
// BLACKNESS and WHITENESS; any other value copies. False when either context has no
// surface.
bool Block_Transfer(const Device_Context& source, int64_t source_left, int64_t source_top,
                    Device_Context& target, int64_t left, int64_t top, int64_t width,
                    int64_t height, int32_t raster_op);

// Combines `source` into `target` (both Format_RGB888 of the same size) by the raster
// operation.
void Apply_Raster_Op(const QImage& source, QImage& target, int32_t raster_op);
