#pragma once
// Values of the canoe module that the core fills at start or clears at exit: the data
// folder and the marathon file names, the timing correction, the event name, the
// capture and MIDI objects, the video-source list the capture side kept, the folders of
// the file commands and the path of the recording captured last.
#include <cstdint>
#include <memory>
#include <string>

#include "core/Capture_Object.h"

class Cls_audio_play;

namespace Module_canoe {

// The folders of the file commands.
struct Folder_Settings {
    // The recordings: the capture window's capture folder, or the folder of the viewer's
    // "Open Newest File" list ("last_dir" of the settings).
    std::string Recording_Folder;
    // Destination of the viewer's file copy; nothing assigns it.
    std::string Copy_Folder;
};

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
inline std::string g_Command_Line;        // the program's arguments as one text (Command_Line.h)
inline Folder_Settings g_Folders;
// The recording the capture window made last; empty until it made one in this run.
inline std::string g_Last_Captured_File;

}  // namespace Module_canoe
