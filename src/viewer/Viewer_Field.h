#pragma once
// Field navigation in the viewer: the field slider's Value is the shown field (two to a
// frame). Slider_play_Scroll is the one procedure that draws the chosen field with all
// its readouts; the slider's own moves run it, and so does every part of the program
// that moves the viewer to another field (it sets the Value and calls it).
#include <cstdint>
#include <string>

class Frm_kanot_2;
class Picture_Box;

namespace Viewer_Field {

// Draws the field of the slider's Value with its readouts: field number, camera time
// and shutter of the frame, race and delta time (or the marathon readouts), the overlay
// laid over it, the magnifier with zoom on, and shows it. The slider's arrow-key step
// becomes 4 while Ctrl is held, else 1, before anything else. Nothing more while a
// redraw runs already, while the camera captures or with no recording open. Trapped.
void Slider_play_Scroll(Frm_kanot_2& form);

// The slider's keys: main-keyboard digits 1 to 9 (also with Shift). Alt: jump to the
// goal field of that lane's place; Ctrl: to the goal field of that place; neither:
// attach the shown field's race time to that lane. Other keys do nothing here. Trapped.
void Slider_PLAY_KeyDown(Frm_kanot_2& form, int16_t key_code);

// Race time of the shown field and the delta time from the reference ("---" before
// it); both blank when the frame carries no capture time. Trapped.
void Update_Frame_Time(Frm_kanot_2& form);
// Marathon mode: the set-time window's heat time, start time and elapsed time of the
// shown field from the start time of the heat selected last in the marathon window;
// nothing while no heat is selected or the heat has no start time of day.
void Update_Marathon_Time(Frm_kanot_2& form);
// Lbl_frameno := the slider's Value, at least four digits.
void Update_frm_label(Frm_kanot_2& form);

// With a recording open: the race time of the shown field becomes m_Delta_Reference
// (it stays as it was when the field carries no capture time). Trapped.
void Lbl_delta_time_Click(Frm_kanot_2& form);

// Ctrl-click on the "Shutter" caption: the service menu's "Misbehave (trapped)".
void Label3_Click(Frm_kanot_2& form, bool ctrl_held);

// Debug menu: every field from the slider's Min to its Max as fast as it goes ("Play
// deinterlaced"); the whole frame of the Value / 2 unturned ("Show frame"); one field on
// ("Step forward").
void item_play_deinterlaced_Click(Frm_kanot_2& form);
void item_show_frame_Click(Frm_kanot_2& form);
void item_step_forward_Click(Frm_kanot_2& form);

// Zoom off as the Zoom command switches it off.
void Zoom_Off(Frm_kanot_2& form);

// Shows the picture's drawing on screen at once.
void P_Large_refresh(Frm_kanot_2& form);

// The redraw after lanes, goal line or results changed: overlay, field, focus. Trapped.
void New_graphics(Frm_kanot_2& form);

// A field number as Lbl_frameno shows it: at least four digits, leading zeros.
std::string Field_Number_Text(int value);

}  // namespace Viewer_Field
