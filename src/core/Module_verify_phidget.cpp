/*
 * Checks at start-up that the control-box library can be loaded and has the expected version. The
 * kit object goes into the global obj_Verify_Phidget, its version text is compared with two
 * required parts, and any exception on the way is traced and becomes False.
 */
#include "core/Module_verify_phidget.h"

#include <string>

#include "core/Error_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/mTrace.h"
#include "platform/control_box.h"
#include "platform/prompts.h"

namespace Module_verify_phidget {
namespace {

constexpr const char* com_library_version = "Phidget COM Library 2.1.6";
constexpr const char* library_version = "Phidget21 - Version 2.1.6";

}  // namespace

bool Verify_Phidgets() {
    using namespace Module_vek_Globals;
    mTrace::Trace_String("Verify_Phidgets, begin");
    // Failures are caught here always and only traced: the caller ends the program.
    Error_Trap trap("Verify_Phidgets", "Module", "Module_verify_phidget");
    try {
        // The numbers put into trap.line mark the step about to run, so a failure in creating the
        // object (30) can be told from one in reading its version (40). Keep them in step with the
        // code when adding calls.
        trap.line = 30;
        // The object is stored before its version is checked, so it stays in the global even when
        // the version is refused.
        obj_Verify_Phidget = platform::control_box::create_interface_kit();
        trap.line = 40;
        const std::string version = obj_Verify_Phidget->library_version();
        trap.line = 50;
        // Both texts must occur somewhere in the version; one missing is enough to refuse it. When
        // b_Compiled is False, every version passes.
        if (b_Compiled && (version.find(com_library_version) == std::string::npos ||
                           version.find(library_version) == std::string::npos)) {
            platform::prompts::message_box("Wrong Phidget versions found!\r\n" + version);
            return false;
        }
        trap.line = 60;
        mTrace::Trace_String("Verify_Phidgets, Verify_Phidgets = True");
        return true;
    } catch (...) {
        const Error_Report_Call failure = trap.to_report(std::current_exception());
        mTrace::Trace_String("Phidgets error at line " + std::to_string(failure.errline) +
                             " Error number = " + std::to_string(failure.errnum) + " " +
                             failure.errdesc);
        mTrace::Trace_String("Verify_Phidgets, Verify_Phidgets = False");
        return false;
    }
}

}  // namespace Module_verify_phidget
