#include "header/Header_Emergency_Stop.h"

#include "core/Module_canoe_stop.h"
#include "core/Module_vek_Globals.h"

namespace header_emergency_stop {
namespace {

// The program's emergency stop: every capture stopped, the flag set for the rest of the
// run, the pending frame events drained.
void built_in_stop() {
    Module_canoe::Emergency_Stop();
}

std::function<void()>& handler() {
    static std::function<void()> h = built_in_stop;
    return h;
}

}  // namespace

void Set_Handler(std::function<void()> h) {
    handler() = h ? std::move(h) : built_in_stop;
}

void Run() {
    try {
        handler()();
    } catch (...) {
        // The stop must not fail its caller; the flag is the part every frame tests.
        Module_vek_Globals::b_Emergency_Stop = true;
    }
}

}  // namespace header_emergency_stop
