/*
 * Checks the error window from a trapped failure to what the user can do with the report. A
 * procedure fails inside an error trap, the installed reporter loads or reuses the window, and the
 * report is shown and appended to the log. Tests then type comments, press the buttons and compare
 * the window, log file, mail link or printed page with texts built by helpers. Clock, prompts,
 * program end, mail opener and printer are replaced, so the expected texts can be exact. The
 * reporter must be installed before a failure is raised, and prompt answers must be queued before
 * the message that needs them.
 */
#include "core/Vek_error_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <thread>

#include "core/End_Program.h"
#include "core/Error_Log.h"
#include "core/Error_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_IsLoaded.h"
#include "core/Vek_error_report.h"
#include "core/Window_Registry.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/shell_open.h"
#include "platform/vb_error.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;

// Part of the report itself. The log record has its own version line without the word "Program",
// so the two are spelled out separately.
const std::string build_line =
    "Kestrova, Full version Program version 3.0.25 rm10 Compile date: 2013-06-09 14:39\r\n";

// Builds the text expected in Report_Text(). Every line ends in CR LF, the last one too, and the
// caption stays empty in these tests.
std::string report_of(const std::string& where, int line, int number, const std::string& what) {
    return "Location of error: " + where + " line: " + std::to_string(line) + "\r\n" +
           "error description: " + std::to_string(number) + ", " + what + "\r\n" + build_line +
           "Extra information: program name: Kestrova, Full version Caption = \r\n";
}

// Wraps a report as it stands in the log. The report already ends in CR LF, so the one added here
// makes a blank line before the comments, and empty comments leave a second one. The default time
// is the fake clock's start in SetUp.
std::string record_of(const std::string& report, const std::string& comments_crlf,
                      const std::string& when = "2026-03-07 09:05:04") {
    // The word "version" comes twice in the line below because the program name already ends with
    // it.
    return "Saved  at: " + when +
           "\r\n\r\n"
           "Kestrova, Full version version 3.0.25 rm10 Compile date: 2013-06-09 14:39\r\n"
           " Computer: FINISH-PC\r\n\r\n" +
           report + "\r\n" + comments_crlf + "\r\n" + std::string(44, '*') + "\r\n";
}

// The log keeps CR LF, while the label on the window is expected with plain LF.
QString shown(const std::string& crlf_text) {
    return QString::fromStdString(crlf_text).replace("\r\n", "\n");
}

// A procedure of the program that traps its failure, as every one does.
void failing_procedure(const char* name, int line, int number) {
    // The three names become the location in the report: "Attach_Time of Form frm_kanot_2".
    Error_Trap trap(name, "Form", "frm_kanot_2");
    trap.run([&] {
        // The line is set twice to show that the last value before the failure is the one
        // reported. The trap takes the error, so the caller goes on normally.
        trap.line = 10;
        trap.line = line;
        platform::raise_error(number);
    });
}

class Vek_error_form_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        using namespace Module_vek_Globals;
        // Makes the log writer trap its own failures. A test further down sets this to false so
        // that such a failure reaches the report instead.
        b_Compiled = true;
        g_Program_Name = "Kestrova, Full version";
        g_Computer_Name = "FINISH-PC";
        g_Run_Mode = 10;
        platform::clock::use_fake(1000, {2026, 3, 7, 9, 5, 4, 0});
        Vek_error_form::Install_As_Error_Reporter();
        // Records the exit code so that a test can go on after the program was told to end.
        Set_End_Program_Hook([this](int code) { end_codes.push_back(code); });
    }

    // Looks the window up without loading it, so the result is null while no report has been shown
    // or after a close. Ask again after such steps instead of keeping the pointer.
    Vek_error_form* form() { return Window_Registry::Find<Vek_error_form>(); }
    std::string log() { return read_file(Error_Log_Path()); }

    std::vector<int> end_codes;
};

TEST_F(Vek_error_form_Test, TrappedFailureShowsReportOnTopAndLogsExactRecord) {
    // Not loaded yet, so the window seen below was created by the failure itself.
    EXPECT_FALSE(Non_dependant::Form_Loaded("Vek_error_form"));
    failing_procedure("Attach_Time", 120, platform::vb_err::Overflow);

    ASSERT_NE(form(), nullptr);
    const std::string report = report_of("Attach_Time of Form frm_kanot_2", 120, 6, "Overflow");
    EXPECT_TRUE(form()->isVisible());
    EXPECT_TRUE(form()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form()->windowTitle(), "Kestrova, Full version error");
    EXPECT_EQ(form()->Label1->text(), "Kestrova, Full version error report");
    EXPECT_EQ(form()->Report_Text(), report);
    EXPECT_EQ(form()->err_lbl->text(), shown(report));
    EXPECT_FALSE(form()->ProgressBar1->isVisible());
    EXPECT_EQ(Error_Log_Path(), data_home() / "Kestrova" / "errlog.txt");
    EXPECT_EQ(log(), record_of(report, ""));
    EXPECT_TRUE(end_codes.empty());
}

