#pragma once
// The refusal of a second running instance of the program.
namespace Module_canoe {

// When another instance of the program is already running, shows "A previous instance
// of this program is already running!" (OK only) and gives true; otherwise this
// instance holds the single-instance lock from now on and the result is false.
bool Previous_Instance_Refused();

}  // namespace Module_canoe
