#pragma once
// Program-wide state of the live capture: the count of capture objects alive, the capture
// window's frame handler, which capture objects with event target 97 call, the DV sources
// the source listing found, the control box's attached flag and the live picture's
// metadata switch.
#include <array>
#include <cstdint>
#include <functional>

namespace Module_capture {

// Capture objects alive; raised and lowered only by the capture object.
inline int16_t Cls_Capture_Counter = 0;

// The capture window's DV_event: called once for every stamped frame of a capture object
// whose event target is 97. Nothing is called while it is empty.
inline std::function<void()> Capture_Window_DV_event;

// The DV sources of the last source listing: their count and their source numbers in the
// order found (slots 1 to 5; slot 0 is not used, 0 in a slot not filled). The camera is
// always the source of slot 1.
inline int16_t g_DV_Source_Count = 0;
inline std::array<int16_t, 6> g_DV_Sources{};

// A control box is attached: set by its attach event and by an input change while the
// kit reports itself attached, cleared by its detach event. Outputs are written only
// while it is set.
inline bool p_Phidget_Attached = false;

// The live window's "Display DV metadata" item is checked.
inline bool b_Display_DV_Metadata = false;

// Puts the values above back to their start (tests). The counter follows the objects
// alive and is left as it is.
inline void Reset_Capture_Globals() {
    Capture_Window_DV_event = {};
    g_DV_Source_Count = 0;
    g_DV_Sources = {};
    p_Phidget_Attached = false;
    b_Display_DV_Metadata = false;
}

}  // namespace Module_capture
