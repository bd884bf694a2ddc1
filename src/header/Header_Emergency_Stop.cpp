#include "header/Header_Emergency_Stop.h"

#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"

namespace header_emergency_stop {
namespace {

void built_in_stop() {
    Module_canoe::b_Capturing = false;
    if (Module_canoe::obj_Capture) Module_canoe::obj_Capture->Stop_Capture();
    Module_vek_Globals::b_Emergency_Stop = true;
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
