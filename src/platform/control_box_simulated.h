#pragma once
// The simulated box library and the one box on it. Tests, the capture window's test
// panel and outside tools plug the box in and out and switch its inputs; every open kit
// hears about it through its signals. All calls run on the GUI thread.
//
// At start (and after reset) the library is installed with the standard version text,
// and no box is plugged in.
#include <cstdint>
#include <optional>
#include <string>

namespace platform::control_box::simulated {

// A version text that holds both versions the program requires.
inline constexpr const char* standard_version =
    "Phidget COM Library 2.1.6 (Kestrova simulated control box), Phidget21 - Version 2.1.6";
inline constexpr int32_t standard_serial = 60241;

// Back to the start state; open kits hear a detach when a box was plugged in.
void reset();

// The library: not installed means no kit can be created.
void set_library_installed(bool installed);
bool library_installed();
// The version text the library reports; nothing means asking for it fails.
void set_library_version(std::optional<std::string> version);

// The box: plugging it in attaches every open kit that takes it; unplugging detaches
// them and switches every input and output off.
void plug_in(int32_t serial = standard_serial);
void unplug();
bool plugged_in();

// Inputs of the box (0 .. input_count - 1); a change signals every attached kit.
// An index outside the range raises VbError Out_of_bounds.
void set_input(int32_t index, bool state);
bool input(int32_t index);

// Outputs as the kits last set them.
bool output(int32_t index);

}  // namespace platform::control_box::simulated
