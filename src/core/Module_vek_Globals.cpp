/*
 * Puts the program's shared state back to its start values by plain assignment, for this module
 * and for the canoe module. Nothing ties the list to the declarations, so a new global needs its
 * own line here or its value survives a reset.
 */
#include "core/Module_vek_Globals.h"

#include "core/Kestrova_Initialization.h"
#include "core/Module_canoe_globals.h"

namespace Module_vek_Globals {

void Reset_Globals() {
    b_Compiled = false;
    b_Exiting = false;
    b_Emergency_Stop = false;
    b_Taskbar_Hidden = false;
    g_Ini_Path.clear();
    g_Program_Name.clear();
    Program_version.clear();
    g_Computer_Name.clear();
    g_System_Directory.clear();
    g_AppData_Folder.clear();
    g_App_Title.clear();
    g_DV_FourCC.clear();
    g_Run_Mode = 0;
    g_DV_Extra_Offset = 0;
    // Gives up this module's share of the kit object, which is destroyed here if no other shared
    // pointer holds it.
    obj_Verify_Phidget.reset();

    Module_canoe::g_Data_Folder.clear();
    Module_canoe::g_Marathon_File.clear();
    Module_canoe::g_Marathon_Results_XML.clear();
    Module_canoe::g_Marathon_Results_CSV.clear();
    Module_canoe::g_Timing_Correction = 0;
    Module_canoe::g_Event_Name.clear();
    Module_canoe::b_Capturing = false;
    Module_canoe::obj_Capture.reset();
    Module_canoe::obj_Midi.reset();
    Module_canoe::Reset_Initialization();
    Module_canoe::g_Video_Sources_Text.clear();
    Module_canoe::g_Command_Line.clear();
    Module_canoe::g_Folders = {};
    Module_canoe::g_Last_Captured_File.clear();
}

}  // namespace Module_vek_Globals
