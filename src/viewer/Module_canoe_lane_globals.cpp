/*
 * Returns the shared lane, goal-line and mouse state to the values its header starts with, so a
 * global added there needs a line here too.
 */
#include "viewer/Module_canoe_lane_globals.h"

#include "viewer/Module_canoe_overlay.h"

namespace Module_canoe {

void Reset_Lane_Globals() {
    while (!col_Lanes.empty()) col_Lanes.pop_front();
    Release_Overlay_DIB();
    g_Transparent_Color = gdi::RGB(128, 128, 128);
    g_Goal_X1 = g_Goal_Y1 = g_Goal_X2 = g_Goal_Y2 = 0;
    g_View_Goal_X1 = g_View_Goal_Y1 = g_View_Goal_X2 = g_View_Goal_Y2 = 0;
    g_Goal_Down_X1 = g_Goal_Down_Y1 = g_Goal_Down_X2 = g_Goal_Down_Y2 = 0;
    g_Goal_End_Grabbed = 0;
    b_Draw_Lanes = false;
    b_Draw_Goalline = false;
    b_Invert_Goalline = false;
    b_ShowLanes = false;
    b_FlipLanes = false;
    b_ShowGoalline = false;
    b_Rotate = false;
    b_Lane_Zero = false;
    b_Loading_Options = false;
    g_Lane_Num = 0;
    g_Lane_Count = 0;
    // Lanes may be numbered from 0, so "none" has to be -1; the position beside it counts from 1
    // and can use 0.
    g_Selected_Lane = -1;
    g_Selected_Lane_Index = 0;
    g_Moving_Lane = -1;
    g_Lane_Grab_X = 0;
    g_Lane_Grab_Y = 0;
    g_Mouse_Down_X = 0;
    g_Mouse_Down_Y = 0;
}

}  // namespace Module_canoe
