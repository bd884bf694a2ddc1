/*
 * Returns each slot to Open_Nothing and clears g_Preread; it closes no file itself.
 */
#include "recording/Module_recording_globals.h"

namespace Module_recording {

void Reset_Globals() {
    g_Open_File_Kind.fill(Open_Nothing);
    g_Preread = false;
}

}  // namespace Module_recording