TEST_F(Vek_error_form_Test, SecondReportReplacesTheFirstAndRepeatsTypedComments) {
    failing_procedure("Attach_Time", 120, platform::vb_err::Overflow);
    QTest::keyClicks(form()->Text_error_comments, "Lane 3 clicked");
    // Return puts a line break into the comments. The window gives it back as \n, and the log
    // record must hold it as \r\n.
    QTest::keyClick(form()->Text_error_comments, Qt::Key_Return);
    QTest::keyClicks(form()->Text_error_comments, "then the slider");
    // Moves the fake date as well as the counter: 09:05:04 plus 61 seconds gives 09:06:05 in the
    // second record.
    platform::clock::advance(61000);
    failing_procedure("Slider_PLAY_Change", 40, platform::vb_err::Subscript_out_of_range);

    const std::string first = report_of("Attach_Time of Form frm_kanot_2", 120, 6, "Overflow");
    const std::string second =
        report_of("Slider_PLAY_Change of Form frm_kanot_2", 40, 9, "Subscript out of range");
    EXPECT_EQ(form()->err_lbl->text(), shown(second));
    EXPECT_EQ(form()->Text_error_comments->toPlainText(), "Lane 3 clicked\nthen the slider");
    // The first record stays without comments, since it was written before anything was typed. The
    // second report takes over what still stands in the comment box.
    EXPECT_EQ(log(), record_of(first, "") + record_of(second, "Lane 3 clicked\r\nthen the slider",
                                                      "2026-03-07 09:06:05"));
}

TEST_F(Vek_error_form_Test, ReportMadeWhilePendingEventsRunIsShownAndLoggedFirst) {
    // A timer that fails fires while the first report lets pending events run.
    QTimer::singleShot(0, [] { failing_procedure("Timer1_Timer", 30, 11); });
    failing_procedure("Attach_Time", 120, 6);

    const std::string inner =
        report_of("Timer1_Timer of Form frm_kanot_2", 30, 11, "Division by zero");
    const std::string outer = report_of("Attach_Time of Form frm_kanot_2", 120, 6, "Overflow");
    // The outer report is completed after the inner one, so its text is what the window holds at
    // the end, and its record comes second in the log.
    EXPECT_EQ(form()->Report_Text(), outer);
    EXPECT_EQ(log(), record_of(inner, "") + record_of(outer, ""));
}

TEST_F(Vek_error_form_Test, ContinueHidesAndKeepsReportAndComments) {
    failing_procedure("Attach_Time", 120, 6);
    form()->Text_error_comments->setPlainText("kept");
    QTest::mouseClick(form()->Cmd_continue, Qt::LeftButton);

    ASSERT_NE(form(), nullptr);
    EXPECT_FALSE(form()->isVisible());
    // The name is given in capitals here to show that the lookup ignores case.
    EXPECT_TRUE(Non_dependant::IsLoaded("VEK_ERROR_FORM"));
    EXPECT_EQ(form()->Report_Text(),
              report_of("Attach_Time of Form frm_kanot_2", 120, 6, "Overflow"));
    EXPECT_EQ(form()->Text_error_comments->toPlainText(), "kept");

    failing_procedure("Attach_Time", 130, 6);
    EXPECT_TRUE(form()->isVisible());
    EXPECT_TRUE(end_codes.empty());
}

TEST_F(Vek_error_form_Test, ExitProgramEndsAtOnceWithoutQuestion) {
    failing_procedure("Attach_Time", 120, 6);
    const std::string before = log();
    // The exit button passes code 0 to the hook, asks nothing and adds no further record to the
    // log.
    QTest::mouseClick(form()->Cmd_exit, Qt::LeftButton);
    EXPECT_EQ(end_codes, std::vector<int>{0});
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_EQ(log(), before);
}

TEST_F(Vek_error_form_Test, ClosedWindowLoadsAfreshWithEmptyComments) {
    failing_procedure("Attach_Time", 120, 6);
    form()->Text_error_comments->setPlainText("typed before the close");
    EXPECT_TRUE(form()->close());
    EXPECT_FALSE(Non_dependant::Form_Loaded("Vek_error_form"));
    // The closed window counts as unloaded at once, but deleting the object is left to the event
    // loop, which a test does not return to. The pending deletion is carried out here, so the next
    // failure meets no remains of the old window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    failing_procedure("Attach_Time", 140, 6);
    ASSERT_NE(form(), nullptr);
    EXPECT_TRUE(form()->isVisible());
    EXPECT_EQ(form()->Text_error_comments->toPlainText(), "");
    const std::string second = report_of("Attach_Time of Form frm_kanot_2", 140, 6, "Overflow");
    // The first failure's record still stands before this one, so just the end of the log is
    // compared.
    EXPECT_TRUE(log().ends_with(record_of(second, "")));
}

