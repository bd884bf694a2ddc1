/*
 * Turns the single-instance check into a yes or no for the caller, telling the user first when it
 * refuses.
 */
#include "core/Previous_Instance.h"

#include "platform/prompts.h"
#include "platform/single_instance.h"

namespace Module_canoe {

bool Previous_Instance_Refused() {
    if (!platform::single_instance::previous_instance_running()) return false;
    platform::prompts::message_box("A previous instance of this program is already running!");
    return true;
}

}  // namespace Module_canoe
