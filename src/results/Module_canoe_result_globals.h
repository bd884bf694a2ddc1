#pragma once
// The result model of the heat open in the viewer: the lane table as heat 1 of the
// recording's header holds it, its copy ranked into places, and the heat's start-time
// correction. Both tables exist for the whole run and start with every field 0.
// Reset_Result_Globals puts everything back to that start (tests).
#include <cstdint>
#include <string>

#include "results/Lane_Result.h"

namespace Module_canoe {

// Heat 1's lane records by lane number (the header keeps results of heat 1 only). After
// a load, record L holds lane L.
inline Lane_Table Lane_all_Heats_Array;

// The lane records copied in lane order (place L + 1 takes lane L) and then ranked, so
// that index = place.
inline Place_Table Lane_Active_Heat_Array;

// The start-time correction of the open heat in milliseconds, set by every rebuild from
// heat 1 of the header.
inline int32_t g_Start_Correction = 0;

// The number of ranked places that hold a real race time, recounted by every fill of the
// result rows (0 while no recording is open); attaching a time reads it.
inline int16_t m_Timed_Places = 0;

// The result export folder (settings "Canoe"/"export_folder") and the path of the result
// file written last, CSV or XML.
inline std::string g_Export_Folder;
inline std::string g_Export_File;

void Reset_Result_Globals();

}  // namespace Module_canoe
