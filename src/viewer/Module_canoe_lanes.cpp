/*
 * Fills the shared collection col_Lanes from the settings text; drawing, hit-testing and clearing
 * of times then all work on the marks it holds. While the collection is empty these three have
 * nothing to do, so loading comes first. Positions in the collection count from 1, whereas the
 * lane numbers given at loading count from 0. Drawing also depends on the overlay having a device
 * context.
 */
#include "viewer/Module_canoe_lanes.h"

#include <cstdint>
#include <string>

#include "core/Error_Trap.h"
#include "core/Module_canoe_stop.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_conversions.h"
#include "core/Non_dependant_ini.h"
#include "core/vb_conversions.h"
#include "platform/prompts.h"
#include "viewer/Fixed_Fields.h"
#include "viewer/Module_canoe_goalline.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_overlay.h"

namespace Module_canoe {
namespace {

constexpr int16_t Lane_Slots = 16;

// g_Ini_Path is read at each call, so it has to be set before anything here is loaded.
std::string Read_Canoe_Value(std::string_view key, std::string_view default_value) {
    return Non_dependant::Read_Ini_Value("Canoe", key, Module_vek_Globals::g_Ini_Path,
                                         default_value);
}

Cls_lane New_Lane(int16_t number, int32_t x, int32_t y) {
    Cls_lane lane;
    lane.Lane_number(number);
    lane.Lane_pos_X(x);
    lane.Lane_pos_Y(y);
    return lane;
}

}  // namespace

void Load_Lanes_and_Goalline() {
    Load_Lanes();
    Load_Goalline();
}

void Load_Lanes() {
    Error_Trap trap("Load_Lanes", "Module", "Module_canoe");
    trap.run([&] {
        // The old marks go first, or a second load would add sixteen more behind them.
        trap.line = 10;
        while (!col_Lanes.empty()) col_Lanes.Remove(1);
        trap.line = 20;
        const std::string lanes = Read_Canoe_Value("Lanes", "None");
        if (lanes == "None") {
            trap.line = 30;
            // The marks form a staircase from the corner: i = 3 lands at (45, 60).
            for (int16_t i = 0; i < Lane_Slots; ++i) col_Lanes.Add(New_Lane(i, 15 * i, 20 * i));
            return;
        }
        trap.line = 40;
        for (int16_t i = 0; i < Lane_Slots; ++i) {
            Cls_lane lane;
            // Field positions count from 1. For i = 2 the group offset is 12, so X is characters
            // 13 to 15 and Y is 16 to 18; "020035" there gives (20, 35).
            const std::size_t group = 6 * static_cast<std::size_t>(i);
            const std::string xs = Fixed_Fields::Field(lanes, group + 1, 3);
            // An empty field means the text ended early; the default lets a short text still fill
            // every slot.
            lane.Lane_pos_X(xs.empty() ? 20 : vb::CLng(xs));
            const std::string ys = Fixed_Fields::Field(lanes, group + 4, 3);
            lane.Lane_pos_Y(ys.empty() ? 30 : vb::CLng(ys));
            lane.Lane_number(i);
            col_Lanes.Add(lane);
            if (col_Lanes.Count() > Lane_Slots) Module_vek_Globals::b_Emergency_Stop = true;
        }
        trap.line = 50;
        g_Lane_Num = vb::CInt(Read_Canoe_Value("Lane_num", "5"));
        trap.line = 60;
        if (col_Lanes.Count() > Lane_Slots) {
            Stop_all_captures();
            platform::prompts::message_box("Too many lanes");
        }
    });
}

void Load_options() {
    // The live set-up window's option handlers do nothing while this is True, so it goes
    // back to False however the loading ends.
    struct Loading_Mark {
        Loading_Mark() { b_Loading_Options = true; }
        ~Loading_Mark() { b_Loading_Options = false; }
    } loading;
    // Created after the mark above, so it is destroyed before b_Loading_Options falls back to
    // False.
    Error_Trap trap("Load_options", "Module", "Module_canoe");
    trap.run([&] {
        using Non_dependant::Text_to_Bool;
        trap.line = 10;
        b_ShowLanes = Text_to_Bool(Read_Canoe_Value("ShowLanes", "True"));
        trap.line = 20;
        b_FlipLanes = Text_to_Bool(Read_Canoe_Value("FlipLanes", "False"));
        trap.line = 30;
        b_ShowGoalline = Text_to_Bool(Read_Canoe_Value("ShowGoalline", "True"));
        trap.line = 40;
        b_Rotate = Text_to_Bool(Read_Canoe_Value("Rotate", "True"));
        trap.line = 50;
        b_Lane_Zero = Text_to_Bool(Read_Canoe_Value("Lane_Zero", "1"));
    });
}

void Draw_lanes(bool flipped) {
    Error_Trap trap("Draw_lanes", "Module", "Module_canoe");
    trap.run([&] {
        trap.line = 10;
        if (!b_Draw_Lanes || col_Lanes.empty()) return;
        Device_Context* overlay = obj_Overlay_DIB().hDC();
        if (!overlay) return;
        trap.line = 20;
        // The count limits what is drawn, not what is loaded: with 9, lanes 0 to 8 of the loaded
        // sixteen appear.
        for (int32_t i = 1; i <= g_Lane_Count; ++i) col_Lanes.Item(i).Draw_lane(overlay, flipped);
    });
}

void Check_within_lanes(float x, float y) {
    Error_Trap trap("Check_within_lanes", "Module", "Module_canoe");
    trap.run([&] {
        trap.line = 10;
        // Cleared before the search, so a miss cannot leave the previous hit selected.
        g_Selected_Lane = -1;
        trap.line = 20;
        for (int32_t i = 1; i <= col_Lanes.Count(); ++i) {
            const Cls_lane& lane = col_Lanes.Item(i);
            if (lane.Within(x, y)) {
                g_Selected_Lane = lane.Lane_number();
                // The position, not the lane number: a hit on lane 3 as loaded stores 4 here.
                g_Selected_Lane_Index = vb::To_Int16(i);
                return;
            }
        }
    });
}

void Clear_Lane_Times() {
    // Taken by reference, so the stored marks change and not copies of them.
    for (Cls_lane& lane : col_Lanes) lane.time(0);
}

}  // namespace Module_canoe
