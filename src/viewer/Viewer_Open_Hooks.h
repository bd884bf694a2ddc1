#pragma once
// What opening and closing a recording, marathon mode and the hand-over to capture call
// of the result, marathon and capture parts, which live in folders above the viewer.
// Those parts connect themselves here; a hook that is not connected does nothing. Their
// windows themselves are loaded, shown and hidden by name through Viewer_Neighbours.
//
//   Viewer_Open_Hooks::Install({.Complete_Result_Array = [] { ... }, ...});
#include <cstdint>
#include <functional>
#include <type_traits>

namespace Viewer_Open_Hooks {

struct Hooks {
    // ---- The viewer's result procedures ----
    // Blanks the result window's rows, its heat label and its capture-time label.
    std::function<void()> Clear_Results;
    // Ranks heat 1 of the open recording into the result window, redraws the picture.
    std::function<void()> Complete_Result_Array;
    // The result window's event label: the recording's event name, or g_Event_Name.
    std::function<void()> Set_Captions;
    // Every lane's time, tick and goal field := 0, stored when a recording is open, and
    // the ranking rebuilt.
    std::function<void()> Clear_All_Results;

    // ---- The result window "Frm_results" ----
    std::function<void()> Frm_results_Clear_Results;
    // Blanks the heat label, the start correction and the start times.
    std::function<void()> Frm_results_Clear_Heat_Data;
    // The heat start, ms since local midnight, that the start-time labels show.
    std::function<void(int32_t)> Frm_results_orig_Start_Local_Time;
    std::function<void()> Frm_results_Display_Original_Start_Time;
    // Moves the viewer to the goal field of the place below that row (0: place 1).
    std::function<void(int16_t)> Frm_results_GoTo_Field;

    // ---- The marathon window "Form_Kestrova_marathon" ----
    // Creates the data folder when it is missing (and says so).
    std::function<void()> Check_Marathon_Folder;
    // Stops its elapsed-time display (its timer).
    std::function<void()> Stop_Marathon_Timer;

    // ---- The capture window "Form_capture_multi_file" ----
    // Starts the camera capture when a video device was found.
    std::function<void()> Start_Cam;
    // Shows the marathon window when the capture window's own Marathon item is checked.
    std::function<void()> Show_Capture_Marathon;
};

// Replaces the hooks; returns the ones installed before.
Hooks Install(Hooks hooks);

const Hooks& Current();

// Runs a hook when it is connected.
template <class... Args>
void Call(const std::function<void(Args...)>& hook, std::type_identity_t<Args>... args) {
    if (hook) hook(args...);
}

}  // namespace Viewer_Open_Hooks
