#pragma once
// Program-wide run state: paths, names and version fixed at start, and the run flags.
// Everything starts empty, zero or False; Reset_Globals puts it back (tests).
#include <cstdint>
#include <memory>
#include <string>

namespace platform::control_box {
class Interface_Kit;
}

namespace Module_vek_Globals {

inline bool b_Compiled = false;        // running as built: failures are trapped and reported
inline bool b_Exiting = false;         // the orderly exit is under way
inline bool b_Emergency_Stop = false;  // an emergency stop happened; never cleared in a run
inline bool b_Taskbar_Hidden = false;  // Show_Taskbar turned a window full screen
inline std::string g_Ini_Path;         // full path of "Kestrova.ini"
inline std::string g_Program_Name;     // "Kestrova, Full version"; empty before initialisation
inline std::string Program_version;    // major.minor.revision
inline std::string g_Computer_Name;
inline std::string g_System_Directory;
inline std::string g_AppData_Folder;
inline std::string g_App_Title;
inline std::string g_DV_FourCC;        // DV codec code, set once by the codec check
inline int16_t g_Run_Mode = 0;         // 10 viewer opened a recording, 1 live set-up shown, 0 else
inline int32_t g_DV_Extra_Offset = 0;  // byte offset of the capture record in a DV frame
// The kit object of the start-up library check; kept for the whole run so the control-box
// library stays loaded. Nothing else uses it.
inline std::shared_ptr<platform::control_box::Interface_Kit> obj_Verify_Phidget;

// Puts every global of this module and of the canoe module's core values back to its
// start value.
void Reset_Globals();

}  // namespace Module_vek_Globals
