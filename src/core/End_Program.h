#pragma once
// The one way the program ends at once: no question, no orderly exit, no window
// unloading, no positions stored. Tests replace the ending with a hook that records the
// call; only then does End_Program return, so every caller returns right after it.
#include <functional>

using End_Program_Hook = std::function<void(int exit_code)>;

// Ends the process with the exit code (standard output and error are flushed first).
void End_Program(int exit_code = 0);

// Replaces the ending (an empty function restores the real one); returns the previous.
End_Program_Hook Set_End_Program_Hook(End_Program_Hook hook);
