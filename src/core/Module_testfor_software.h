#pragma once
#include <string>

namespace Module_testfor_software {

// True only for the name "Phidget" (exactly) when a kit object of the control-box
// library can be created; the object is released at once. Reports nothing.
bool Test_Software_Installed(const std::string& Name);

}  // namespace Module_testfor_software
