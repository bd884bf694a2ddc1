#pragma once
// The error report window. Every trapped failure of the program arrives at
// Vek_error_handler, which shows this window on top of all others without blocking,
// writes the four-line report into it and appends the report to "errlog.txt". The
// operator can add comments, print the report, save it to the log again, send it by
// e-mail, continue (the window hides, keeping report and comments) or end the program.
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Error_Report_Call.h"
#include "core/Registered_Window.h"

class Vek_error_form : public Registered_Window<QWidget> {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "Vek_error_form";

    Vek_error_form();

    // Shows the report of one failure and logs it. Never lets a failure of its own reach
    // the caller. Called on another thread, it passes the report to the window thread.
    static void Vek_error_handler(const std::string& errdesc, int32_t errnum, int32_t errline,
                                  const std::string& errproc, const std::string& err_extra);
    static void Vek_error_handler(const Error_Report_Call& call);

    // Makes Vek_error_handler the reporter of every trapped failure (program start, tests).
    static void Install_As_Error_Reporter();

    // Caption "<program name> error", heading "<program name> error report".
    void Vek_Error_Initialize();

    // Keeps the window above every window that is not topmost itself.
    static void MakeTopMost(QWidget* window);

    // Load: Vek_Error_Initialize, then MakeTopMost of itself.
    void Form_Load();

    // The report shown, lines ended by CR LF.
    const std::string& Report_Text() const { return report_text_; }

    QLabel* Label1;
    QLabel* err_lbl;
    QProgressBar* ProgressBar1;
    QGroupBox* Frame_Comments;
    QPlainTextEdit* Text_error_comments;
    QPushButton* Cmd_print_error;
    QPushButton* Cmd_save_log;
    QPushButton* Cmd_mailto;
    QPushButton* Cmd_continue;
    QPushButton* Cmd_exit;

  public slots:
    void Cmd_print_error_Click();
    void Cmd_save_log_Click();
    void Cmd_mailto_Click();
    void Cmd_continue_Click();
    void Cmd_exit_Click();

  private:
    // Appends one log record of the report and comments; failures show "Log error..."
    // in a built program and reach the caller otherwise.
    void Append_Error_Log();
    void Show_Report(std::string report_text);
    std::string Comments() const;
    void Run_Print_Animation();

    std::string report_text_;
};
