#pragma once
// The trap of the capture object's procedures whose failure must also set the emergency
// stop (or do another step) before it is reported: the step runs in a development run as
// well, where the failure then goes on to the caller.
#include <exception>
#include <utility>

#include "core/Error_Trap.h"
#include "core/Module_vek_Globals.h"

namespace Capture_Trap {

enum class Armed { When_Compiled, Always };

// Runs the body; true when it completed. On a failure `failed` runs first; then the
// failure is reported at the trap's location when the trap is armed, else it propagates.
template <class Body, class Failed>
bool run(Error_Trap& trap, Armed armed, Body&& body, Failed&& failed) {
    try {
        std::forward<Body>(body)();
        return true;
    } catch (...) {
        failed();
        if (armed == Armed::When_Compiled && !Module_vek_Globals::b_Compiled) throw;
        trap.report(std::current_exception());
        return false;
    }
}

}  // namespace Capture_Trap
