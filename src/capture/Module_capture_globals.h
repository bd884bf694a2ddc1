#pragma once
// Program-wide state of the live capture: the count of capture objects alive and the
// capture window's frame handler, which capture objects with event target 97 call.
#include <cstdint>
#include <functional>

namespace Module_capture {

// Capture objects alive; raised and lowered only by the capture object.
inline int16_t Cls_Capture_Counter = 0;

// The capture window's DV_event: called once for every stamped frame of a capture object
// whose event target is 97. Nothing is called while it is empty.
inline std::function<void()> Capture_Window_DV_event;

// Puts the capture window's handler back to none (tests). The counter follows the
// objects alive and is left as it is.
inline void Reset_Capture_Globals() {
    Capture_Window_DV_event = {};
}

}  // namespace Module_capture
