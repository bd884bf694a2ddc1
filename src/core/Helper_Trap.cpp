#include "core/Helper_Trap.h"

#include "core/Error_Trap.h"
#include "platform/prompts.h"

namespace Helper_Trap {

Failure failure_of(std::exception_ptr failure) {
    // The error report's own translation of a failure into number and description.
    const Error_Report_Call call = Error_Trap(std::string()).to_report(failure);
    return {call.errnum, call.errdesc};
}

void show_message(const std::string& text) {
    try {
        platform::prompts::message_box(text);
    } catch (...) {
        // The message is the report; a failing message box must not take the caller down.
    }
}

}  // namespace Helper_Trap
