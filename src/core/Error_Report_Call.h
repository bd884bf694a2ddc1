#pragma once
// The one entry through which every trapped failure is reported. The error report
// window installs itself as the reporter; until it does, reports go to standard error.
#include <cstdint>
#include <functional>
#include <string>

struct Error_Report_Call {
    std::string errdesc;    // the failure's description
    int32_t errnum = 0;     // the failure's number
    int32_t errline = 0;    // statement number reached, 0 before the first
    std::string errproc;    // "Attach_Time of Form frm_kanot_2"
    std::string err_extra;  // as a rule empty
};

using Error_Reporter = std::function<void(const Error_Report_Call&)>;

// Installs the reporter (an empty function restores the standard-error reporter).
void Set_Error_Reporter(Error_Reporter reporter);

// Hands one report to the installed reporter. Never throws.
void Report_Error(const Error_Report_Call& call);
