/*
 * Holds the failure path of the emptying template, which sets the stop flag before it shows the
 * message.
 */
#include "core/DV_Timecode_module_collections.h"

#include "core/Helper_Trap.h"
#include "core/Module_vek_Globals.h"

namespace DV_Timecode_module {

void Empty_Collection_Failed() {
    Module_vek_Globals::b_Emergency_Stop = true;
    Helper_Trap::show_message("Empty_Collection error 0");
}

}  // namespace DV_Timecode_module
