/*
 * Empties both result tables and the export paths and sets the two numbers to 0.
 */
#include "results/Module_canoe_result_globals.h"

namespace Module_canoe {

void Reset_Result_Globals() {
    Lane_all_Heats_Array.clear();
    Lane_Active_Heat_Array.clear();
    g_Start_Correction = 0;
    m_Timed_Places = 0;
    g_Export_Folder.clear();
    g_Export_File.clear();
}

}  // namespace Module_canoe
