#pragma once
// What the viewer window's frame (its load, layout and window events) calls of the
// viewer's other parts: opening a recording, the lane marks and goal line with their
// overlay bitmap, and the event logo. Those parts are built apart from the frame and
// connect themselves here; a hook that is not connected does nothing.
//
//   Viewer_Part_Hooks::Install({.Load_Lanes_and_Goalline = [] { Module_canoe::Load_...(); }});
#include <cstdint>
#include <functional>
#include <string>

namespace Viewer_Part_Hooks {

struct Hooks {
    // Opening: the viewer's open procedure with the path of a recording.
    std::function<void(const std::string& path)> Handle_Open_File;
    // Lane marks: the lane number of the mark being dragged (g_Moving_Lane, -1 none).
    std::function<void(int16_t lane)> Set_Moving_Lane;
    // Goal line: the set-up goal line's ends (g_Goal_X1, g_Goal_Y1, g_Goal_X2, g_Goal_Y2).
    std::function<void(int32_t x1, int32_t y1, int32_t x2, int32_t y2)> Set_Goal_Line;
    // Lane marks and goal line from the settings file.
    std::function<void()> Load_Lanes_and_Goalline;
    // The overlay bitmap made anew at the picture's size (obj_Overlay_DIB).
    std::function<void(int16_t width, int16_t height)> Create_Overlay;
    // True while the display options are read from the settings (b_Loading_Options).
    std::function<void(bool loading)> Set_Loading_Options;
    // The event logo beside the picture, from the settings.
    std::function<void()> Load_logo;
};

// Replaces the hooks; returns the ones installed before.
Hooks Install(Hooks hooks);

const Hooks& Current();

}  // namespace Viewer_Part_Hooks
