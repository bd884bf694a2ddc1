/*
 * Builds the stamp from the program's version text and a suffix chosen by run mode, returning it
 * without storing it in g_Version_Stamp.
 */
#include "viewer/Module_canoe_viewer_globals.h"

#include "core/Program_Version.h"
#include "version.h"

namespace Module_canoe {

std::string Version_Stamp_Text(bool compiled) {
    std::string stamp = Program_Version_Text();
    if (compiled) {
        stamp += std::string(".EXE") + " cd: " + kestrova_version::compile_date;
    } else {
        stamp += " IDE";
    }
    return stamp;
}

void Reset_Viewer_Globals() {
    g_Version_Stamp.clear();
    b_Viewer_Activated = false;
}

}  // namespace Module_canoe
