#pragma once
// The video source listing: walks the capture component's video and audio sources, traces
// every property of each, keeps a text listing of the video sources for the about window
// and notes which video sources are DV sources (Module_capture::g_DV_Sources).
#include <cstdint>

namespace Module_Num_Video_Devices {

// The number of DV sources found (0 when none, or when the component fails: the failure
// is reported as "Num_video_devices of Module Module_Num_Video_Devices" with the extra
// text "VornCap5 not properly installed!"). A source is a DV source when its description
// or friendly name holds the capitals "DV". Overwrites g_DV_Sources, and the listing text
// (Module_canoe::g_Video_Sources_Text) once the video sources are walked.
int16_t Num_video_devices();

}  // namespace Module_Num_Video_Devices
