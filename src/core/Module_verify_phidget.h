#pragma once
// The start-up check of the control-box library.
namespace Module_verify_phidget {

// Creates the library's kit object (kept in obj_Verify_Phidget) and, in a built
// program, requires a version text holding both "Phidget COM Library 2.1.6" and
// "Phidget21 - Version 2.1.6". False when the object cannot be made, its version cannot
// be read, or the version is wrong ("Wrong Phidget versions found!" then shows it).
bool Verify_Phidgets();

}  // namespace Module_verify_phidget
