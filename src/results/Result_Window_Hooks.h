#pragma once
// What the result window calls of the viewer's parts that are built apart from it: the
// overlay redraw, the place number drawn on the picture, and the three print commands of
// its Form menu. They connect themselves here; a hook that is not connected does nothing.
//
//   Result_Window_Hooks::Install({.Draw_Graphics = [](bool r, bool s) { ... }, ...});
#include <functional>
#include <string>

namespace Result_Window_Hooks {

struct Hooks {
    // Frm_kanot_2.Draw_Graphics(Refresh, StartCam): redraws the overlay, refreshes the
    // picture.
    std::function<void(bool refresh, bool start_cam)> Draw_Graphics;
    // Frm_kanot_2.Print_Place_string: draws the place number on the viewer's picture.
    std::function<void(const std::string& place)> Print_Place_string;
    // Frm_kanot_2.Handle_Print_results, Handle_Print_Single, Handle_Print_Series.
    std::function<void()> Handle_Print_results;
    std::function<void()> Handle_Print_Single;
    std::function<void()> Handle_Print_Series;
};

// Replaces the hooks; returns the ones installed before.
Hooks Install(Hooks hooks);

const Hooks& Current();

}  // namespace Result_Window_Hooks
