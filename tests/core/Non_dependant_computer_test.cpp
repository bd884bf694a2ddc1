/*
 * Compares facts about the machine and the running program with what the system itself reports,
 * and checks where the application-data folder is made. Module_vek_Globals::b_Compiled switches
 * the behaviour under test: while it is false the program file has no date and a folder failure is
 * thrown, and once it is true the date is read and the failure becomes a message.
 */
#include "core/Non_dependant_computer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "core/Module_AppUserData.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_files.h"
#include "platform/vb_error.h"
#include "support/temp_home.h"

namespace {

using namespace Non_dependant;
namespace fs = std::filesystem;

class Computer_Facts : public test_support::Temp_Home_Test {};

TEST_F(Computer_Facts, ComputerNameIsTheHostName) {
    char host[256] = {};
    // One byte less than the buffer is offered, so the last zero stays as terminator even if the
    // name fills the rest.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(Get_Computer_Name(), host);
    EXPECT_FALSE(Get_Computer_Name().empty());
}

TEST_F(Computer_Facts, SystemDirectoryHoldsTheCLibrary) {
    const fs::path folder = Get_System_Directory();
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_TRUE(fs::exists(folder / "libc.so.6")) << folder;
}

TEST_F(Computer_Facts, ProgramFileDateOnlyWhenBuilt) {
    EXPECT_EQ(Exe_File_Date(), "Not compiled");
    Module_vek_Globals::b_Compiled = true;
    const std::string date = Exe_File_Date();
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << date;
    // /proc/self/exe links to the running binary, which here is the test program, so the expected
    // stamp comes from that file.
    EXPECT_EQ(date, Last_Change_Stamp(fs::read_symlink("/proc/self/exe").string()));
    EXPECT_FALSE(In_IDE());
}

TEST_F(Computer_Facts, AppDataFolderIsMadeInTheDataHome) {
    const std::string folder = Module_AppUserData::Get_AppData_Folder();
    EXPECT_EQ(fs::path(folder), data_home() / "Kestrova");
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(Computer_Facts, AppDataFolderThatCannotBeMadeIsAFailure) {
    // The data home lies below a plain file, so no folder can be made there.
    test_support::write_file(home() / "blocker", "x");
    // A folder cannot be created beneath a regular file, so this fails whatever the user's
    // permissions are.
    setenv("XDG_DATA_HOME", (home() / "blocker" / "share").c_str(), 1);

    try {
        Module_AppUserData::Get_AppData_Folder();
        FAIL() << "a development run lets the failure through";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), platform::vb_err::Path_not_found);
    }

    Module_vek_Globals::b_Compiled = true;
    // The answer is queued before the call because the message box is shown during it; the call
    // then returns an empty path in place of throwing.
    prompts->answer_message(platform::prompts::Answer::OK);
    EXPECT_EQ(Module_AppUserData::Get_AppData_Folder(), "");
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"Error in AppuserData module"});
}

}  // namespace
