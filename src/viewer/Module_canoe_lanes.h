#pragma once
// The lane marks of Module_canoe: loading them and the live set-up options from the
// settings file, drawing them into the overlay, hit-testing them and clearing their
// times. The marks live in col_Lanes (Module_canoe_lane_globals.h).
//
// Settings file, section "Canoe":
//   "Lanes"     "None", or for each mark its X and Y in format "000", all concatenated:
//               16 groups of six digits.
//   "Lane_num"  the number of lanes in use on the live picture.
//   "ShowLanes", "FlipLanes", "ShowGoalline", "Rotate", "Lane_Zero"  "True" or "False".
//
// The procedures marked "trapped" report their failures through the error report when
// the program runs as built and let them through otherwise.
namespace Module_canoe {

// Load_Lanes, then Load_Goalline. Traps nothing of its own.
void Load_Lanes_and_Goalline();

// Rebuilds col_Lanes from "Lanes": 16 marks numbered 0 to 15. "None" (or no value)
// places them at (15 i, 20 i) and leaves g_Lane_Num alone; otherwise mark i takes the
// six characters from 6 i + 1, three for X and three for Y (20 and 30 for missing
// characters), and g_Lane_Num takes "Lane_num" (default "5"). A group that is not a
// number ends the loading: the marks before it stay, "Lane_num" is not read. Trapped.
void Load_Lanes();

// Reads the live set-up options; each is True only for the exact text "True".
// b_Loading_Options is True while it runs and False after, a failure included. Trapped.
void Load_options();

// Draws the marks at positions 1 to g_Lane_Count into the overlay, lines to the left
// when flipped. Nothing when b_Draw_Lanes is False, col_Lanes is empty or the overlay has
// no picture. A g_Lane_Count beyond the marks draws those there are, then fails. Trapped.
void Draw_lanes(bool flipped);

// g_Selected_Lane := the lane number of the first mark (lowest position, drawn or not)
// whose square holds (x, y), and g_Selected_Lane_Index := its position; without a hit
// g_Selected_Lane is -1 and the index keeps its value. Trapped.
void Check_within_lanes(float x, float y);

// The time of every mark := 0. Traps nothing.
void Clear_Lane_Times();

}  // namespace Module_canoe
