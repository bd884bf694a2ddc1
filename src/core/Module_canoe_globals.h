#pragma once
// Values of the canoe module that the core fills at start or clears at exit: the data
// folder and the marathon file names, the timing correction, the event name, the
// capture and MIDI objects, and the video-source list the capture side kept.
#include <cstdint>
#include <memory>
#include <string>

#include "core/Capture_Object.h"

class Cls_audio_play;

namespace Module_canoe {

inline std::string g_Data_Folder;
inline std::string g_Marathon_File;
inline std::string g_Marathon_Results_XML;
inline std::string g_Marathon_Results_CSV;
inline int32_t g_Timing_Correction = 0;
inline std::string g_Event_Name;
inline bool b_Capturing = false;
inline std::shared_ptr<Capture_Object> obj_Capture;
inline std::shared_ptr<Cls_audio_play> obj_Midi;
inline std::string g_Video_Sources_Text;  // the sources found when they were last listed
inline std::string g_Command_Line;  // the program's arguments as one text (Command_Line.h)

}  // namespace Module_canoe
