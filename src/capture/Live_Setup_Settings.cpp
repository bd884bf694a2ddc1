/*
 * Turns the shared goal line, lane marks and option flags into settings texts and writes each
 * under its own key in section "Canoe". The texts are built from the globals at the moment of the
 * call, so a caller changes the globals first and saves afterwards. The lane count and the zero
 * flag come in as arguments instead.
 */
#include "capture/Live_Setup_Settings.h"

#include <cstdio>
#include <string_view>

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_conversions.h"
#include "core/Non_dependant_ini.h"
#include "viewer/Module_canoe_lane_globals.h"

namespace Live_Setup_Settings {

using namespace Module_canoe;

namespace {

// A coordinate as the format "000" writes it: at least three digits, zero-padded.
std::string Three_Digits(int32_t value) {
    char text[16];
    // The width pads but does not cut: 7 gives "007", 1234 gives "1234".
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(value));
    return text;
}

void Write_Canoe(std::string_view key, std::string_view value) {
    Non_dependant::Write_Ini_Value("Canoe", key, value, Module_vek_Globals::g_Ini_Path);
}

}  // namespace

std::string Goalline_Text() {
    return Three_Digits(g_Goal_X1) + "," + Three_Digits(g_Goal_Y1) + "," + Three_Digits(g_Goal_X2) +
           "," + Three_Digits(g_Goal_Y2);
}

std::string Lanes_Text() {
    std::string text;
    // With no separator, each mark must fill six digits: (30, 50) adds "030050". A four-digit
    // coordinate would shift every group after it.
    for (const Cls_lane& lane : col_Lanes) text += Three_Digits(lane.X()) + Three_Digits(lane.Y());
    return text;
}

void Save_GoalLine() {
    Write_Canoe("Goalline", Goalline_Text());
}

void Save_lanes() {
    if (col_Lanes.empty()) return;
    Write_Canoe("Lanes", Lanes_Text());
}

void Save_Options() {
    if (b_Loading_Options) return;
    using Non_dependant::Bool_to_Text;
    Write_Canoe("ShowLanes", Bool_to_Text(b_ShowLanes));
    Write_Canoe("FlipLanes", Bool_to_Text(b_FlipLanes));
    Write_Canoe("ShowGoalline", Bool_to_Text(b_ShowGoalline));
    Write_Canoe("Rotate", Bool_to_Text(b_Rotate));
}

void Save_Lane_num(int16_t count) {
    Write_Canoe("Lane_num", std::to_string(count));
}

void Save_Lane_Zero(bool lane_zero) {
    Write_Canoe("Lane_Zero", Non_dependant::Bool_to_Text(lane_zero));
}

}  // namespace Live_Setup_Settings
