#pragma once
// Program-wide values that the viewer's load prepares for the rest of the program: the
// version stamp of printed footers, the colour that the overlay leaves see-through, and
// whether the viewer has been activated yet. Reset_Viewer_Globals puts them back (tests).
#include <cstdint>
#include <string>

#include "core/gdi_values.h"

namespace Module_canoe {

// Version text of the print footer: "3.0.25.EXE cd: <compile date>" as built,
// "3.0.25 IDE" in a development run.
inline std::string g_Version_Stamp;
// The overlay's see-through colour, RGB(128,128,128) from the viewer's load on.
inline int32_t g_Transparent_Color = 0;
// True from the viewer's first activation on; the focus procedures wait for it.
inline bool b_Viewer_Activated = false;

inline constexpr int32_t Transparent_Color = gdi::RGB(128, 128, 128);

// The version stamp for the run mode: the version numbers joined by ".", then ".EXE",
// " cd: " and the build's compile date when running as built, else " IDE".
std::string Version_Stamp_Text(bool compiled);

void Reset_Viewer_Globals();

}  // namespace Module_canoe
