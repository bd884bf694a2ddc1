#pragma once
// The shown field of the viewer, in the plain form that opening, closing and the modes
// need: the field of the slider's Value drawn into the picture with its number, the
// picture shown on screen, the delta reference, and zoom switched off. The field
// navigation (readouts, real-time play) and the overlay build on these.
#include <string>

class Frm_kanot_2;

namespace Viewer_Field {

// Draws the field of the slider's Value (stream m_Stream, turned when m_Rotated) into
// Picture_large, writes its number into Lbl_frameno ("0000") and shows the picture.
// Nothing while the camera captures or with no recording open. Trapped.
void Slider_play_Scroll(Frm_kanot_2& form);

// Shows the picture's drawing on screen at once.
void P_Large_refresh(Frm_kanot_2& form);

// The redraw after lanes, goal line or results changed: the field again, then the
// slider takes the focus. Trapped.
void New_graphics(Frm_kanot_2& form);

// With a recording open: the race time of the shown field becomes m_Delta_Reference
// (it stays as it was when the field carries no capture time). Trapped.
void Lbl_delta_time_Click(Frm_kanot_2& form);

// Zoom off as the Zoom command switches it off: check mark removed, zoom mode off, the
// program's and the picture's mouse pointers back to the default shape.
void Zoom_Off(Frm_kanot_2& form);

// A field number as Lbl_frameno shows it: at least four digits, leading zeros.
std::string Field_Number_Text(int value);

}  // namespace Viewer_Field
