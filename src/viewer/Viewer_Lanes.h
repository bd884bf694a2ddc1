#pragma once
// The viewer window's lane and goal-line members, beneath the window: the window's
// handlers of the same names call these and do the redrawing and focus handling
// themselves. None of them traps: a failure goes to the window's handler.
#include <cstdint>

class cls_AVI_handler;

namespace Viewer_Lanes {

// Rebuilds col_Lanes from the open recording: n := its lane count; n marks numbered
// first lane (0 or 1) + i − 1 at the header's lane positions 1 to n (lane 16 comes from
// the header's slot 0). With n ≤ 0 col_Lanes is empty. A failure while reading a
// position leaves the marks from there on at (15 i, 20 i) and goes to the caller.
void Load_Lanes_from_File(cls_AVI_handler& obj_AVI);

// Stores the position of every mark of col_Lanes into the recording's header document,
// mark i into lane slot i; the file itself is not written.
void Save_lanes(cls_AVI_handler& obj_AVI);

// Opening a recording: the viewer's goal line := the header's goal line when its first
// end has x > 0 and y > 0; otherwise it is left as it is (the opening has set it to 0).
void View_Goalline_from_File(cls_AVI_handler& obj_AVI);

// The display check boxes: the switch := the box's value is not 0.
void Chk_Show_lanemarks_Click(int16_t value);   // "Show lane markers": b_Draw_Lanes
void Chk_Show_Goalline_Click(int16_t value);    // "Show goalline": b_Draw_Goalline
void Chk_invert_goalline_Click(int16_t value);  // "Invert goalline": b_Invert_Goalline

// Debug command "Test_lane": col_Lanes := 8 marks, i = 1 to 8, numbered i at
// X = Y = 200 + 20 i.
void item_test_lane_Click();

// The set-up goal line := (100, 100) to (400, 400).
void item_reset_goalline_Click();

}  // namespace Viewer_Lanes
