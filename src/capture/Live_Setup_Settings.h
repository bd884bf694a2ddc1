#pragma once
// The live set-up as section "Canoe" of the settings file holds it, in the texts the
// viewer's loaders read back (Module_canoe::Load_Lanes_and_Goalline, Load_options):
//
//   Goalline      X1,Y1,X2,Y2, each at least three digits ("360,058,360,518")
//   Lanes         X and Y of every mark of col_Lanes in order, each at least three digits,
//                 nothing between them: 16 groups of six digits for 16 marks
//   ShowLanes, FlipLanes, ShowGoalline, Rotate, Lane_Zero    "True" or "False"
//   Lane_num      the lane count in decimal
//
// Every value goes through the settings file's own write, which rewrites the file
// through a temporary file and a rename: a stop during a save leaves each value old or
// new, never a cut file. A failed write shows the settings writer's message and the
// save goes on with the next value.
#include <cstdint>
#include <string>

namespace Live_Setup_Settings {

// The texts of the present goal line and lane marks.
std::string Goalline_Text();
std::string Lanes_Text();

// Writes Goalline.
void Save_GoalLine();
// Writes Lanes; nothing when col_Lanes is empty.
void Save_lanes();
// Writes ShowLanes, FlipLanes, ShowGoalline and Rotate from the option flags, in that
// order; nothing while the options are being loaded.
void Save_Options();
// Writes Lane_num.
void Save_Lane_num(int16_t count);
// Writes Lane_Zero.
void Save_Lane_Zero(bool lane_zero);

}  // namespace Live_Setup_Settings
