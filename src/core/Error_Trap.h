#pragma once
// The trapping convention of the program's procedures. A procedure keeps the number of
// the statement it is executing in `line`; its body runs through `run`, which in a built
// program catches any failure, reports it with the procedure's location and returns
// false, and in a development run (b_Compiled False) lets the failure propagate.
//
//   Error_Trap trap("Attach_Time", "Form", "frm_kanot_2");
//   trap.run([&] { trap.line = 10; ...; trap.line = 20; ... });
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "core/Error_Report_Call.h"
#include "core/Module_vek_Globals.h"

class Error_Trap {
  public:
    // Location "<procedure> of <kind> <owner>", kind being "Form", "Module" or "Class Module".
    Error_Trap(std::string_view procedure, std::string_view kind, std::string_view owner);
    explicit Error_Trap(std::string location);

    int32_t line = 0;   // statement number reached
    std::string extra;  // extra text for the report, as a rule empty

    const std::string& location() const { return location_; }

    // Runs the body; true when it completed, false when a failure was reported.
    template <class F>
    bool run(F&& body) {
        if (!Module_vek_Globals::b_Compiled) {
            body();
            return true;
        }
        return run_always(std::forward<F>(body));
    }

    // Like run, but traps also in a development run.
    template <class F>
    bool run_always(F&& body) {
        try {
            body();
            return true;
        } catch (...) {
            report(std::current_exception());
            return false;
        }
    }

    // Reports the failure held in `failure` at the current line.
    void report(std::exception_ptr failure) const;

    // The report a failure turns into (number and description of the failure).
    Error_Report_Call to_report(std::exception_ptr failure) const;

  private:
    std::string location_;
};
