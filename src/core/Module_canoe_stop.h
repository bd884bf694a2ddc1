#pragma once
// Stopping the camera capture, alone or as the emergency stop of the whole program.
namespace Module_canoe {

// Traces " *Stop_all_captures", clears b_Capturing and asks the capture object to stop
// when there is one. A failing step is skipped; it never fails or reports.
void Stop_all_captures();

// Stops all captures, sets b_Emergency_Stop for the rest of the run (the capture object
// then stops the capture at every frame) and lets queued capture events drain
// (Flush_DV_events, about a second).
void Emergency_Stop();

}  // namespace Module_canoe
