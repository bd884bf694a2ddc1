#pragma once
// The goal line of Module_canoe: loading the set-up goal line from the settings file,
// drawing the goal line and its grab boxes into the overlay, and hit-testing the grab
// boxes. The coordinates live in Module_canoe_lane_globals.h.
//
// Settings file, section "Canoe", key "Goalline": "None", or X1, Y1, X2 and Y2 in format
// "000" joined by "," (for example "100,100,505,100").
//
// All four procedures trap their failures: reported when the program runs as built, let
// through otherwise.
namespace Module_canoe {

// Reads "Goalline" into g_Goal_X1 to g_Goal_Y2; "None" (or no value) changes nothing.
// The fields start at characters 1, 5, 9 and 13; an empty or non-numeric field fails,
// the coordinates before it keep their new values and the rest their old ones.
void Load_Goalline();

// Draws the goal line, anti-aliased and two pixels wide, white or, when
// b_Invert_Goalline, dark grey: in run mode 1 the set-up goal line, otherwise the open
// recording's; then Draw_Selection_Boxes. Nothing at all while b_Draw_Goalline is False.
void Draw_Goal_line();

// In run mode 1 only: a blue 12 × 12 box around each end of the set-up goal line.
void Draw_Selection_Boxes();

// g_Goal_End_Grabbed := 1 when (x, y) lies strictly inside the first end's grab box,
// else 2 when inside the second's, else 0. Tests the set-up goal line in every mode.
void Check_Within_Selection_Boxes(float x, float y);

}  // namespace Module_canoe
