#pragma once
// Stands in for the capture object: counts stops, can fail, and can drop the global
// object from inside its stop.
#include <stdexcept>

#include "core/Capture_Object.h"
#include "core/Module_canoe_globals.h"

namespace test_support {

class Capture_Stand_In final : public Module_canoe::Capture_Object {
  public:
    void Stop_Capture() override {
        ++stops;
        if (drop_global) Module_canoe::obj_Capture.reset();
        if (fail) throw std::runtime_error("capture component gone");
    }
    int stops = 0;
    bool fail = false;
    bool drop_global = false;
};

}  // namespace test_support
