#pragma once
// The overlay bitmap: goal line and lane marks are drawn into it on a background of
// g_Transparent_Color, and the viewer and the live set-up window lay it over the picture
// leaving that colour out.
#include "core/cDIBSection.h"

namespace Module_canoe {

// The overlay, made without a picture on first use; its owner window gives it its size.
cDIBSection& obj_Overlay_DIB();
// Releases the overlay (tests); the next use makes a new one.
void Release_Overlay_DIB();

// Fills the whole overlay with g_Transparent_Color. Nothing while it has no picture.
// Failures are trapped and reported.
void Clear_Graphics();

}  // namespace Module_canoe
