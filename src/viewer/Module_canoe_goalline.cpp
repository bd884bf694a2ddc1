/*
 * Reads the ends of the set-up goal line from the settings, draws a goal line into the overlay and
 * finds which end a mouse point touches. The ends are shared globals, so drawing and hit-testing
 * use whatever was stored there last. Draw_Goal_line calls Draw_Selection_Boxes after the line,
 * which puts the boxes on top of it. The public procedures run inside an Error_Trap.
 */
#include "viewer/Module_canoe_goalline.h"

#include <cstdint>
#include <string>

#include "core/Error_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Qoret_WuLines.h"
#include "core/modAPIDraw.h"
#include "core/vb_conversions.h"
#include "viewer/Fixed_Fields.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_overlay.h"

namespace Module_canoe {
namespace {

constexpr int16_t Live_Run_Mode = 1;

// The edges do not count as inside: for an end at x = 100 the point must lie between 94 and 106,
// so 94.5 hits and 94 misses.
bool Within_Grab_Box(int32_t end_x, int32_t end_y, float x, float y) {
    const float half = static_cast<float>(Grab_Box_Size) / 2.0f;
    const float ex = static_cast<float>(end_x);
    const float ey = static_cast<float>(end_y);
    return ex - half < x && x < ex + half && ey - half < y && y < ey + half;
}

void Draw_Grab_Box(Device_Context* overlay, int32_t end_x, int32_t end_y) {
    // Working in 64 bits keeps the sums from overflowing before To_Int32 converts them. An end at
    // (100, 100) gives the corners (94, 94) and (106, 106).
    const int64_t half = Grab_Box_Size / 2;
    modAPIDraw::DrawRectangle(overlay, {vb::To_Int32(end_x - half), vb::To_Int32(end_y - half)},
                              {vb::To_Int32(end_x + half), vb::To_Int32(end_y + half)}, 0, 0,
                              gdi::BS_HOLLOW, gdi::PS_SOLID, 1, gdi::RGB(0, 0, 255));
}

}  // namespace

void Load_Goalline() {
    Error_Trap trap("Load_Goalline", "Module", "Module_canoe");
    trap.run([&] {
        // Set ahead of each step, so that on a failure it tells which step was running.
        trap.line = 10;
        const std::string goal = Non_dependant::Read_Ini_Value(
            "Canoe", "Goalline", Module_vek_Globals::g_Ini_Path, "None");
        if (goal == "None") return;
        trap.line = 20;
        g_Goal_X1 = vb::CLng(Fixed_Fields::Field(goal, 1, 3));
        trap.line = 30;
        g_Goal_Y1 = vb::CLng(Fixed_Fields::Field(goal, 5, 3));
        trap.line = 40;
        // In "100,100,505,100" the three characters from position 9 are 505.
        g_Goal_X2 = vb::CLng(Fixed_Fields::Field(goal, 9, 3));
        trap.line = 50;
        g_Goal_Y2 = vb::CLng(Fixed_Fields::Field(goal, 13, 3));
    });
}

void Draw_Goal_line() {
    Error_Trap trap("Draw_Goal_line", "Module", "Module_canoe");
    trap.run([&] {
        trap.line = 10;
        if (!b_Draw_Goalline) return;
        trap.line = 20;
        // Decided once, so both ends are taken from the same goal line.
        const bool live = Module_vek_Globals::g_Run_Mode == Live_Run_Mode;
        // The line routine takes 16-bit points, so the 32-bit coordinates have to fit that range.
        const Qoret_WuLines::Point first{vb::To_Int16(live ? g_Goal_X1 : g_View_Goal_X1),
                                         vb::To_Int16(live ? g_Goal_Y1 : g_View_Goal_Y1)};
        const Qoret_WuLines::Point second{vb::To_Int16(live ? g_Goal_X2 : g_View_Goal_X2),
                                          vb::To_Int16(live ? g_Goal_Y2 : g_View_Goal_Y2)};
        trap.line = 30;
        const Qoret_WuLines::Colour_BGR colour = b_Invert_Goalline
                                                     ? Qoret_WuLines::Colour_BGR{25, 25, 25}
                                                     : Qoret_WuLines::Colour_BGR{255, 255, 255};
        trap.line = 40;
        Qoret_WuLines::DrawWuLine(obj_Overlay_DIB().hDC(), first, second, colour, 2, false);
        trap.line = 50;
        Draw_Selection_Boxes();
    });
}

void Draw_Selection_Boxes() {
    Error_Trap trap("Draw_Selection_Boxes", "Module", "Module_canoe");
    trap.run([&] {
        trap.line = 10;
        if (Module_vek_Globals::g_Run_Mode != Live_Run_Mode) return;
        Device_Context* overlay = obj_Overlay_DIB().hDC();
        trap.line = 20;
        Draw_Grab_Box(overlay, g_Goal_X1, g_Goal_Y1);
        trap.line = 30;
        Draw_Grab_Box(overlay, g_Goal_X2, g_Goal_Y2);
    });
}

void Check_Within_Selection_Boxes(float x, float y) {
    Error_Trap trap("Check_Within_Selection_Boxes", "Module", "Module_canoe");
    trap.run([&] {
        trap.line = 10;
        // Cleared before the tests, so a point outside both boxes ends an earlier grab.
        g_Goal_End_Grabbed = 0;
        trap.line = 20;
        if (Within_Grab_Box(g_Goal_X1, g_Goal_Y1, x, y)) {
            g_Goal_End_Grabbed = 1;
            // Where the two boxes overlap, the first end wins.
            return;
        }
        trap.line = 30;
        if (Within_Grab_Box(g_Goal_X2, g_Goal_Y2, x, y)) g_Goal_End_Grabbed = 2;
    });
}

}  // namespace Module_canoe
