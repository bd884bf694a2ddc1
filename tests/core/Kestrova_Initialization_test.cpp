/*
 * Runs the program's start-up routine against a temporary home and checks the globals it fills,
 * the messages it shows and when it stops early. The routine remembers completion: after a full
 * run later calls do very little, while a run that failed is repeated by the next call. The
 * fixture's hook and reporter record program ends and errors, so a test can continue after either.
 * The settings file has to be written before the call, since a missing one raises a message of its
 * own.
 */
#include "core/Kestrova_Initialization.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/End_Program.h"
#include "core/Error_Report_Call.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "platform/control_box_simulated.h"
#include "platform/prompts.h"
#include "platform/trace_channel.h"
#include "support/temp_home.h"
#include "support/trace_listener.h"

namespace {

namespace fs = std::filesystem;
namespace globals = Module_vek_Globals;
namespace canoe = Module_canoe;
using Answer = platform::prompts::Answer;
using test_support::write_file;

class Initialization_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        // The hook returns to its caller, so a requested end is counted and the code after it
        // still runs.
        Set_End_Program_Hook([this](int) { ++program_ends; });
        Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
    }
    fs::path ini() const { return data_home() / "Kestrova" / "Kestrova.ini"; }

    int program_ends = 0;
    std::vector<Error_Report_Call> reports;
};

std::string trace_text(const std::optional<std::string>& line) {
    if (!line) return "<none>";
    std::size_t at = 0;
    for (int field = 0; field < 4; ++field) at = line->find(": ", at) + 2;
    std::string text = line->substr(at);
    if (!text.empty() && text.back() == '\t') text.pop_back();
    return text;
}

TEST_F(Initialization_Test, FirstRunFillsTheGlobals) {
    write_file(ini(), "[Settings]\ntimingcorrection=250\n");
    canoe::Kestrova_Initialization();

    char host[256] = {};
    // One byte less than the buffer is offered, so the last zero stays as terminator even if a
    // long host name is cut.
    gethostname(host, sizeof host - 1);
    EXPECT_TRUE(globals::b_Compiled);
    EXPECT_EQ(globals::g_Program_Name, "Kestrova, Full version");
    EXPECT_EQ(globals::Program_version, "3.0.25");
    EXPECT_EQ(globals::g_Computer_Name, host);
    EXPECT_FALSE(globals::g_System_Directory.empty());
    EXPECT_EQ(fs::path(globals::g_AppData_Folder), data_home() / "Kestrova");
    EXPECT_EQ(fs::path(globals::g_Ini_Path), ini());
    EXPECT_EQ(globals::g_App_Title, platform::prompts::application_title());
    EXPECT_EQ(fs::path(canoe::g_Data_Folder), home() / "Kestrova_Data");
    EXPECT_FALSE(fs::exists(canoe::g_Data_Folder)) << "the marathon window makes it";
    EXPECT_EQ(canoe::g_Marathon_File, canoe::g_Data_Folder + "/marathon.xml");
    EXPECT_EQ(canoe::g_Marathon_Results_XML, canoe::g_Data_Folder + "/marathon_results.xml");
    EXPECT_EQ(canoe::g_Marathon_Results_CSV, canoe::g_Data_Folder + "/marathon_results.csv");
    EXPECT_EQ(canoe::g_Timing_Correction, 250);
    EXPECT_NE(globals::obj_Verify_Phidget, nullptr);
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(program_ends, 0);
}

TEST_F(Initialization_Test, LaterCallsOnlyTraceAndRetestTheBuild) {
    write_file(ini(), "[Settings]\ntimingcorrection=250\n");
    canoe::Kestrova_Initialization();
    // Neither 250 nor 99 but a third value: if the second call read the file again, 7 would be
    // overwritten. Clearing b_Compiled likewise shows that the build test does run again.
    canoe::g_Timing_Correction = 7;
    write_file(ini(), "[Settings]\ntimingcorrection=99\n");
    globals::b_Compiled = false;

    test_support::Trace_Listener viewer(platform::trace_channel::socket_path());
    // The first call traced before a viewer was listening, so the channel is reset once the
    // listener exists and before the call under test.
    platform::trace_channel::reset();
    canoe::Kestrova_Initialization();
    EXPECT_EQ(trace_text(viewer.receive()), "Kestrova_Initialization, begin");
    EXPECT_EQ(trace_text(viewer.receive()), "Test_Compiled end");
    EXPECT_FALSE(viewer.receive(200).has_value());
    EXPECT_EQ(canoe::g_Timing_Correction, 7);
    EXPECT_TRUE(globals::b_Compiled);
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Initialization_Test, MissingSettingsFileWarnsAndGoesOn) {
    prompts->answer_message(Answer::OK);
    canoe::Kestrova_Initialization();
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"Kestrova.ini not found"});
    EXPECT_EQ(prompts->shown()[0].title, "");
    // Without a file the correction falls back to 0 and start-up still completes, as the created
    // Phidget object shows.
    EXPECT_EQ(canoe::g_Timing_Correction, 0);
    EXPECT_FALSE(fs::exists(ini())) << "the viewer offers to create it";
    EXPECT_NE(globals::obj_Verify_Phidget, nullptr);
    canoe::Kestrova_Initialization();  // done: no second warning
    EXPECT_EQ(prompts->shown().size(), 1u);
}