TEST_F(Vek_error_form_Test, SaveInLogFileAppendsTheReportAgainWithComments) {
    failing_procedure("Attach_Time", 120, 6);
    form()->Text_error_comments->setPlainText("after a look");
    // Saving writes a whole new record and leaves the automatic one alone. Both carry the same
    // time because the fake clock has not moved.
    QTest::mouseClick(form()->Cmd_save_log, Qt::LeftButton);
    const std::string report = report_of("Attach_Time of Form frm_kanot_2", 120, 6, "Overflow");
    EXPECT_EQ(log(), record_of(report, "") + record_of(report, "after a look"));
}

TEST_F(Vek_error_form_Test, UnwritableLogSaysSoEachTimeAndTheReportIsStillShown) {
    fs::create_directories(Error_Log_Path());  // a folder where the log should be
    // One answer is queued for each message box. Two failures try the log twice, so two are
    // needed.
    prompts->answer_message(platform::prompts::Answer::OK);
    prompts->answer_message(platform::prompts::Answer::OK);
    failing_procedure("Attach_Time", 120, 6);
    failing_procedure("Attach_Time", 130, 6);

    const auto messages = prompts->messages_shown();
    ASSERT_EQ(messages.size(), 2u);
    for (const auto& m : messages) {
        // The pattern pins the start of the message and the error number at its end; the text
        // between them is left open.
        EXPECT_TRUE(std::regex_match(m, std::regex("Log errorPath/File access error.* 75"))) << m;
    }
    EXPECT_TRUE(form()->isVisible());
    EXPECT_EQ(form()->Report_Text(),
              report_of("Attach_Time of Form frm_kanot_2", 130, 6, "Overflow"));
}

TEST_F(Vek_error_form_Test, OwnFailureOfTheReportIsShownAndGoesNoFurther) {
    // In a development run the log writer does not trap; its failure is the report's own.
    Module_vek_Globals::b_Compiled = false;
    fs::create_directories(Error_Log_Path());
    prompts->answer_message(platform::prompts::Answer::OK);
    // The fields are description, error number, line and location, then an empty text. Nothing may
    // be thrown to the caller, since a failure while reporting a failure has nobody left to handle
    // it.
    EXPECT_NO_THROW(Report_Error({"Overflow", 6, 20, "Do_Sleep of Module Non_dependant", ""}));
    const auto messages = prompts->messages_shown();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(std::regex_match(messages[0],
                                 std::regex("Error in Error_formPath/File access error.*75 60")))
        << messages[0];
    EXPECT_TRUE(form()->isVisible());
}

TEST_F(Vek_error_form_Test, ReportFromAnotherThreadIsShownOnTheWindowThread) {
    std::thread worker([] {
        Report_Error({"Overflow", 6, 70, "OnDVEvent of Class Module cls_Capture", ""});
    });
    worker.join();
    // After the join the report has been handed over, but the window thread has not run its events
    // yet, so no window exists. Widgets may be used on that thread alone, and processEvents below
    // is what creates the window.
    EXPECT_EQ(form(), nullptr);
    QCoreApplication::processEvents();
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->Report_Text(),
              report_of("OnDVEvent of Class Module cls_Capture", 70, 6, "Overflow"));
}

TEST_F(Vek_error_form_Test, InitializeSetsCaptionsFromTheProgramName) {
    // Unlike form() above, this loads the window if needed, and leaves it hidden.
    Vek_error_form& hidden = Window_Registry::Form<Vek_error_form>();
    EXPECT_FALSE(hidden.isVisible());
    Module_vek_Globals::g_Program_Name = "Renamed";
    // The captions are built from the program name when this runs, so after a change of name it
    // has to be called again.
    hidden.Vek_Error_Initialize();
    EXPECT_EQ(hidden.windowTitle(), "Renamed error");
    EXPECT_EQ(hidden.Label1->text(), "Renamed error report");
}

