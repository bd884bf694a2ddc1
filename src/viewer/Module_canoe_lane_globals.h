#pragma once
// The lane marks, the goal lines, the display switches, the live set-up options and the
// hit-test and drag state that the viewer, the result part and the live set-up window
// share. Reset_Lane_Globals puts everything back to its start value (tests).
#include <cstdint>

#include "core/gdi_values.h"
#include "viewer/Lane_Collection.h"

namespace Module_canoe {

// Side in pixels of the square grab boxes at the two goal-line ends.
inline constexpr int32_t Grab_Box_Size = 12;

// The lane marks, at most 16; their positions are the header's lane slots.
inline Lane_Collection col_Lanes;

// The overlay's background, left out when the overlay is laid over the picture.
inline int32_t g_Transparent_Color = gdi::RGB(128, 128, 128);

// The set-up goal line, pixels of the live picture ("Goalline" of the settings).
inline int32_t g_Goal_X1 = 0;
inline int32_t g_Goal_Y1 = 0;
inline int32_t g_Goal_X2 = 0;
inline int32_t g_Goal_Y2 = 0;
// The goal line of the open recording, which the viewer draws.
inline int32_t g_View_Goal_X1 = 0;
inline int32_t g_View_Goal_Y1 = 0;
inline int32_t g_View_Goal_X2 = 0;
inline int32_t g_View_Goal_Y2 = 0;
// The set-up goal line as it was at the live set-up window's last mouse-down.
inline int32_t g_Goal_Down_X1 = 0;
inline int32_t g_Goal_Down_Y1 = 0;
inline int32_t g_Goal_Down_X2 = 0;
inline int32_t g_Goal_Down_Y2 = 0;
// The goal-line end under the mouse at mouse-down: 0 none, 1 the first, 2 the second.
inline int16_t g_Goal_End_Grabbed = 0;

// Display switches of the overlay.
inline bool b_Draw_Lanes = false;       // Draw_lanes draws nothing while False
inline bool b_Draw_Goalline = false;    // Draw_Goal_line draws nothing while False
inline bool b_Invert_Goalline = false;  // the goal line is dark grey instead of white

// Live set-up options ("ShowLanes", "FlipLanes", "ShowGoalline", "Rotate", "Lane_Zero").
inline bool b_ShowLanes = false;
inline bool b_FlipLanes = false;
inline bool b_ShowGoalline = false;
inline bool b_Rotate = false;
inline bool b_Lane_Zero = false;        // lanes are numbered from 0, else from 1
inline bool b_Loading_Options = false;  // True while Load_options runs
inline int16_t g_Lane_Num = 0;          // lanes in use on the live picture ("Lane_num")

// How many lane marks Draw_lanes draws: positions 1 to g_Lane_Count of col_Lanes.
inline int16_t g_Lane_Count = 0;

// Hit-test and drag state of the mouse handlers.
inline int16_t g_Selected_Lane = -1;       // lane number hit last, -1 none
inline int16_t g_Selected_Lane_Index = 0;  // its position in col_Lanes
inline int16_t g_Moving_Lane = -1;         // lane number being dragged, -1 none
inline float g_Lane_Grab_X = 0;            // the grabbed mark's X and Y at mouse-down
inline float g_Lane_Grab_Y = 0;
inline int32_t g_Mouse_Down_X = 0;  // mouse point at mouse-down, picture pixels
inline int32_t g_Mouse_Down_Y = 0;

// Puts every value above back to its start value, empties col_Lanes and releases the
// overlay bitmap.
void Reset_Lane_Globals();

}  // namespace Module_canoe
