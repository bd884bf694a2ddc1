#pragma once
// The displays a rebuild of the ranking refreshes: the result window's correction display
// and result rows, the viewer's filling of those rows and lane-mark times, and the
// viewer's overlay and current field. The windows that own them are built apart from the
// result model and connect themselves here; a hook that is not connected does nothing.
//
//   Result_Display_Hooks::Install({.Fill_Results = [] { frm_kanot_2().Fill_Results(); }});
#include <functional>

namespace Result_Display_Hooks {

struct Hooks {
    // Frm_results.Display_Compensate_Mill: shows g_Start_Correction.
    std::function<void()> Display_Compensate_Mill;
    // Frm_results.Clear_Results: blanks the result rows.
    std::function<void()> Clear_Results;
    // Frm_kanot_2.Fill_Results: fills the rows and the lane marks' times from the ranking.
    std::function<void()> Fill_Results;
    // Frm_kanot_2.New_graphics: redraws the overlay.
    std::function<void()> New_graphics;
    // Frm_kanot_2.Slider_play_Scroll: shows the current field again.
    std::function<void()> Slider_play_Scroll;
};

// Replaces the hooks; returns the ones installed before.
Hooks Install(Hooks hooks);

const Hooks& Current();

// Runs a hook when it is connected.
inline void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace Result_Display_Hooks
