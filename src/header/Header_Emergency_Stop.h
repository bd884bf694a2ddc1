#pragma once
// The emergency stop that the dog-racing camera setters of the header document run when
// they cannot write (Pelu_goal_finish, Pelu_goal_split): by default the program's
// emergency stop (Module_canoe::Emergency_Stop); tests may install another.
#include <functional>

namespace header_emergency_stop {

// Installs the stop to run (an empty function restores the built-in one).
void Set_Handler(std::function<void()> handler);

// Runs the installed stop. Never throws.
void Run();

}  // namespace header_emergency_stop
