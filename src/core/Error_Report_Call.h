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

// While it lives, the reports made on the thread that made it go to `reporter` instead of
// the installed one: a worker thread hands its reports to the window thread. Other
// threads keep the installed reporter.
class Thread_Error_Reporter_Scope {
  public:
    explicit Thread_Error_Reporter_Scope(Error_Reporter reporter);
    ~Thread_Error_Reporter_Scope();
    Thread_Error_Reporter_Scope(const Thread_Error_Reporter_Scope&) = delete;
    Thread_Error_Reporter_Scope& operator=(const Thread_Error_Reporter_Scope&) = delete;

  private:
    Error_Reporter reporter_;
    const Error_Reporter* previous_;
};

// Hands one report to the installed reporter. Never throws.
void Report_Error(const Error_Report_Call& call);
