/*
 * Shows a failure report in a window, logs it on arrival, and lets the operator comment on it,
 * print it, save it, mail it, continue or end the program. Reports enter through
 * Vek_error_handler, which moves to the application's thread, shows the registered window, stores
 * the text in it and then appends it to the log. The buttons work later on that stored text,
 * joined with the comments as they stand at the click. Failures while saving, printing or mailing
 * are caught inside their click handlers.
 */
#include "core/Vek_error_form.h"

#include <QApplication>
#include <QFont>
#include <QMetaObject>
#include <QThread>
#include <exception>
#include <iostream>

#include "core/End_Program.h"
#include "core/Error_Log.h"
#include "core/Error_Trap.h"
#include "core/Form_Metrics.h"
#include "core/Helper_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/Support_Contacts.h"
#include "core/Vek_error_printout.h"
#include "core/Vek_error_report.h"
#include "core/Window_Registry.h"
#include "core/mTrace.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/shell_open.h"

namespace {

// The report of a failure in one of this window's own procedures.
Error_Report_Call failure_of(std::exception_ptr failure, const char* procedure) {
    return Error_Trap(procedure, "Form", "Vek_error_form").to_report(failure);
}

// Only the label's copy has its line ends changed; report_text_ keeps them as they came for the
// log, the printout and the mail.
QString label_text(std::string_view report_text) {
    QString text =
        QString::fromUtf8(report_text.data(), static_cast<qsizetype>(report_text.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Without a window system (a tool that never made the application object) the report
// still reaches the log and standard error.
void report_without_window(const Error_Report_Call& call) {
    const auto facts = Current_Report_Facts();
    const std::string report = Vek_error_report::Report_Text(call, facts);
    // Written before the log is tried, so the report is out even when the log cannot be written.
    std::cerr << report;
    try {
        Append_To_Error_Log(Vek_error_report::Log_Record(report, "", facts));
    } catch (const std::exception& e) {
        std::cerr << "Log error" << e.what() << "\n";
    }
}

}  // namespace

// Each child has a Qt parent that deletes it. Text_error_comments belongs to the frame, so its
// coordinates count from the frame's corner, not the window's.
Vek_error_form::Vek_error_form()
    : Label1(new QLabel("Error report", this)),
      err_lbl(new QLabel(this)),
      ProgressBar1(new QProgressBar(this)),
      Frame_Comments(new QGroupBox("Enter comments here", this)),
      Text_error_comments(new QPlainTextEdit(Frame_Comments)),
      Cmd_print_error(new QPushButton("Print report", this)),
      Cmd_save_log(new QPushButton("Save in log file", this)),
      Cmd_mailto(new QPushButton("Send mail", this)),
      Cmd_continue(new QPushButton("Continue", this)),
      Cmd_exit(new QPushButton("Exit program", this)) {
    setWindowFlag(Qt::Window);
    setWindowTitle("Vek error");
    // Twips to pixels at 15 to one: 571 by 386.
    resize(8565 / 15, 5790 / 15);

    Label1->setFont(sans_serif(13.5));
    Label1->setGeometry(twips(120, 240, 3255, 495));

    err_lbl->setGeometry(twips(0, 840, 7815, 2415));
    err_lbl->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Without this QLabel guesses the format, and an error description that looks like markup
    // would be rendered as rich text.
    err_lbl->setTextFormat(Qt::PlainText);
    err_lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    err_lbl->setWordWrap(true);
    err_lbl->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Lies across the report label, hence hidden except while Run_Print_Animation runs.
    ProgressBar1->setGeometry(twips(1200, 1440, 4695, 615));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    Frame_Comments->setFont(sans_serif(9.75, true));
    Frame_Comments->setGeometry(twips(120, 3360, 7695, 1095));
    Text_error_comments->setFont(sans_serif(9.75, true));
    Text_error_comments->setGeometry(twips(120, 240, 7455, 735));
    Text_error_comments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Cmd_print_error->setGeometry(twips(120, 4680, 975, 375));
    Cmd_save_log->setGeometry(twips(1200, 4680, 1215, 375));
    Cmd_mailto->setGeometry(twips(2520, 4680, 1095, 375));
    Cmd_continue->setGeometry(twips(3720, 4680, 975, 375));
    Cmd_exit->setGeometry(twips(6480, 4680, 1215, 375));

    connect(Cmd_print_error, &QPushButton::clicked, this, &Vek_error_form::Cmd_print_error_Click);
    connect(Cmd_save_log, &QPushButton::clicked, this, &Vek_error_form::Cmd_save_log_Click);
    connect(Cmd_mailto, &QPushButton::clicked, this, &Vek_error_form::Cmd_mailto_Click);
    connect(Cmd_continue, &QPushButton::clicked, this, &Vek_error_form::Cmd_continue_Click);
    connect(Cmd_exit, &QPushButton::clicked, this, &Vek_error_form::Cmd_exit_Click);
}

void Vek_error_form::Form_Load() {
    Vek_Error_Initialize();
    MakeTopMost(this);
}

void Vek_error_form::Vek_Error_Initialize() {
    const QString name = QString::fromStdString(Module_vek_Globals::g_Program_Name);
    setWindowTitle(name + " error");
    Label1->setText(name + " error report");
}

void Vek_error_form::MakeTopMost(QWidget* window) {
    if (!window) return;
    // Read before the flag changes, because afterwards the window is hidden and the answer would
    // be false. A window that was hidden stays hidden.
    const bool visible = window->isVisible();
    // Changing the flag takes a shown window down; it comes back where it was.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (visible) {
        window->show();
        window->raise();
    }
}

// The reporter holds no window: Vek_error_handler looks one up for each report, so this can be
// installed before a window exists.
void Vek_error_form::Install_As_Error_Reporter() {
    Set_Error_Reporter([](const Error_Report_Call& call) { Vek_error_handler(call); });
}

void Vek_error_form::Vek_error_handler(const std::string& errdesc, int32_t errnum, int32_t errline,
                                       const std::string& errproc, const std::string& err_extra) {
    Vek_error_handler(Error_Report_Call{errdesc, errnum, errline, errproc, err_extra});
}

void Vek_error_form::Vek_error_handler(const Error_Report_Call& call) {
    // Progress mark, raised before each step, so that the message in the catch block tells how far
    // the report came: a failure that escapes Append_Error_Log is shown with 60.
    int32_t line = 0;
    try {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app) {
            report_without_window(call);
            return;
        }
        // Widgets may be touched only on the application's thread. The lambda copies the call,
        // since the caller's reference may be gone when the queued call runs, and the reporting
        // thread goes on without waiting.
        if (QThread::currentThread() != app->thread()) {
            QMetaObject::invokeMethod(
                app, [call] { Vek_error_handler(call); }, Qt::QueuedConnection);
            return;
        }
        line = 10;
        mTrace::Trace_String("*Vek_error_handler1");
        line = 20;
        Vek_error_form& shown = Window_Registry::Show<Vek_error_form>();
        shown.raise();
        shown.activateWindow();
        line = 30;
        // Let the window draw; other handlers may run here, and report, too.
        QCoreApplication::processEvents();
        line = 40;
        mTrace::Trace_String("*Vek_error_handler2");
        line = 50;
        // Taken again: a handler that ran above may have closed the window.
        Vek_error_form& form = Window_Registry::Show<Vek_error_form>();
        // Filled in only after the events have run: a report that came in meanwhile has been
        // through its own handler call, and this one then takes its place in the label.
        form.Show_Report(Vek_error_report::Report_Text(call, Current_Report_Facts()));
        line = 60;
        // Must follow Show_Report, because the log record is made from report_text_.
        form.Append_Error_Log();
        line = 70;
        mTrace::Trace_String("*Vek_error_handler5");
    } catch (...) {
        // Report_Error could lead straight back into this handler, so a failure of the reporting
        // itself ends in a plain message.
        const auto own = Helper_Trap::failure_of(std::current_exception());
        Helper_Trap::show_message("Error in Error_form" + own.description +
                                  std::to_string(own.number) + " " + std::to_string(line));
    }
}

void Vek_error_form::Show_Report(std::string report_text) {
    report_text_ = std::move(report_text);
    err_lbl->setText(label_text(report_text_));
}

std::string Vek_error_form::Comments() const {
    return Vek_error_report::Comments_Text(Text_error_comments->toPlainText().toStdString());
}

// Each call appends another record: the handler logs the report on arrival, and the save button
// logs it again with the comments typed by then.
void Vek_error_form::Append_Error_Log() {
    const auto append = [this] {
        Append_To_Error_Log(
            Vek_error_report::Log_Record(report_text_, Comments(), Current_Report_Facts()));
    };
    // Outside a compiled run the failure passes through to the caller, either Cmd_save_log_Click
    // or the catch block of Vek_error_handler.
    Helper_Trap::run(Helper_Trap::When::Compiled_only, append, [](const Helper_Trap::Failure& f) {
        return "Log error" + f.description + " " + std::to_string(f.number);
    });
}

void Vek_error_form::Cmd_save_log_Click() {
    try {
        Append_Error_Log();
    } catch (...) {
        // A development run: the failure is not trapped here, but it must not leave the
        // event handler either, so it goes to the report like any other.
        Report_Error(failure_of(std::current_exception(), "Cmd_save_log_Click"));
    }
}

void Vek_error_form::Cmd_print_error_Click() {
    try {
        std::unique_ptr<QPrinter> printer;
        // The printer stays null when none is available, and a null default printer ends in the
        // same message.
        if (platform::printer::printer_available()) printer = platform::printer::default_printer();
        if (!printer) {
            Helper_Trap::show_message("No printer availible");
            return;
        }
        const auto lines = Vek_error_report::Printout(
            report_text_, Comments(), Current_Report_Facts(), Get_Support_Contacts());
        Print_Report_Lines(*printer, lines);
        // Starts once Print_Report_Lines has returned, so the bar does not measure the printing.
        Run_Print_Animation();
    } catch (...) {
        // Run_Print_Animation hides the bar only on its normal way out; after an exception it
        // would stay across the report.
        ProgressBar1->hide();
        if (Module_vek_Globals::b_Compiled) {
            Helper_Trap::show_message("Printer error");
        } else {
            Report_Error(failure_of(std::current_exception(), "Cmd_print_error_Click"));
        }
    }
}

// Holds the window's thread for about half a second: 100 steps of 5 ms.
void Vek_error_form::Run_Print_Animation() {
    ProgressBar1->setRange(1, 100);
    ProgressBar1->show();
    for (int value = 1; value <= 100; ++value) {
        ProgressBar1->setValue(value);
        platform::clock::sleep_ms(5);
    }
    ProgressBar1->hide();
}

void Vek_error_form::Cmd_mailto_Click() {
    try {
        // The whole mail text, comments included, travels inside the link.
        const std::string link = Vek_error_report::Mailto_Link(
            Get_Support_Contacts().email,
            Vek_error_report::Mail_Text(report_text_, Comments(), Current_Report_Facts()));
        platform::shell_open::open_url(link);
    } catch (...) {
        // The mail is a courtesy: when it cannot be started nothing more happens.
    }
}

void Vek_error_form::Cmd_continue_Click() {
    // The window object lives on with its report and the typed comments.
    hide();
}

void Vek_error_form::Cmd_exit_Click() {
    End_Program();
}
