// The result window's export block: the CSV and course XML files of real recordings,
// checked with Python's csv reader and xmllint; the format and folder settings with the
// folder chooser; the refusals and messages.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Program_Installation.h"
#include "core/End_Program.h"
#include "core/Error_Report_Call.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_computer.h"
#include "core/Non_dependant_ini.h"
#include "core/Window_Registry.h"
#include "header/Cls_XML_header.h"
#include "platform/drive_type.h"
#include "platform/key_state.h"
#include "platform/single_instance.h"
#include "recording/obj_AVI.h"
#include "result_test_support.h"
#include "results/Class_Kestrova_result_XML.h"
#include "results/Frm_results.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Result_Window_Hooks.h"
#include "results/Viewer_Results.h"
#include "support/file_checks.h"
#include "support/temp_home.h"
#include "support/xmllint.h"
#include "viewer/Module_canoe_printer.h"
#include "viewer/Viewer_Neighbours.h"

namespace {

namespace fs = std::filesystem;
using namespace results_test;
using platform::prompts::Answer;

// 9 h, 5 min and 3.12 s after midnight is 32,703,120 ms. The two exports print it differently:
// "9:05:03," in the heat line and race information, "9:05:03,12" in the XML heat's start_time.
constexpr int32_t Start_9_05_03_12 = 9 * 3'600'000 + 5 * 60'000 + 3'120;

// A tie broken by the earlier attachment, a disqualified and a lane that did not start,
// the other lanes empty, and a start correction of 1000 ms; the event name holds ";", a
// quote and "é".
void Export_Heat_A1(Cls_XML_header& h) {
    h.Heat_result(1, 4, 61'000);
    h.Heat_Click_time(1, 4, 100);
    // Lanes 2 and 7 share 61,520 ms, so the time cannot separate them. Lane 7's click time of 200
    // is below lane 2's 300, which gives lane 7 place 2 and lane 2 place 3.
    h.Heat_result(1, 2, 61'520);
    h.Heat_Click_time(1, 2, 300);
    h.Heat_result(1, 7, 61'520);
    h.Heat_Click_time(1, 7, 200);
    h.Heat_result(1, 1, Time_DSQ);
    h.Heat_Click_time(1, 1, 400);
    h.Heat_result(1, 5, Time_DNS);
    h.Heat_Click_time(1, 5, 500);
    // The correction is taken off the stored times: 61,000 - 1,000 = 60,000 ms is exported as
    // "01:00,00", and 61,520 becomes 60,520 or "01:00,52".
    h.Heat_Correction_mill(1, 1'000);
    h.Heat_ID(1, "A1");
    h.Heat_comment(1, "Final A");
    h.Start_local_mill(1, Start_9_05_03_12);
    // A year of two digits on purpose: both exports must write it out as "2013-06-09 14:39:00".
    // Heat A2 has the four-digit form.
    h.Creation_Date("13-06-09 14:39:00");
    h.Last_Capture_time("14:41:07");
    // The name is UTF-8, with "é" as the two bytes C3 A9. The XML file keeps them, while the CSV
    // file must hold the single byte E9.
    h.Event_name("Spring; \"Cup\" \xC3\xA9");
}

// Heat A2: two timed lanes.
void Export_Heat_A2(Cls_XML_header& h) {
    // No correction is set here, so the winner stays at 62,000 ms and lane 6 is 63,250 - 62,000 =
    // 1,250 ms behind, the "+1,25" looked up in the XML file.
    h.Heat_result(1, 3, 62'000);
    h.Heat_result(1, 6, 63'250);
    h.Heat_ID(1, "A2");
    h.Heat_comment(1, "Final B");
    h.Start_local_mill(1, 10 * 3'600'000);
    h.Creation_Date("2013-06-09 15:00:00");
    h.Event_name("Spring Cup");
}

// Fixture for the export tests: a temporary home with an export folder and an ini file, prompts
// answered from a queue, and errors collected in reports. A test queues its answers before the
// click that needs them, then compares files, messages and prompts.
class Result_Export_Test : public Result_Test {
  protected:
    // The base class goes first because home() and data_home() are used right after it. The ini
    // file has to be in place before the first call of window(), since the window takes its format
    // and folder from it while loading.
    void SetUp() override {
        Result_Test::SetUp();
        platform::single_instance::release();
        Module_canoe::Reset_Printer_Globals();
        Set_End_Program_Hook([](int) {});
        exports = home() / "exports";
        fs::create_directories(exports);
        ini = data_home() / "Kestrova" / "Kestrova.ini";
        // No expformat is stored, so the window starts with CSV chosen. The folder ends in "/", as
        // the program keeps it.
        test_support::write_file(ini, "[Canoe]\nexport_folder=" + exports.string() + "/\n");
        Program_Installation::Install();
        Result_Window_Hooks::Install({});
        // Failures are collected, not shown in the error report window.
        Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
        // The drive kind comes from this fake and not from the disk the test happens to run on.
        // Fixed is what the window shows as "Local".
        platform::drive_type::use_fake(
            [](const std::string&) { return platform::drive_type::Fixed; });
    }

    // The window is discarded while the temporary home still exists, and the base class, which was
    // set up first, is torn down last.
    void TearDown() override {
        platform::drive_type::use_real();
        platform::key_state::clear();
        Window_Registry::Discard_All();
        Viewer_Neighbours::Remove_All_Loaders();
        platform::single_instance::release();
        Module_canoe::Reset_Printer_Globals();
        Result_Test::TearDown();
    }

    // Loads the window when none is loaded and otherwise gives the loaded one. After Discard_All a
    // reference taken earlier is dead, so call this again.
    static Frm_results& window() { return Window_Registry::Form<Frm_results>(); }

    // Opens the recording in the viewer's recording object and ranks it into the window.
    void open_heat(const std::function<void(Cls_XML_header&)>& edit,
                   const std::string& name = "RegattaHeatA1 2013_06_09.ve2") {
        // A test may open several recordings in turn, so the one before is closed first. A failing
        // ASSERT below leaves this helper but not the calling test.
        Module_recording::obj_AVI().Close_File();
        ASSERT_TRUE(Module_recording::obj_AVI().Open_File(write_recording(edit, name)));
        // Called for its effect alone: the window is loaded before the ranking fills it.
        window();
        Viewer_Results::Complete_Result_Array();
    }

    // Export with the format chosen as the operator does, expecting the message.
    void export_as(int16_t format) {
        // The index is the format number: 1 is CSV, 2 is the course XML. The click also stores the
        // choice, so a later click on Cmd_export alone exports in the same format.
        window().Opt_exp_format[format]->click();
        window().Cmd_export->click();
    }

    // The message's two lines.
    static std::string message_text() {
        return window().Text_export_mess->toPlainText().toStdString();
    }

    // Asks the ini settings and not the window, to show that a choice was really stored.
    std::string ini_value(const char* key) const {
        return Non_dependant::Read_Ini_Value("Canoe", key, Module_vek_Globals::g_Ini_Path, "");
    }

    // Held without a closing separator. The setting and the label carry one, so comparisons with
    // them add "/".
    fs::path exports;
    fs::path ini;
};

TEST_F(Result_Export_Test, The_CSV_file_holds_the_heat_line_every_ranked_lane_and_end) {
    open_heat(Export_Heat_A1);
    export_as(1);

    // The CSV name is built from the heat ID "A1", not from the recording's file name. The XML
    // export goes the other way round.
    const fs::path file = exports / "QJ_Result_HeatA1.csv";
    const std::string host = Non_dependant::Get_Computer_Name();
    // The event name is quoted because it contains ";" and quotes, and its inner quotes are
    // doubled. Differences count from the winner: 60,520 - 60,000 = 520 ms gives "+0,52". Lanes
    // with a status code have no difference field, and "end" closes the file.
    EXPECT_EQ(test_support::read_file(file),
              "\"Spring; \"\"Cup\"\" \xE9\";A1;2013-06-09 14:39:00;9:05:03,;14:41:07;" + host +
                  "\r\n"
                  "1;4;01:00,00;+0,00\r\n"
                  "2;7;01:00,52;+0,52\r\n"
                  "3;2;01:00,52;+0,52\r\n"
                  "4;1;DSQ\r\n"
                  "5;5;DNS\r\n"
                  "end\r\n");
    EXPECT_EQ(test_support::python_csv_cells(file),
              "[[\"Spring; \\\"Cup\\\" \\u00e9\", \"A1\", \"2013-06-09 14:39:00\", \"9:05:03,\", "
              "\"14:41:07\", \"" +
                  host +
                  "\"], [\"1\", \"4\", \"01:00,00\", \"+0,00\"], [\"2\", \"7\", \"01:00,52\", "
                  "\"+0,52\"], [\"3\", \"2\", \"01:00,52\", \"+0,52\"], [\"4\", \"1\", \"DSQ\"], "
                  "[\"5\", \"5\", \"DNS\"], [\"end\"]]\n");

    EXPECT_EQ(Module_canoe::g_Export_File, file.string());
    // The window itself is never shown in this test, so isVisible() would be false in any case.
    // isVisibleTo asks whether the frame would appear if the window did.
    EXPECT_TRUE(window().Frm_export_mess->isVisibleTo(&window()));
    EXPECT_EQ(message_text(), "Exported results to file:\n" + file.string());
    EXPECT_EQ(Module_canoe::g_Event_Name, "Spring; \"Cup\" \xC3\xA9");
    // Nothing but the file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(exports), fs::directory_iterator()), 1);

    window().Cmd_result_export_OK->click();
    EXPECT_FALSE(window().Frm_export_mess->isVisibleTo(&window()));
}

TEST_F(Result_Export_Test, Lanes_past_the_twelfth_row_are_exported_too) {
    open_heat([](Cls_XML_header& h) {
        // Lane n gets 60,000 + 100 * n ms, so place is lane + 1. Lane 11 has 61,100 ms and becomes
        // "12;11;01:01,10;+1,10".
        for (int16_t lane = 0; lane < 14; ++lane) h.Heat_result(1, lane, 60'000 + 100 * lane);
        h.Heat_ID(1, "B-2");
    });
    export_as(1);

    // The heat ID's "-" is not wanted in a file name.
    const std::string text = test_support::read_file(exports / "QJ_Result_HeatB_2.csv");
    // The search text starts with a line end, so whole lines are matched, through to the closing
    // "end".
    EXPECT_NE(text.find("\r\n12;11;01:01,10;+1,10\r\n13;12;01:01,20;+1,20\r\n"
                        "14;13;01:01,30;+1,30\r\nend\r\n"),
              std::string::npos)
        << text;
}

TEST_F(Result_Export_Test, Exporting_again_replaces_the_file_unless_it_is_write_protected) {
    open_heat(Export_Heat_A1);
    const fs::path file = exports / "QJ_Result_HeatA1.csv";
    test_support::write_file(file, "earlier");
    export_as(1);
    // A new export begins with the quote of the event name, which "earlier" does not, so one
    // character tells the two apart.
    EXPECT_EQ(test_support::read_file(file).substr(0, 1), "\"");

    test_support::write_file(file, "earlier");
    fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The message of the first export is still up. Unless it is hidden, the last check could not
    // tell whether the refused export showed one.
    window().Frm_export_mess->hide();
    prompts->answer_message(Answer::OK);
    window().Cmd_export->click();
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"A write-protected file already exists!"});
    EXPECT_EQ(test_support::read_file(file), "earlier");
    EXPECT_FALSE(window().Frm_export_mess->isVisibleTo(&window()));
}

TEST_F(Result_Export_Test, A_failed_write_is_reported_and_shows_no_export_message) {
    open_heat(Export_Heat_A1);
    // A folder in the file's place: the file cannot be written.
    fs::create_directories(exports / "QJ_Result_HeatA1.csv");
    window().Cmd_export->click();

    EXPECT_EQ(report_locations(), std::vector<std::string>{"Export_CSV_file of Form Frm_results"});
    EXPECT_FALSE(window().Frm_export_mess->isVisibleTo(&window()));
    // The one entry is the folder created above; the failed write leaves no other file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(exports), fs::directory_iterator()), 1);
}

TEST_F(Result_Export_Test, Without_a_folder_or_without_results_nothing_is_written) {
    // No recording open: no rows.
    prompts->answer_message(Answer::OK);
    window().Cmd_export->click();
    prompts->answer_message(Answer::OK);
    export_as(2);
    // The folder is gone.
    fs::remove_all(exports);
    prompts->answer_message(Answer::OK);
    // There are still no rows at this point, yet the message is about the folder: the folder is
    // checked before the results. The export must not create the missing folder either.
    window().Cmd_export->click();

    EXPECT_EQ(prompts->messages_shown(),
              (std::vector<std::string>{"Nothing to export!", "Nothing to export!",
                                        "Result export folder not found!"}));
    EXPECT_TRUE(Module_canoe::g_Export_File.empty());
    EXPECT_FALSE(fs::exists(exports));
}

TEST_F(Result_Export_Test, With_Alt_held_the_next_CSV_file_takes_the_name_given) {
    open_heat(Export_Heat_A1);
    Frm_results& w = window();
    w.show();
    // click() carries no modifier keys, so Alt has to be pressed at the window beforehand. It is
    // released afterwards so that it does not count for a later export.
    auto export_with_alt = [&] {
        QTest::keyPress(&w, Qt::Key_Alt);
        w.Cmd_export->click();
        QTest::keyRelease(&w, Qt::Key_Alt);
    };

    // The name given replaces the whole file name: "QJ_Result_" is not put in front, and "-" turns
    // into "_" as in a heat ID.
    prompts->answer_input("Final A-1");
    export_with_alt();
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown()[0].text, "Give alternative export file name");
    EXPECT_EQ(prompts->shown()[0].title, "Enter filename");
    EXPECT_EQ(prompts->shown()[0].default_text, "HeatA1");
    EXPECT_TRUE(fs::exists(exports / "Final A_1.csv"));

    // Used once; cancelling the question gives the heat's own name.
    prompts->answer_input(std::nullopt);
    export_with_alt();
    EXPECT_TRUE(fs::exists(exports / "QJ_Result_HeatA1.csv"));
    // A name cannot lead out of the export folder.
    prompts->answer_input("../elsewhere");
    // The "/" becomes "_", which leaves a plain file name that begins with two dots.
    export_with_alt();
    EXPECT_TRUE(fs::exists(exports / ".._elsewhere.csv"));
}

TEST_F(Result_Export_Test, The_course_XML_file_of_a_heat_holds_its_race_heat_and_results) {
    open_heat(Export_Heat_A1);
    // The exporting computer's name goes into backofficehost. The capturehost is a different
    // value, "FINISH-PC", so the check would notice the two being swapped.
    Module_vek_Globals::g_Computer_Name = "OFFICE";
    export_as(2);

    // This name follows the recording's file name: "RegattaHeatA1 2013_06_09.ve2" gives "HeatA1
    // 2013".
    const fs::path file = exports / "QJ_Result_HeatA1 2013.xml";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(message_text(), "Exported results to file:\n" + file.string());
    EXPECT_EQ(Module_canoe::g_Export_File, file.string());
    // Where xmllint is not installed these checks are skipped, and the searches in the text below
    // still run.
    if (test_support::xmllint_available()) {
        EXPECT_EQ(test_support::xmllint_check(file).exit_code, 0);
        EXPECT_EQ(test_support::xmllint_xpath(file, "string(//racetype)").output, "course\n");
        EXPECT_EQ(test_support::xmllint_xpath(file, "string(//lastfile)").output, "True\n");
    }
    const std::string xml = test_support::read_file(file);
    for (const char* part : {
             "<videofile_initiated_at>2013-06-09 14:39:00</videofile_initiated_at>",
             "<heat_started_at>9:05:03,</heat_started_at>",
             "<last_capture_at>14:41:07</last_capture_at>",
             "<event>Spring; \"Cup\" \xC3\xA9</event>",
             "<capturehost>FINISH-PC</capturehost>",
             "<backofficehost>OFFICE</backofficehost>",
             "<heat id=\"A1\" name=\"Final A\" start_time=\"9:05:03,12\"/>",
             "<competitor nbr=\"4\"><elapsed_time>01:00,00</elapsed_time><delta_time>+0,00"
             "</delta_time><place>1</place></competitor>",
             "<competitor nbr=\"1\"><elapsed_time>DSQ</elapsed_time><place>4</place>"
             "</competitor>",
             "<!--XML file containing Kestrova result data for course race. Produced by : ",
         }) {
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
    }
    Class_Kestrova_result_XML loaded;
    // Reads the file back through the program's own class. The five are three timed lanes, the
    // disqualified one and the one that did not start; empty lanes are not written.
    loaded.Load_Existing_XML(file.string());
    EXPECT_EQ(loaded.Count_Competitor_Nodes(), 5);
}

// Recordings without "Heat" in their names all give QJ_Result_Heat.xml: a second export
// into that file replaces an earlier export of its own heat and asks before it replaces
// another heat's or another event's results.
TEST_F(Result_Export_Test,
       A_course_XML_file_holds_one_export_and_another_heat_is_replaced_only_when_agreed) {
    // Export_Heat_A2 sets the event name itself, so the case's own name must be set after it.
    const auto heat_A2_of = [](const char* event) {
        return [event](Cls_XML_header& h) {
            Export_Heat_A2(h);
            h.Event_name(event);
        };
    };
    const std::string file = (exports / "QJ_Result_Heat.xml").string();
    struct Case {
        const char* what;
        std::function<void(Cls_XML_header&)> first, second;
        std::string question;  // empty: none asked
        const char* second_event;
    };
    const std::vector<Case> cases = {
        {"the same heat again", Export_Heat_A2, Export_Heat_A2, "", "Spring Cup"},
        {"another heat", Export_Heat_A1, Export_Heat_A2,
         "The file " + file +
             " holds the results of heat A1 of \"Spring; \"Cup\" \xC3\xA9\". Replace them "
             "with heat A2 of \"Spring Cup\"?",
         "Spring Cup"},
        {"the same heat ID of another event", heat_A2_of("Monday Regatta"),
         heat_A2_of("Tuesday Regatta"),
         "The file " + file +
             " holds the results of heat A2 of \"Monday Regatta\". Replace them with heat A2 "
             "of \"Tuesday Regatta\"?",
         "Tuesday Regatta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the file, so its first export meets nothing to replace and asks
        // no question.
        fs::remove(file);
        open_heat(c.first, "Sprint_first.ve2");
        export_as(2);
        const std::string first = test_support::read_file(file);
        // The prompts shown add up over the cases, so the questions of this case are counted from
        // here.
        const std::size_t asked_before = prompts->shown().size();
        // Cancel has to come first. After OK the file would hold the second heat, and exporting
        // that again asks nothing.
        for (const Answer answer : {Answer::Cancel, Answer::OK}) {
            window().Frm_export_mess->hide();
            if (!c.question.empty()) prompts->answer_message(answer);
            open_heat(c.second, "Sprint_second.ve2");
            window().Cmd_export->click();
            const bool replaced = c.question.empty() || answer == Answer::OK;
            EXPECT_EQ(window().Frm_export_mess->isVisibleTo(&window()), replaced);
            if (!replaced) EXPECT_EQ(test_support::read_file(file), first);
            // With no question the answer makes no difference, so one round is enough.
            if (c.question.empty()) break;
        }
        // One question for Cancel and one for OK. A question that comes up unexpectedly, or fails
        // to, changes the count.
        ASSERT_EQ(prompts->shown().size() - asked_before, c.question.empty() ? 0u : 2u);
        for (std::size_t i = asked_before; i < prompts->shown().size(); ++i) {
            EXPECT_EQ(prompts->shown()[i].text, c.question);
            EXPECT_EQ(prompts->shown()[i].default_answer, Answer::Cancel);
        }
        // The file holds the second export alone, with its own race information.
        if (test_support::xmllint_available()) {
            EXPECT_EQ(test_support::xmllint_check(file).exit_code, 0);
            // One heat and one result show that the first export was replaced and not added to.
            EXPECT_EQ(test_support::xmllint_xpath(file, "count(//heat)").output, "1\n");
            EXPECT_EQ(test_support::xmllint_xpath(file, "count(//result)").output, "1\n");
            EXPECT_EQ(test_support::xmllint_xpath(file, "string(//heat/@id)").output, "A2\n");
            // XPath counts from 1, so competitor[2] is the runner-up, lane 6: 63,250 - 62,000 =
            // 1,250 ms, or "+1,25".
            EXPECT_EQ(test_support::xmllint_xpath(file,
                                                  "string(//result[@id='A2']/competitor[2]/"
                                                  "delta_time)")
                          .output,
                      "+1,25\n");
            EXPECT_EQ(test_support::xmllint_xpath(file, "string(//heat_started_at)").output,
                      "10:00:00\n");
            EXPECT_EQ(test_support::xmllint_xpath(file, "string(//event)").output,
                      std::string(c.second_event) + "\n");
        }
        Class_Kestrova_result_XML loaded;
        loaded.Load_Existing_XML(file);
        // Heat A2 has two lanes. Had heat A1's five been kept, this would be 7.
        EXPECT_EQ(loaded.Count_Competitor_Nodes(), 2);
    }

    // Recordings whose names give different heat parts write files of their own.
    open_heat(Export_Heat_A2, "RegattaHeatA2 2013_06_09.ve2");
    // The XML format is still chosen from the exports above, and the name is new in the folder, so
    // no answer is queued.
    window().Cmd_export->click();
    EXPECT_TRUE(fs::exists(exports / "QJ_Result_HeatA2 2013.xml"));
}

TEST_F(Result_Export_Test, A_file_that_holds_no_course_results_is_replaced_only_when_agreed) {
    open_heat(Export_Heat_A1);
    const fs::path file = exports / "QJ_Result_HeatA1 2013.xml";
    // Well-formed XML, but without course results, so the question cannot name a heat and has a
    // wording of its own.
    test_support::write_file(file, "<notes>keep me</notes>");
    prompts->answer_message(Answer::Cancel);
    export_as(2);
    EXPECT_EQ(test_support::read_file(file), "<notes>keep me</notes>");
    EXPECT_FALSE(window().Frm_export_mess->isVisibleTo(&window()));

    prompts->answer_message(Answer::OK);
    window().Cmd_export->click();
    EXPECT_NE(test_support::read_file(file).find("<heat id=\"A1\""), std::string::npos);
    ASSERT_EQ(prompts->shown().size(), 2u);
    EXPECT_EQ(prompts->shown()[0].text,
              "The file " + file.string() + " holds no course results. Replace it?");
    EXPECT_EQ(prompts->shown()[0].default_answer, Answer::Cancel);
}

TEST_F(Result_Export_Test, A_write_protected_XML_file_is_reported_and_kept) {
    open_heat(Export_Heat_A1);
    export_as(2);
    const fs::path file = exports / "QJ_Result_HeatA1 2013.xml";
    const std::string first = test_support::read_file(file);
    // The file must exist before it can be protected, hence the export above. It is the same heat
    // again, so no question comes before the write.
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::remove);
    window().Frm_export_mess->hide();
    window().Cmd_export->click();

    // Unlike the CSV export, which shows a message for a protected file, the XML export fails
    // while writing and the error goes to the error reporter.
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Serialize of Class Module Class_Kestrova_result_XML"});
    EXPECT_EQ(test_support::read_file(file), first);
    EXPECT_FALSE(window().Frm_export_mess->isVisibleTo(&window()));
}

TEST_F(Result_Export_Test, The_format_and_the_folder_are_settings) {
    Frm_results& w = window();
    EXPECT_TRUE(w.Opt_exp_format[1]->isChecked());
    EXPECT_EQ(w.Lbl_export_folder->text().toStdString(), exports.string() + "/");
    EXPECT_EQ(w.Lbl_export_folder->toolTip(), w.Lbl_export_folder->text());
    EXPECT_EQ(w.Text_remote->toPlainText(), "Local");

    w.Opt_exp_format[2]->click();
    // The choice is stored on the click itself, without an export.
    EXPECT_EQ(ini_value("expformat"), "2");

    // A click on the drive kind looks again.
    platform::drive_type::use_fake(
        [](const std::string&) { return platform::drive_type::Removable; });
    // The text box is a scroll area, whose mouse events arrive at its viewport. A click sent to
    // the widget itself would not take the same path.
    QTest::mouseClick(w.Text_remote->viewport(), Qt::LeftButton);
    EXPECT_EQ(w.Text_remote->toPlainText(), "Removable");

    // Only a left click opens the chooser.
    QTest::mouseClick(w.Lbl_export_folder, Qt::RightButton);
    QTest::mouseClick(w.Lbl_export_folder, Qt::MiddleButton);
    EXPECT_TRUE(prompts->file_requests().empty());

    // A folder chosen is kept with its separator; cancelling keeps the folder.
    const fs::path other = home() / "other";
    fs::create_directories(other);
    // Answered without a closing "/", which the program has to add before it stores and shows the
    // folder.
    prompts->answer_file(other.string());
    QTest::mouseClick(w.Lbl_export_folder, Qt::LeftButton);
    ASSERT_EQ(prompts->file_requests().size(), 1u);
    EXPECT_EQ(prompts->file_requests().at(0).owner, &w);
    // The chooser opens at the folder in use, and belongs to the window.
    EXPECT_EQ(prompts->file_requests().at(0).folder, exports.string() + "/");
    EXPECT_EQ(Module_canoe::g_Export_Folder, other.string() + "/");
    EXPECT_EQ(ini_value("export_folder"), other.string() + "/");
    EXPECT_EQ(w.Lbl_export_folder->text().toStdString(), other.string() + "/");

    prompts->answer_file(std::nullopt);
    QTest::mouseClick(w.Lbl_export_folder, Qt::LeftButton);
    EXPECT_EQ(Module_canoe::g_Export_Folder, other.string() + "/");
    EXPECT_EQ(ini_value("export_folder"), other.string() + "/");

    // The next load chooses the stored format and folder.
    Window_Registry::Discard_All();
    // This is a newly loaded window, so what it shows comes from the stored settings. The
    // reference w belongs to the discarded one and must not be used here.
    EXPECT_TRUE(window().Opt_exp_format[2]->isChecked());
    EXPECT_EQ(window().Lbl_export_folder->text().toStdString(), other.string() + "/");
}

TEST_F(Result_Export_Test, Without_stored_settings_the_home_folder_and_CSV_are_chosen) {
    // Replaces the fixture's ini file before the window is first loaded. Without export_folder the
    // home folder is taken, and 7 matches neither format, so CSV stays chosen and the error is
    // reported.
    test_support::write_file(ini, "[Canoe]\nexpformat=7\n");
    Frm_results& w = window();
    EXPECT_EQ(w.Lbl_export_folder->text().toStdString(), home().string() + "/");
    EXPECT_TRUE(w.Opt_exp_format[1]->isChecked());
    // A format value the window does not know is reported at load.
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Load_Export_format of Form Frm_results"});
}

}  // namespace
