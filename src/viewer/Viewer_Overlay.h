#pragma once
// The overlay over the viewer's picture: goal line, lane marks and the lap plate are
// drawn into the overlay bitmap (obj_Overlay_DIB) on the transparent colour and laid over
// the field with a colour-key blit stretched to the picture box. A field redraw lays the
// unchanged overlay again; a change of lanes, goal line or results rebuilds it.
#include <string>

class Frm_kanot_2;

namespace Viewer_Overlay {

// Rebuilds the overlay (goal line, and the lane marks while a recording is open, unless
// start_cam), prints the lap count of the shown frame, lays the overlay over the
// picture and, with zoom off or refresh asked for, shows the picture. Gives the refresh
// flag as it ends (True whenever zoom is off). Trapped.
bool Draw_Graphics(Frm_kanot_2& form, bool refresh, bool start_cam);

// Lays the overlay, unchanged, over the picture box's drawing (no repaint).
void Blit_Graphics(Frm_kanot_2& form);

// The full redraw after lanes, goal line or results changed: overlay, field, focus.
// Trapped.
void New_graphics(Frm_kanot_2& form);

// "Lap: <count>" in green on the light-yellow plate at three quarters of the width near
// the bottom of the overlay; nothing for 0. Trapped.
void Overlay_Lap(Frm_kanot_2& form, int16_t lap_count);

// A time text on the plate at three tenths of the width near the bottom; nothing for an
// empty text. Trapped.
void Overlay_Time(Frm_kanot_2& form, const std::string& text);

// Repaints the last drawn field without reading the file and, with zoom on, lays the
// overlay and draws the magnifier at the last mouse point; with no recording open the
// picture is cleared. Trapped.
void Refresh_picture(Frm_kanot_2& form);

// Shows the picture's drawing on screen at once.
void P_Large_refresh(Frm_kanot_2& form);

}  // namespace Viewer_Overlay
