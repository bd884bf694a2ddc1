// The live set-up window's mouse editing of lane marks and goal-line ends, the overlay
// drawing over the live picture, the two resets and the saving of lanes and goal line.
#include "capture/Frm_fullscreen.h"
#include "capture/Live_Frame_Display.h"
#include "capture/Live_Picture_Box.h"
#include "capture/Live_Setup_Editing.h"
#include "capture/Live_Setup_Settings.h"
#include "core/Error_Trap.h"
#include "viewer/Module_canoe_goalline.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_lanes.h"
#include "viewer/Module_canoe_overlay.h"

// The press goes on without the picture size: only a drag step is checked against the picture's
// edges.
void Frm_fullscreen::Picture_preview_MouseDown(int16_t button, int16_t, float x, float y) {
    Error_Trap(Location("Picture_preview_MouseDown")).run_always([&] {
        Live_Setup_Editing::Mouse_Down(button, x, y);
    });
}

void Frm_fullscreen::Picture_preview_MouseMove(int16_t button, int16_t, float x, float y) {
    Error_Trap(Location("Picture_preview_MouseMove")).run_always([&] {
        // Mouse_Move works on the shared globals and reports what is left for the window to do.
        // Dragging a lane gives changed without hide_label, the goal-line path gives both, and a
        // move with no button held gives neither.
        const Live_Setup_Editing::Move_Result step =
            Live_Setup_Editing::Mouse_Move(button, x, y, Picture_Size());
        if (step.hide_label) Lbl_lanes_locked->hide();
        if (step.changed) Setup_Changed = true;
    });
}

void Frm_fullscreen::Picture_preview_MouseUp(int16_t, int16_t, float, float) {
    Error_Trap(Location("Picture_preview_MouseUp")).run_always([&] {
        Lbl_lanes_locked->hide();
        Live_Setup_Editing::Mouse_Up();
    });
}

void Frm_fullscreen::Preview_Graphics() {
    using namespace Module_canoe;
    Error_Trap trap(Location("Preview_Graphics"));
    trap.run([&] {
        trap.line = 10;
        Clear_Graphics();
        trap.line = 20;
        if (b_ShowLanes) {
            // Copied before each drawing, so that a count just set by Set_Num_lanes already holds
            // for this one.
            g_Lane_Count = g_Lane_Num;
            Draw_lanes(b_FlipLanes);
        }
        trap.line = 30;
        if (b_ShowGoalline) Draw_Goal_line();
        trap.line = 40;
        // Lay_Overlay writes into the box's kept image, so it has to come after the marks are
        // drawn and before Preview_Refresh, which puts that image on the screen.
        Lay_Overlay(obj_Overlay_DIB(), Picture_preview->Image(), g_Transparent_Color);
        trap.line = 50;
        Preview_Refresh();
    });
}

void Frm_fullscreen::Save_GoalLine() {
    Error_Trap(Location("Save_GoalLine")).run([] { Live_Setup_Settings::Save_GoalLine(); });
}

void Frm_fullscreen::Save_lanes() {
    Error_Trap(Location("Save_lanes")).run([] { Live_Setup_Settings::Save_lanes(); });
}

// Only the coordinates change here; the line shows at its new place with the next
// Preview_Graphics, which Paint_Preview runs for each frame it paints.
void Frm_fullscreen::Reset_Goal_line() {
    Error_Trap(Location("Reset_Goal_line")).run([&] {
        Live_Setup_Editing::Reset_Goal_line(Picture_Size());
        Setup_Changed = true;
    });
}

void Frm_fullscreen::Reset_lane_Positions() {
    Error_Trap(Location("Reset_lane_Positions")).run([&] {
        Live_Setup_Editing::Reset_lane_Positions();
        Preview_Graphics();
        // Makes Form_QueryUnload offer to save the new positions when the window closes.
        Setup_Changed = true;
    });
}
