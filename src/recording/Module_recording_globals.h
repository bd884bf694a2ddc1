#pragma once
// Program-wide values of the recording subsystem. Reset_Globals puts them back (tests).
#include <array>
#include <cstdint>

namespace Module_recording {

// What each recording-object slot (0 to 4) has open.
inline constexpr int32_t Open_Nothing = 0;
inline constexpr int32_t Open_AVI = 1;
inline constexpr int32_t Open_Single_File = 2;
inline std::array<int32_t, 5> g_Open_File_Kind{};
// Every opening reads the recording through once to warm the file cache. Nothing sets it.
inline bool g_Preread = false;

void Reset_Globals();

}  // namespace Module_recording
