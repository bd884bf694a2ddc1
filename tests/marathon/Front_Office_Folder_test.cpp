// The front-office folder of the marathon window: the folder from the settings and its
// choice, the status of its drive, and the copy of the front office's marathon file: a
// valid file replaces the local start list and the previous one is kept; a damaged one is
// refused and nothing changes; local starts made since the last copy are not replaced
// unasked.
#include <gtest/gtest.h>

#include <QTest>
#include <regex>

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "marathon/Front_Office_Folder.h"
#include "marathon_test_support.h"
#include "marathon_window_test_support.h"
#include "platform/drive_type.h"
#include "platform/vb_error.h"
#include "support/temp_home.h"

namespace {

using marathon_window_test::Marathon_Window_Test;
using marathon_window_test::text;
using platform::prompts::Answer;
namespace dt = platform::drive_type;

class Front_Office_Test : public Marathon_Window_Test {
  protected:
    void SetUp() override {
        Marathon_Window_Test::SetUp();
        std::filesystem::create_directories(fo_folder());
        Non_dependant::Write_Ini_Value("Canoe", "fo_data_folder", fo_folder().string() + "/",
                                       Module_vek_Globals::g_Ini_Path);
        dt::use_fake([](const std::string&) { return dt::Fixed; });
    }

    std::filesystem::path fo_folder() const { return home() / "front office"; }

    // The front office's start list: the race "Front 7", heat 2 numbered "B2" and started
    // at 09:30:00.
    std::string front_office_bytes() const {
        std::string bytes = marathon_test::new_file_bytes("Front 7");
        bytes = marathon_test::with_field(bytes, 2, "heat_num", "B2");
        return marathon_test::with_field(bytes, 2, "heat_start", "09:30:00");
    }

    // The window loaded with the local file, its folder status looked up.
    Form_Kestrova_marathon& ready_window() {
        write_marathon_file(marathon_path());
        Form_Kestrova_marathon& w = marathon();
        QTest::mouseClick(w.Label_fodf_status, Qt::LeftButton);
        return w;
    }
};

TEST_F(Front_Office_Test, FolderComesFromTheSettingsAndTheStatusOnRequest) {
    Form_Kestrova_marathon& w = ready_window();
    EXPECT_EQ(text(w.Label_fodf->text()), fo_folder().string() + "/");
    EXPECT_EQ(text(w.Label_fodf->toolTip()), fo_folder().string() + "/");
    EXPECT_EQ(text(w.Label_fodf_status->text()), "Local");

    dt::use_fake([](const std::string&) { return dt::Removable; });
    QTest::mouseClick(w.Label_fodf_status, Qt::LeftButton);
    EXPECT_EQ(text(w.Label_fodf_status->text()), "Removable");

    // An unreachable folder: not ready, and a copy is refused.
    std::filesystem::remove_all(fo_folder());
    QTest::mouseClick(w.Label_fodf_status, Qt::LeftButton);
    EXPECT_EQ(text(w.Label_fodf_status->text()), "Not ready!");
    prompts->answer_message(Answer::OK);
    w.item_copy_xml->trigger();
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"Folder not ready"});
    EXPECT_TRUE(reports.empty());
}

TEST_F(Front_Office_Test, CopyRightAfterLoadIsRefusedUntilTheStatusIsKnown) {
    write_marathon_file(marathon_path());
    Form_Kestrova_marathon& w = marathon();
    EXPECT_EQ(text(w.Label_fodf_status->text()), "");
    prompts->answer_message(Answer::OK);
    w.item_copy_xml->trigger();
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"Folder not ready"});
}

TEST_F(Front_Office_Test, ChoosingAFolderStoresItWithItsSeparator) {
    Form_Kestrova_marathon& w = ready_window();
    const auto other = home() / "share";
    std::filesystem::create_directories(other);
    // Only a left click opens the chooser, modal to the marathon window.
    QTest::mouseClick(w.Label_fodf, Qt::RightButton);
    EXPECT_TRUE(prompts->file_requests().empty());
    prompts->answer_file(other.string());
    QTest::mouseClick(w.Label_fodf, Qt::LeftButton);
    ASSERT_EQ(prompts->file_requests().size(), 1u);
    EXPECT_EQ(prompts->file_requests()[0].owner, &w);
    EXPECT_EQ(w.FO_data_folder, other.string() + "/");
    EXPECT_EQ(Non_dependant::Read_Ini_Value("Canoe", "fo_data_folder",
                                            Module_vek_Globals::g_Ini_Path, ""),
              other.string() + "/");
    EXPECT_EQ(text(w.Label_fodf->text()), other.string() + "/");

    // Cancelling keeps the folder.
    prompts->answer_file(std::nullopt);
    QTest::mouseClick(w.Label_fodf, Qt::LeftButton);
    EXPECT_EQ(w.FO_data_folder, other.string() + "/");
    EXPECT_EQ(text(w.Label_fodf_status->text()), "Local");
}

