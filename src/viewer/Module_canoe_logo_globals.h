#pragma once
// The event logo as the viewer last loaded it, for the result sheets' page header: the
// picture file's path and whether the viewer could show that picture.
// Reset_Logo_Globals puts both back (tests).
#include <string>

namespace Module_canoe {

// The "event_logo" setting as last read; "N/A" when the key is missing or empty.
inline std::string g_Event_Logo_File;
// True while the picture of g_Event_Logo_File is shown in the viewer's logo box; the
// result sheets print the logo only then, and the event name otherwise.
inline bool b_Logo_Present = false;

inline void Reset_Logo_Globals() {
    g_Event_Logo_File.clear();
    b_Logo_Present = false;
}

}  // namespace Module_canoe
