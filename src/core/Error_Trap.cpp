/*
 * Turns a caught exception into a report, with the location and line the trap holds, and passes it
 * to the reporter.
 */
#include "core/Error_Trap.h"

#include <new>

#include "platform/vb_error.h"

Error_Trap::Error_Trap(std::string_view procedure, std::string_view kind, std::string_view owner)
    : location_(std::string(procedure) + " of " + std::string(kind) + " " + std::string(owner)) {}

Error_Trap::Error_Trap(std::string location) : location_(std::move(location)) {}

Error_Report_Call Error_Trap::to_report(std::exception_ptr failure) const {
    using namespace platform;
    Error_Report_Call call;
    // The body sets `line` as it goes, so this is the last statement number it reached before
    // failing.
    call.errline = line;
    call.errproc = location_;
    call.err_extra = extra;
    try {
        // Rethrowing brings back the exception's type; `failure` must not be null, as rethrowing
        // null is undefined. The handlers run from particular to general: bad_alloc is a
        // std::exception, so placed after that handler it would lose its own number.
        std::rethrow_exception(failure);
    } catch (const VbError& e) {
        call.errnum = e.number();
        call.errdesc = e.description();
    } catch (const std::bad_alloc&) {
        call.errnum = vb_err::Out_of_memory;
        call.errdesc = vb_error_description(vb_err::Out_of_memory);
    } catch (const std::exception& e) {
        call.errnum = vb_err::Internal_error;
        call.errdesc = e.what();
    } catch (...) {
        call.errnum = vb_err::Internal_error;
        call.errdesc = vb_error_description(vb_err::Internal_error);
    }
    return call;
}

void Error_Trap::report(std::exception_ptr failure) const {
    Report_Error(to_report(failure));
}
