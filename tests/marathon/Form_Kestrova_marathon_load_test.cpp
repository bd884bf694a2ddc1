// Opening the marathon window and filling its table again only read the marathon file:
// the file keeps its inode, its modification time and its bytes, so a front office copying
// it, or a USB stick it lies on, sees no write. A text too long for its box is told and
// kept whole in the file. The operator's own edits still save.
#include <gtest/gtest.h>

#include <QTest>

#include "marathon_test_support.h"
#include "marathon_window_test_support.h"
#include "support/temp_home.h"

namespace {

using marathon_test::age_file;
using marathon_test::Stored_File;
using marathon_test::stored_file;
using marathon_window_test::lose_focus;
using marathon_window_test::Marathon_Window_Test;
using marathon_window_test::text;
using platform::prompts::Answer;

void expect_unwritten(const std::filesystem::path& file, const Stored_File& before,
                      const char* after_what) {
    const Stored_File now = stored_file(file);
    EXPECT_EQ(now.inode, before.inode) << after_what;
    EXPECT_EQ(now.modified_ns, before.modified_ns) << after_what;
    EXPECT_TRUE(now.bytes == before.bytes) << after_what;
}

// A race's start list as the window writes it: every heat numbered, named and started.
std::string full_start_list() {
    std::string bytes = marathon_test::new_file_bytes("Vltava 42");
    for (int heat = 1; heat <= 30; ++heat) {
        const std::string minute = (heat < 10 ? "0" : "") + std::to_string(heat);
        bytes = marathon_test::with_field(bytes, heat, "heat_num", std::to_string(100 + heat));
        bytes =
            marathon_test::with_field(bytes, heat, "heat_name", "Class " + std::to_string(heat));
        bytes = marathon_test::with_field(bytes, heat, "heat_start", "10:" + minute + ":00");
    }
    return marathon_test::with_field(bytes, 9, "heat_running", "f");
}

TEST_F(Marathon_Window_Test, OpeningTheWindowAndFillingItAgainWriteNothingOnlyEditsSave) {
    test_support::write_file(marathon_path(), full_start_list());
    age_file(marathon_path());
    const Stored_File before = stored_file(marathon_path());

    Form_Kestrova_marathon& w = marathon();
    EXPECT_EQ(text(w.Text_racename->text()), "Vltava 42");
    EXPECT_EQ(text(w.Text_heat[29]->text()), "130");
    EXPECT_EQ(text(w.Text_heat_name[0]->text()), "Class 1");
    EXPECT_EQ(text(w.Text_start[29]->text()), "10:30:00");
    EXPECT_TRUE(w.Start_Italic(8));
    expect_unwritten(marathon_path(), before, "opening the window");

    // Filling the table again from the file, as a start does after its save.
    w.Load_Marathon_file();
    w.Load_Form_Data();
    expect_unwritten(marathon_path(), before, "filling the table again");

    // Selecting rows and leaving boxes without typing into them.
    w.show();
    for (int row : {2, 5}) {
        click_heat(row);
        lose_focus(*w.Text_heat[row]);
        lose_focus(*w.Text_heat_name[row]);
    }
    expect_unwritten(marathon_path(), before, "moving through the table");

    // The operator's edit is saved.
    QTest::keyClicks(w.Text_heat_name[2], " B");
    lose_focus(*w.Text_heat_name[2]);
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='3']/heat_name)"), "Class 3 B");
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='30']/heat_start)"), "10:30:00");
    EXPECT_NE(stored_file(marathon_path()).modified_ns, before.modified_ns);
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Marathon_Window_Test, ARaceNameTooLongForItsBoxIsToldAndKeptWholeInTheFile) {
    const std::string name(40000, 'n');
    test_support::write_file(
        marathon_path(),
        marathon_test::with_field(marathon_test::new_file_bytes(name), 2, "heat_num", "102"));
    age_file(marathon_path());
    const Stored_File before = stored_file(marathon_path());

    prompts->answer_message(Answer::OK);
    Form_Kestrova_marathon& w = marathon();
    ASSERT_EQ(prompts->messages_shown().size(), 1u);
    const std::string told = prompts->messages_shown()[0];
    EXPECT_NE(told.find("a box holds at most 32767 characters"), std::string::npos) << told;
    EXPECT_NE(told.find("race name (40000 characters)"), std::string::npos) << told;
    // The box shows nothing rather than a cut name, and the file is as it was.
    EXPECT_EQ(text(w.Text_racename->text()), "");
    expect_unwritten(marathon_path(), before, "opening the window");

    // A start saves the file and fills the table again: the name stays whole and is not
    // told again.
    w.show();
    click_heat(1);
    w.Cmd_start->click();
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='2']/heat_start)"), "10:15:00");
    EXPECT_EQ(xpath(marathon_path(), "string-length(//event_name)"), "40000");
    EXPECT_EQ(prompts->messages_shown().size(), 1u);

    // The operator names the race anew.
    w.Text_racename->setText("Vltava 42");
    EXPECT_EQ(xpath(marathon_path(), "string(//event_name)"), "Vltava 42");
    EXPECT_TRUE(reports.empty());
}

}  // namespace