TEST_F(Front_Office_Test, ValidFileReplacesTheTableAndKeepsTheLocalOneAsBak) {
    Form_Kestrova_marathon& w = ready_window();
    const std::string local_before = test_support::read_file(marathon_path());
    test_support::write_file(fo_folder() / "marathon.xml", front_office_bytes());

    // The local start list was made here (heat 7 started): the operator is asked first.
    prompts->answer_message(Answer::Yes);
    prompts->answer_message(Answer::OK);
    w.item_copy_xml->trigger();
    ASSERT_EQ(prompts->messages_shown().size(), 2u);
    EXPECT_EQ(prompts->messages_shown()[1], "Marathon.xml copied into this PC!");
    EXPECT_EQ(text(w.Text_racename->text()), "Front 7");
    EXPECT_EQ(text(w.Text_heat[1]->text()), "B2");
    EXPECT_EQ(text(w.Text_start[1]->text()), "09:30:00");
    EXPECT_EQ(text(w.Text_heat[6]->text()), "");
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='2']/heat_start)"), "09:30:00");
    EXPECT_EQ(test_support::read_file(marathon_path().string() + ".bak"), local_before);
    EXPECT_FALSE(text(w.Label_lastmodified->text()).empty());

    // A second copy with nothing changed here asks nothing.
    prompts->answer_message(Answer::OK);
    w.item_copy_xml->trigger();
    EXPECT_EQ(prompts->messages_shown().size(), 3u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Front_Office_Test, DamagedFileIsRefusedAndNothingChanges) {
    Form_Kestrova_marathon& w = ready_window();
    const std::string local_before = test_support::read_file(marathon_path());
    const std::string good = front_office_bytes();
    for (const std::string& damaged :
         {good.substr(0, good.size() / 2), std::string(), std::string("<race><heats/></race>")}) {
        test_support::write_file(fo_folder() / "marathon.xml", damaged);
        prompts->answer_message(Answer::OK);
        w.item_copy_xml->trigger();
        const std::string message = prompts->messages_shown().back();
        EXPECT_NE(message.find("cannot be used: " + (fo_folder() / "marathon.xml").string()),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("Reason: "), std::string::npos);
        EXPECT_EQ(test_support::read_file(marathon_path()), local_before);
        EXPECT_FALSE(std::filesystem::exists(marathon_path().string() + ".bak"));
        EXPECT_EQ(text(w.Text_racename->text()), "Vltava 42");
        EXPECT_EQ(text(w.Text_heat[6]->text()), "17");
        EXPECT_EQ(text(w.Text_start[6]->text()), "10:00:00");
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Front_Office_Test, MissingFileIsNamedWithTheStatus) {
    Form_Kestrova_marathon& w = ready_window();
    prompts->answer_message(Answer::OK);
    w.item_copy_xml->trigger();
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Marathon.xml not found in folder: Local"});
}

TEST_F(Front_Office_Test, LocalStartsSinceTheLastCopyAreReplacedOnlyWhenTheOperatorSaysSo) {
    Form_Kestrova_marathon& w = ready_window();
    test_support::write_file(fo_folder() / "marathon.xml", front_office_bytes());
    prompts->answer_message(Answer::Yes);
    prompts->answer_message(Answer::OK);
    w.item_copy_xml->trigger();

    // A start at the finish line after the copy.
    w.Text_start[4]->setText("10:14:00");
    const std::string local_after_start = test_support::read_file(marathon_path());

    prompts->answer_message(Answer::No);
    w.item_copy_xml->trigger();
    const auto shown = prompts->shown();
    EXPECT_EQ(shown.back().buttons, platform::prompts::Buttons::Yes_No);
    EXPECT_NE(shown.back().text.find("start times or edits made since the last copy"),
              std::string::npos);
    EXPECT_EQ(test_support::read_file(marathon_path()), local_after_start);
    EXPECT_EQ(text(w.Text_start[4]->text()), "10:14:00");

    prompts->answer_message(Answer::Yes);
    prompts->answer_message(Answer::OK);
    w.item_copy_xml->trigger();
    EXPECT_EQ(prompts->messages_shown().back(), "Marathon.xml copied into this PC!");
    EXPECT_EQ(text(w.Text_start[4]->text()), "");
    EXPECT_EQ(test_support::read_file(marathon_path().string() + ".bak"), local_after_start);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Front_Office_Test, CopyWithoutALocalFileMakesTheWindowWork) {
    prompts->answer_message(Answer::OK);  // "No Marathon XML file found!"
    Form_Kestrova_marathon& w = marathon();
    QTest::mouseClick(w.Label_fodf_status, Qt::LeftButton);
    test_support::write_file(fo_folder() / "marathon.xml", front_office_bytes());
    prompts->answer_message(Answer::OK);
    w.item_copy_xml->trigger();
    EXPECT_TRUE(w.File().m_Found_Marathon_file);
    EXPECT_EQ(text(w.Text_heat[1]->text()), "B2");
    EXPECT_FALSE(std::filesystem::exists(marathon_path().string() + ".bak"));
    w.Text_start[3]->setText("10:01:00");
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='4']/heat_start)"), "10:01:00");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Front_Office_Test, ACopiedFileKeepsTheFrontOfficesBytesUntilAnEdit) {
    prompts->answer_message(Answer::OK);  // "No Marathon XML file found!"
    Form_Kestrova_marathon& w = marathon();
    QTest::mouseClick(w.Label_fodf_status, Qt::LeftButton);
    // Written by another program: LF line ends, empty elements with both tags, ids in
    // single quotes.
    std::string bytes = front_office_bytes();
    bytes = std::regex_replace(bytes, std::regex("\r\n"), "\n");
    bytes = std::regex_replace(bytes, std::regex("<(\\w+)/>"), "<$1></$1>");
    bytes = std::regex_replace(bytes, std::regex("id=\"(\\d+)\""), "id='$1'");
    test_support::write_file(fo_folder() / "marathon.xml", bytes);

    prompts->answer_message(Answer::OK);
    w.item_copy_xml->trigger();
    EXPECT_EQ(prompts->messages_shown().back(), "Marathon.xml copied into this PC!");
    EXPECT_EQ(text(w.Text_heat[1]->text()), "B2");
    EXPECT_EQ(text(w.Text_start[1]->text()), "09:30:00");
    EXPECT_EQ(text(w.Text_racename->text()), "Front 7");
    EXPECT_TRUE(test_support::read_file(marathon_path()) == bytes);

    w.Text_start[3]->setText("10:01:00");
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='4']/heat_start)"), "10:01:00");
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='2']/heat_num)"), "B2");
    EXPECT_TRUE(reports.empty());
}

