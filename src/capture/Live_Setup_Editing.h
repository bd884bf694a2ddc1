#pragma once
// The mouse editing of the lane marks and the goal-line ends on the live picture, and the
// two resets, on the geometry the viewer shares (col_Lanes, g_Goal_X1 .. g_Goal_Y2 and the
// drag state in Module_canoe_lane_globals.h). Coordinates are pixels of the live picture,
// origin top left; the picture is 720 × 576, or 576 × 720 when turned.
//
// A drag moves a mark or an end by the pointer's travel since the mouse-down. A step whose
// new place, in whole pixels, is not strictly inside the picture is not taken: the mark or
// end stays at its last place, so nothing the editing stores ever lies outside the picture
// (and every stored coordinate fits the three digits of the settings texts).
//
// The functions trap nothing: the live window's handlers trap and report.
#include <cstdint>

namespace Live_Setup_Editing {

// The live picture's size in pixels.
struct Picture_Size {
    int32_t width = 720;
    int32_t height = 576;
};

// Mouse buttons as the handlers receive them (any combination while moving).
inline constexpr int16_t Left_Button = 1;
inline constexpr int16_t Right_Button = 2;
inline constexpr int16_t Middle_Button = 4;

// What a drag step did.
struct Move_Result {
    bool changed = false;     // the set-up counts as changed (also when nothing moved)
    bool hide_label = false;  // the "Lanes locked!" label is to be hidden
};

// True when the viewer's recording is open and its header says its lanes are locked.
bool Lanes_Locked();

// Mouse-down at (x, y) with `button`: a left press on a mark grabs it (unless the marks
// are locked); otherwise the goal-line ends are noted as the drag's origin and, with the
// goal line shown, an end whose grab box holds the point is grabbed (by any button).
void Mouse_Down(int16_t button, float x, float y);

// A move with `buttons` held (nothing happens with none): drags the grabbed mark or end.
Move_Result Mouse_Move(int16_t buttons, float x, float y, Picture_Size picture);

// Mouse-up: nothing is grabbed any more.
void Mouse_Up();

// Both goal-line ends to the middle of the picture's width, the first at a tenth and the
// second at nine tenths of its height (whole pixels, halves to even).
void Reset_Goal_line(Picture_Size picture);

// The mark at position i of col_Lanes (from 1) to (20 i + 10, 20 i + 10).
void Reset_lane_Positions();

// Lane numbers by position i (from 1): i − 1 when lanes are numbered from 0, else i.
void Renumber_Lanes(bool lane_zero);

}  // namespace Live_Setup_Editing
