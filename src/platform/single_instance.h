#pragma once
// The previous-instance test: one lock file in the runtime folder, held by the running
// program for its whole run. The first call takes the lock; a lock left behind by a
// program that no longer runs (a crash) is broken and taken over.
#include <filesystem>

namespace platform::single_instance {

// The lock file: "kestrova.lock" in the runtime folder.
std::filesystem::path lock_path();

// True when another running instance of the program holds the lock. The first call
// that finds none takes the lock for this process; later calls give the same answer.
// A lock file that cannot be written at all counts as no other instance.
bool previous_instance_running();

// Gives the lock back and forgets the answer (tests).
void release();

}  // namespace platform::single_instance