// A front office's start list with heats that have no heat ID of their own (two started
// with empty numbers, two under one number) is copied and shown as it is, with no message
// beyond the copy's; the copy is the front office's file, byte for byte.
TEST_F(Front_Office_Test, AFileWithHeatsWithoutAHeatIdOfTheirOwnIsCopiedAsItIs) {
    prompts->answer_message(Answer::OK);  // "No Marathon XML file found!"
    Form_Kestrova_marathon& w = marathon();
    QTest::mouseClick(w.Label_fodf_status, Qt::LeftButton);
    const std::string bytes = marathon_test::unnumbered_start_list_bytes("Front 7");
    test_support::write_file(fo_folder() / "marathon.xml", bytes);

    prompts->answer_message(Answer::OK);
    w.item_copy_xml->trigger();
    EXPECT_EQ(prompts->messages_shown(),
              (std::vector<std::string>{"No Marathon XML file found!",
                                        "Marathon.xml copied into this PC!"}));
    EXPECT_EQ(text(w.Text_heat_name[1]->text()), "Second unnumbered");
    EXPECT_EQ(text(w.Text_start[0]->text()), "04:47:50");
    EXPECT_EQ(text(w.Text_heat[2]->text()), "5");
    EXPECT_EQ(text(w.Text_heat[3]->text()), "5");
    EXPECT_TRUE(test_support::read_file(marathon_path()) == bytes);
    EXPECT_TRUE(reports.empty());
}

TEST(Front_Office_Folder, DriveStatusOfAFailingFolderTextIsTheFailure) {
    for (const std::string folder : {"", "relative/folder/"}) {
        try {
            Front_Office_Folder::Drive_Status(folder);
            ADD_FAILURE() << folder;
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}

}  // namespace
