#pragma once
// What the result window calls of the viewer's parts that are built apart from it: the
// overlay redraw. It connects itself here; a hook that is not connected does nothing.
//
//   Result_Window_Hooks::Install({.Draw_Graphics = [](bool r, bool s) { ... }, ...});
#include <functional>
#include <string>

namespace Result_Window_Hooks {

struct Hooks {
    // Frm_kanot_2.Draw_Graphics(Refresh, StartCam): redraws the overlay, refreshes the
    // picture.
    std::function<void(bool refresh, bool start_cam)> Draw_Graphics;
};

// Replaces the hooks; returns the ones installed before.
Hooks Install(Hooks hooks);

const Hooks& Current();

}  // namespace Result_Window_Hooks
