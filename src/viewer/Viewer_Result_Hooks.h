#pragma once
// What the viewer's picture and slider call of the result part, which lives in a folder
// above the viewer: attaching a finish time to a lane, the place of a lane, the goal
// field of a place, and the picture's mouse-down (selecting a lane mark, grabbing it,
// the result menu). The result part connects itself here through the program's
// installation; a hook that is not connected does nothing (lookups give 0).
#include <cstdint>
#include <functional>

namespace Viewer_Result_Hooks {

struct Hooks {
    // Attach_Time(lane, result, plus): the race time of the shown field (or a status
    // code as result) becomes the lane's time, ranked, stored and redrawn.
    std::function<void(int16_t lane, int32_t result, bool plus)> Attach_Time;
    // The place of the lane's ranked time, 0 when the lane has none.
    std::function<int16_t(int16_t lane)> Lane_To_Place;
    // The goal field of a place, 0 when the place has none.
    std::function<int32_t(int16_t place)> Go_to_Goal_field;
    // The mouse pressed on the viewer's picture (button, shift, x, y in box pixels).
    std::function<void(int button, int shift, float x, float y)> Picture_large_MouseDown;
    // An item of the lane pop-up menu "Result", by its place in the menu (0 "Set time" to
    // 5 "Clear this lane").
    std::function<void(int item)> Result_Menu_Item;
};

// Replaces the hooks; returns the ones installed before.
Hooks Install(Hooks hooks);

const Hooks& Current();

}  // namespace Viewer_Result_Hooks