TEST_F(Vek_error_form_Test, SendMailOpensALinkThatDecodesToTheExactReport) {
    std::vector<std::string> opened;
    platform::shell_open::set_opener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    failing_procedure("Attach_Time", 120, 6);
    // The comment holds characters with a meaning of their own in a link: &, ?, =, # and %, along
    // with a line break. Unless they are encoded, the body would be cut short or split into
    // further fields.
    form()->Text_error_comments->setPlainText("Heat 4 & lane 2?\nBody=none #x 100%");
    QTest::mouseClick(form()->Cmd_mailto, Qt::LeftButton);

    ASSERT_EQ(opened.size(), 1u);
    // Strict mode gives an invalid address for a badly encoded link instead of quietly repairing
    // it.
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(opened[0]), QUrl::StrictMode);
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "support@example.org");
    const QUrlQuery query(url);
    // Exactly Subject and Body. An unencoded & in the comment would add a third item.
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(query.queryItemValue("Subject", QUrl::FullyDecoded), " Kestrova, Full version error");
    const std::string report = report_of("Attach_Time of Form frm_kanot_2", 120, 6, "Overflow");
    // The expected body uses the fake time, and the typed \n has become \r\n.
    const std::string body = "Gen.at: 2026-03-07 09:05:04\r\n " + build_line +
                             " Computer: FINISH-PC\r\n  " + report +
                             "  Heat 4 & lane 2?\r\nBody=none #x 100%";
    EXPECT_EQ(query.queryItemValue("Body", QUrl::FullyDecoded), QString::fromStdString(body));
}

TEST_F(Vek_error_form_Test, SendMailThatCannotStartEndsQuietly) {
    // The opener throws instead of returning false. The exception has to end inside the button's
    // handler, as Qt does not support exceptions passing through its event delivery.
    platform::shell_open::set_opener(
        [](const std::string&) -> bool { throw std::runtime_error("x"); });
    failing_procedure("Attach_Time", 120, 6);
    EXPECT_NO_THROW(QTest::mouseClick(form()->Cmd_mailto, Qt::LeftButton));
    EXPECT_TRUE(prompts->shown().empty());
}

std::string pdf_text(const fs::path& pdf) {
    const std::string command = "pdftotext -enc UTF-8 '" + pdf.string() + "' -";
    // The dash in the command sends the text to standard output, which is read here. If the pipe
    // cannot be opened, the pointer is null, pclose is not called and the result is empty.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), &pclose);
    std::string text;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
    return text;
}

// Runs of white space become one blank, so line breaks of the page do not matter.
std::string words(const std::string& text) {
    // A long report line may be wrapped on the page. With each break turned into one blank, the
    // expected phrases can be found whole.
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

TEST_F(Vek_error_form_Test, PrintedReportHoldsTheReportAndComments) {
    const fs::path pdf = home() / "report.pdf";
    // Sends the print job to a file, which can be read back as text.
    platform::printer::use_pdf_file(pdf);
    failing_procedure("Attach_Time", 120, 6);
    form()->Text_error_comments->setPlainText("Printed comment line");
    QTest::mouseClick(form()->Cmd_print_error, Qt::LeftButton);

    ASSERT_TRUE(fs::exists(pdf));
    const std::string text = words(pdf_text(pdf));
    const std::string report = report_of("Attach_Time of Form frm_kanot_2", 120, 6, "Overflow");
    for (const char* expected :
         {"Kestrova, Full version error report", "Printed at: 2026-03-07 09:05:04",
          "Location of error: Attach_Time of Form frm_kanot_2 line: 120",
          "error description: 6, Overflow",
          "Kestrova, Full version Program version 3.0.25 rm10 Compile date: 2013-06-09 14:39",
          "Extra information: program name: Kestrova, Full version Caption =",
          "Printed comment line", "What to do with this error report?",
          "2 E-mail to: support@example.org"}) {
        // Looks for each phrase anywhere on the page, so their order is not checked.
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin: " << text;
    }
    EXPECT_FALSE(form()->ProgressBar1->isVisible());
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Vek_error_form_Test, NoPrinterSaysSoAndPrintsNothing) {
    // With no printer the button must end in one message, which needs the single answer queued
    // below.
    platform::printer::use_none();
    prompts->answer_message(platform::prompts::Answer::OK);
    failing_procedure("Attach_Time", 120, 6);
    QTest::mouseClick(form()->Cmd_print_error, Qt::LeftButton);
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"No printer availible"});
}

TEST_F(Vek_error_form_Test, PrinterThatFailsSaysPrinterError) {
    // The folder does not exist, so the file cannot be created and printing fails after a printer
    // was found. That gives a different message from having no printer, and the progress bar must
    // be hidden again on this path too.
    platform::printer::use_pdf_file(home() / "no such folder" / "report.pdf");
    prompts->answer_message(platform::prompts::Answer::OK);
    failing_procedure("Attach_Time", 120, 6);
    QTest::mouseClick(form()->Cmd_print_error, Qt::LeftButton);
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"Printer error"});
    EXPECT_FALSE(form()->ProgressBar1->isVisible());
}

}  // namespace
