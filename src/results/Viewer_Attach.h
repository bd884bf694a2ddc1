#pragma once
// Attaching finish times: the race time of the field on screen, or a status code,
// becomes one lane's result, stored in heat 1 of the recording's header and ranked, and
// the result list, the lane marks and the picture are redrawn. Reached from the viewer's
// digit keys, its lane pop-up menu "Result", and a click on a lane mark with F held; the
// same mouse-down on the picture grabs lane marks for dragging, jumps to a lane's finish
// field and moves the magnifier.
#include <cstdint>

class Frm_kanot_2;

namespace Viewer_Attach {

// Attaches to a lane (0 to 15): with result 0 the race time of the field on screen (10 ms
// more with plus_time) and that field as goal field; with a status code that code and
// goal field 0. A lane holding a result asks "Override existing result?" first. Nothing
// is stored, and one message says why, when no recording is open, it is read-only or has
// no header of its own, or the field carries no capture time. Trapped.
void Attach_Time(Frm_kanot_2& viewer, int16_t Lane, int32_t Heat_result, bool plus_time);

// The mouse pressed on the viewer's picture (button 1 left, 2 right; x, y picture
// pixels): with the lanes unlocked a left press on a lane mark grabs it; with the lanes
// locked, F held on a mark attaches, a left press on a placed mark shows its finish
// field with the place number, a left press elsewhere moves the magnifier (zoom on), a
// right press on a mark opens the "Result" menu. Trapped.
void Picture_large_MouseDown(Frm_kanot_2& viewer, int Button, int Shift, float X, float Y);

// The items of the viewer's "Result" menu, in its order: Set time, Disqualified, Did not
// finish, Did not start, Set time + 1/100, Clear this lane (which first takes every lane
// mark's time off). Each attaches to the lane selected last.
enum class Result_Item {
    Set_time,
    Disqualified,
    Did_not_finish,
    Did_not_start,
    Set_time_plus,
    Clear_lane
};
void Result_Menu_Click(Frm_kanot_2& viewer, Result_Item item);

}  // namespace Viewer_Attach
