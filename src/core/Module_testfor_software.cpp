/*
 * Tells whether the control-box library is usable by creating a kit object and taking any
 * exception as a no.
 */
#include "core/Module_testfor_software.h"

#include "platform/control_box.h"

namespace Module_testfor_software {

bool Test_Software_Installed(const std::string& Name) {
    if (Name != "Phidget") return false;
    try {
        return platform::control_box::create_interface_kit() != nullptr;
    } catch (...) {
        return false;
    }
}

}  // namespace Module_testfor_software
