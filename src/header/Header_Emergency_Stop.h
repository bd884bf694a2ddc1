#pragma once
// The emergency stop that the dog-racing camera setters of the header document run when
// they cannot write (Pelu_goal_finish, Pelu_goal_split). The program installs its full
// emergency stop here once that exists; until then the built-in one stops a running
// capture and sets the emergency flag for the rest of the run.
#include <functional>

namespace header_emergency_stop {

// Installs the stop to run (an empty function restores the built-in one).
void Set_Handler(std::function<void()> handler);

// Runs the installed stop. Never throws.
void Run();

}  // namespace header_emergency_stop