TEST_F(Initialization_Test, TimingCorrectionThatIsNoNumberIsReportedAndTheNextCallRunsAgain) {
    write_file(ini(), "[Settings]\ntimingcorrection=late\n");
    // The unreadable number raises an error that ends this run early. It is reported and not shown
    // as a prompt, and the routine is not marked as done.
    canoe::Kestrova_Initialization();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errproc, "Kestrova_Initialization of Module Module_canoe");
    EXPECT_EQ(reports[0].errline, 300);
    EXPECT_EQ(reports[0].errnum, 13);
    EXPECT_EQ(globals::obj_Verify_Phidget, nullptr) << "the library check did not run";

    write_file(ini(), "[Settings]\ntimingcorrection=-40\n");
    canoe::Kestrova_Initialization();
    // The second run gets past the number, accepts a negative correction and completes. The report
    // count stays at 1, so nothing new went wrong.
    EXPECT_EQ(canoe::g_Timing_Correction, -40);
    EXPECT_NE(globals::obj_Verify_Phidget, nullptr);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(Initialization_Test, FailedControlBoxLibraryCheckEndsTheProgram) {
    // An empty settings file is enough to avoid the missing file warning, so both queued answers
    // go to the library messages.
    write_file(ini(), "");
    platform::control_box::simulated::set_library_version("Phidget21 - Version 2.1.8");
    prompts->answer_message(Answer::OK);  // "Wrong Phidget versions found!"
    prompts->answer_message(Answer::OK);  // "Phidget software error!"
    canoe::Kestrova_Initialization();
    ASSERT_EQ(prompts->messages_shown().size(), 2u);
    EXPECT_EQ(prompts->messages_shown()[1], "Phidget software error!");
    EXPECT_EQ(program_ends, 1);

    // The initialisation did not complete, so the next call checks again.
    platform::control_box::simulated::set_library_installed(false);
    // A missing library is tried this time where the first run had a wrong version. Both end in
    // the same final message, and the end count rises to 2 because the check was repeated.
    prompts->answer_message(Answer::OK);
    canoe::Kestrova_Initialization();
    EXPECT_EQ(prompts->messages_shown().back(), "Phidget software error!");
    EXPECT_EQ(program_ends, 2);
}

TEST_F(Initialization_Test, SettingsFolderThatCannotBeMadeStopsWithAClearMessage) {
    // A plain file stands where XDG_DATA_HOME points, so no folder can be created below it,
    // whatever rights the user has.
    write_file(home() / "blocked", "a file where the data folder should be");
    setenv("XDG_DATA_HOME", (home() / "blocked").c_str(), 1);
    prompts->answer_message(Answer::OK);  // "Error in AppuserData module"
    prompts->answer_message(Answer::OK);
    canoe::Kestrova_Initialization();
    ASSERT_EQ(prompts->shown().size(), 2u);
    EXPECT_EQ(prompts->shown()[0].text, "Error in AppuserData module");
    EXPECT_EQ(prompts->shown()[1].text,
              "The settings folder cannot be found or created!\r\n"
              "Kestrova cannot run without its settings.");
    EXPECT_EQ(program_ends, 1);
    EXPECT_TRUE(globals::g_Ini_Path.empty()) << "nothing is written anywhere else";
    // The program name is still empty, which shows that the routine stopped before it filled the
    // globals.
    EXPECT_TRUE(globals::g_Program_Name.empty());
}

TEST_F(Initialization_Test, EventNameComesFromTheSettingsFile) {
    write_file(ini(), "");
    canoe::Kestrova_Initialization();
    canoe::Read_Event_Name();
    EXPECT_EQ(canoe::g_Event_Name, "NOEVENT");
    // The section name is matched without regard to case, and blanks around the equals sign are
    // dropped.
    write_file(ini(), "[canoe]\nevent_name = Nordic Sprint\n");
    canoe::Read_Event_Name();
    EXPECT_EQ(canoe::g_Event_Name, "Nordic Sprint");
    // An empty value counts as no name. It also replaces the name read before, so a stale event
    // does not survive.
    write_file(ini(), "[Canoe]\nevent_name=\n");
    canoe::Read_Event_Name();
    EXPECT_EQ(canoe::g_Event_Name, "NOEVENT");
}

}  // namespace
