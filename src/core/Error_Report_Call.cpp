/*
 * Sends a report to the calling thread's own reporter if it has one, else to the shared one, with
 * standard error as the fallback. Thread scopes form a chain in which each puts back the pointer
 * it displaced, so they must end in the reverse order of their making.
 */
#include "core/Error_Report_Call.h"

#include <iostream>
#include <utility>

namespace {

void report_to_stderr(const Error_Report_Call& c) {
    std::cerr << "Location of error: " << c.errproc << " line: " << c.errline << "\n"
              << "error description: " << c.errnum << ", " << c.errdesc << "\n";
    if (!c.err_extra.empty()) std::cerr << "Extra information: " << c.err_extra << "\n";
}

Error_Reporter& reporter() {
    static Error_Reporter r = report_to_stderr;
    return r;
}

thread_local const Error_Reporter* thread_reporter = nullptr;

}  // namespace

// The thread keeps a pointer to this object's own reporter_, so the scope must stay in place while
// it is in force.
Thread_Error_Reporter_Scope::Thread_Error_Reporter_Scope(Error_Reporter reporter)
    : reporter_(std::move(reporter)), previous_(std::exchange(thread_reporter, &reporter_)) {}

Thread_Error_Reporter_Scope::~Thread_Error_Reporter_Scope() {
    thread_reporter = previous_;
}

void Set_Error_Reporter(Error_Reporter r) {
    reporter() = r ? std::move(r) : report_to_stderr;
}

void Report_Error(const Error_Report_Call& call) {
    try {
        (thread_reporter ? *thread_reporter : reporter())(call);
    } catch (...) {
        // A failing report must not take its caller down; fall back to standard error.
        try {
            // This attempt has a guard of its own, so an exception from it ends here too.
            report_to_stderr(call);
        } catch (...) {
        }
    }
}
