#include "core/Module_canoe_stop.h"

#include <memory>

#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_waits.h"
#include "core/mTrace.h"

namespace Module_canoe {
namespace {

// Runs one step of Stop_all_captures; a failure only skips it.
template <class Step>
void skip_on_failure(Step&& step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

void Stop_all_captures() {
    skip_on_failure([] { mTrace::Trace(" *Stop_all_captures"); });
    b_Capturing = false;
    skip_on_failure([] {
        // Held for the call: stopping may run code that drops the global object.
        if (const std::shared_ptr<Capture_Object> capture = obj_Capture) capture->Stop_Capture();
    });
}

void Emergency_Stop() {
    Stop_all_captures();
    Module_vek_Globals::b_Emergency_Stop = true;
    Non_dependant::Flush_DV_events();
}

}  // namespace Module_canoe
