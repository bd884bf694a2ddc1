#pragma once
// Program-wide values of the viewer window: the version stamp of printed footers, which
// its load prepares, and whether the viewer has been activated yet. Reset_Viewer_Globals
// puts them back (tests).
#include <string>

namespace Module_canoe {

// Version text of the print footer: "3.0.25.EXE cd: <compile date>" as built,
// "3.0.25 IDE" in a development run.
inline std::string g_Version_Stamp;
// True from the viewer's first activation on; the focus procedures wait for it.
inline bool b_Viewer_Activated = false;

// The version stamp for the run mode: the version numbers joined by ".", then ".EXE",
// " cd: " and the build's compile date when running as built, else " IDE".
std::string Version_Stamp_Text(bool compiled);

void Reset_Viewer_Globals();

}  // namespace Module_canoe
