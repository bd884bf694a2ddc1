#pragma once
// A real Phidget interface kit through the vendor's library libphidget22, loaded at run
// time when it is installed (the program has no build dependency on it). The kit's
// digital inputs 0 to 5 and its digital output 0 (the lamp) are opened as channels of any
// attached kit; its attach, detach and input changes reach the program's kits through the
// control box's shared box, as the simulated box's do, and the outputs the program sets
// go to the kit.
#include <optional>
#include <string>

namespace platform::control_box::phidget {

// Loads the library and opens the channels once; true when the library is there. Calls
// after the first give the first answer.
bool start();

// The library's version text, when it was loaded.
std::optional<std::string> library_version();

}  // namespace platform::control_box::phidget
