/*
 * Carries out the dragging of lane marks and goal-line ends on globals shared with the drawing
 * code. Mouse_Down notes the press point and looks for a lane first, then for a goal-line end;
 * Mouse_Move shifts what was grabbed; Mouse_Up lets go. The resets and the renumbering write to
 * the same lanes and ends. Nothing here draws or saves: that is left to the window.
 */
#include "capture/Live_Setup_Editing.h"

#include "core/Module_vek_Globals.h"
#include "core/vb_conversions.h"
#include "recording/obj_AVI.h"
#include "viewer/Module_canoe_goalline.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_lanes.h"

namespace Live_Setup_Editing {

using namespace Module_canoe;

namespace {

constexpr int16_t Live_Run_Mode = 1;

// The place a drag step asks for, when it lies strictly inside the picture in whole
// pixels (halves to even, as the marks and ends keep them).
bool Inside_Picture(double x, double y, Picture_Size picture) {
    // In a picture 720 wide, 0.5 rounds to 0 and is refused, while 719.4 rounds to 719 and is
    // taken.
    const int32_t px = vb::CLng(x);
    const int32_t py = vb::CLng(y);
    return px > 0 && px < picture.width && py > 0 && py < picture.height;
}

void Move_Goal_End(int32_t& end_x, int32_t& end_y, int32_t down_x, int32_t down_y, float x, float y,
                   Picture_Size picture) {
    // Counted from the place at the press and not from the last step, so rounding does not add up:
    // an end at 100, pressed at 105 and dragged to 125, goes to 120.
    const double new_x = down_x - (g_Mouse_Down_X - static_cast<double>(x));
    const double new_y = down_y - (g_Mouse_Down_Y - static_cast<double>(y));
    // One coordinate outside drops the whole step; the end stays where it was and does not slide
    // along the edge.
    if (!Inside_Picture(new_x, new_y, picture)) return;
    end_x = vb::CLng(new_x);
    end_y = vb::CLng(new_y);
}

}  // namespace

bool Lanes_Locked() {
    const cls_AVI_handler* recording = Module_recording::obj_AVI_if_made();
    // With no recording made, or none open, the lanes count as unlocked.
    return recording && recording->File_open() && recording->Lanes_locked();
}

void Mouse_Down(int16_t button, float x, float y) {
    const bool locked = Lanes_Locked();
    g_Mouse_Down_X = vb::CLng(x);
    g_Mouse_Down_Y = vb::CLng(y);
    Check_within_lanes(x, y);
    if (button == Left_Button && g_Selected_Lane >= 0) {
        // A locked lane is not grabbed, yet the press still ends here and does not reach the goal
        // line behind it.
        if (!locked) {
            const Cls_lane& lane = col_Lanes.Item(g_Selected_Lane_Index);
            g_Lane_Grab_X = static_cast<float>(lane.X());
            g_Lane_Grab_Y = static_cast<float>(lane.Y());
            g_Moving_Lane = g_Selected_Lane;
        }
        return;
    }
    // Both ends are noted before it is known which one is grabbed, as the starting point for
    // Move_Goal_End.
    g_Goal_Down_X1 = g_Goal_X1;
    g_Goal_Down_Y1 = g_Goal_Y1;
    g_Goal_Down_X2 = g_Goal_X2;
    g_Goal_Down_Y2 = g_Goal_Y2;
    if (b_ShowGoalline) Check_Within_Selection_Boxes(x, y);
}

Move_Result Mouse_Move(int16_t buttons, float x, float y, Picture_Size picture) {
    if (buttons == 0) return {};
    if (g_Moving_Lane >= 0 && g_Selected_Lane >= 0) {
        const double new_x = g_Lane_Grab_X - (g_Mouse_Down_X - static_cast<double>(x));
        const double new_y = g_Lane_Grab_Y - (g_Mouse_Down_Y - static_cast<double>(y));
        if (Inside_Picture(new_x, new_y, picture) && b_Draw_Lanes) {
            Cls_lane& lane = col_Lanes.Item(g_Selected_Lane_Index);
            lane.Lane_pos_X(new_x);
            lane.Lane_pos_Y(new_y);
        }
        return {.changed = true, .hide_label = false};
    }
    // The press hit neither a lane nor an end, so the drag changes nothing.
    if (g_Goal_End_Grabbed == 0 && g_Selected_Lane < 0) return {};
    if (Module_vek_Globals::g_Run_Mode == Live_Run_Mode && b_ShowGoalline) {
        if (g_Goal_End_Grabbed == 1) {
            Move_Goal_End(g_Goal_X1, g_Goal_Y1, g_Goal_Down_X1, g_Goal_Down_Y1, x, y, picture);
        } else if (g_Goal_End_Grabbed == 2) {
            Move_Goal_End(g_Goal_X2, g_Goal_Y2, g_Goal_Down_X2, g_Goal_Down_Y2, x, y, picture);
        }
    }
    return {.changed = true, .hide_label = true};
}

void Mouse_Up() {
    // No lane is −1, because 0 is a valid number when the lanes start at zero; the index can use
    // 0, since col_Lanes counts from 1.
    g_Moving_Lane = -1;
    g_Selected_Lane_Index = 0;
    g_Goal_End_Grabbed = 0;
    g_Selected_Lane = -1;
}

void Reset_Goal_line(Picture_Size picture) {
    // The line stands upright in the middle: a 576 × 720 picture gives x 288 and y from 72 to 648.
    g_Goal_X1 = vb::CLng(picture.width / 2.0);
    g_Goal_X2 = g_Goal_X1;
    g_Goal_Y1 = vb::CLng(picture.height * 0.1);
    g_Goal_Y2 = vb::CLng(picture.height * 0.9);
}

void Reset_lane_Positions() {
    for (int32_t i = 1; i <= col_Lanes.Count(); ++i) {
        Cls_lane& lane = col_Lanes.Item(i);
        // The marks go down a diagonal so that none hides another: lane 1 at (30, 30), lane 2 at
        // (50, 50).
        lane.Lane_pos_X(20 * i + 10);
        lane.Lane_pos_Y(20 * i + 10);
    }
}

void Renumber_Lanes(bool lane_zero) {
    for (int32_t i = 1; i <= col_Lanes.Count(); ++i) {
        // Only the numbers change, not the order or the places: three lanes become 0, 1, 2 or 1,
        // 2, 3.
        col_Lanes.Item(i).Lane_number(vb::To_Int16(lane_zero ? i - 1 : i));
    }
}

}  // namespace Live_Setup_Editing
