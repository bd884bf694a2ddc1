// A marathon heat's number names one heat: the marathon window, built through the program's
// installation, starts a selected row only while its heat-number box holds a heat ID that
// no other row holds; otherwise it says which row, and nothing starts. A start list that
// holds such heats (a front office's) still loads and shows as it is, and the load writes
// nothing.
#include <gtest/gtest.h>

#include "marathon_test_support.h"
#include "marathon_window_test_support.h"
#include "support/temp_home.h"

namespace {

using marathon_test::age_file;
using marathon_test::stored_file;
using marathon_test::Stored_File;
using marathon_window_test::lose_focus;
using marathon_window_test::Marathon_Window_Test;
using marathon_window_test::text;
using platform::prompts::Answer;

// The start of heat `heat` in the marathon file.
std::string start_of(const std::filesystem::path& file, int heat) {
    return marathon_test::xmllint_value(
        file, "string(//heat[@id='" + std::to_string(heat) + "']/heat_start)");
}

// Heat 3 ("No number race") given the heat number of a case, selected alone or with heat 5
// (numbered "15"), and started at 10:15:00. Heat 7 holds "17" (the fixture's file).
TEST_F(Marathon_Window_Test, StartRefusesARowWithoutAHeatIdOfItsOwn) {
    const std::string nothing_started = "\r\nNothing was started (start signal at 10:15:00).";
    struct Case {
        std::string number;        // typed into heat 3's number box
        bool with_heat_5 = false;  // heat 5 selected too (Ctrl-click)
        std::string refusal;       // empty: heat 3 starts
    };
    const std::string empty = "No Heat ID given in row 3 (\"No number race\")!";
    const std::string shared =
        "Heat ID 17 of row 3 (\"No number race\") is also given in row 7! "
        "Each heat needs a Heat ID of its own.";
    const std::vector<Case> cases = {
        {"", false, empty},
        {"   ", false, empty},
        {"", true, empty},
        {"17", false, shared},
        {" 17 ", true, shared},
        {"15", true,
         "Heat ID 15 of row 3 (\"No number race\") is also given in row 5! Each heat needs a "
         "Heat ID of its own.\r\nHeat ID 15 of row 5 is also given in row 3! Each heat needs a "
         "Heat ID of its own."},
        {"23", true, ""},
    };
    write_marathon_file(marathon_path());
    Form_Kestrova_marathon& w = marathon();
    w.show();
    w.Text_heat_name[2]->setText("No number race");
    lose_focus(*w.Text_heat_name[2]);
    w.Text_heat[4]->setText("15");
    lose_focus(*w.Text_heat[4]);

    for (const Case& c : cases) {
        SCOPED_TRACE("heat 3 numbered \"" + c.number + "\"" +
                     (c.with_heat_5 ? " with heat 5" : ""));
        w.Text_heat[2]->setText(QString::fromStdString(c.number));
        lose_focus(*w.Text_heat[2]);
        click_heat(2);
        if (c.with_heat_5) click_heat(4, true);
        age_file(marathon_path());
        const Stored_File before = stored_file(marathon_path());
        const std::size_t shown = prompts->messages_shown().size();
        if (!c.refusal.empty()) prompts->answer_message(Answer::OK);

        w.Cmd_start->click();
        if (c.refusal.empty()) {
            EXPECT_EQ(prompts->messages_shown().size(), shown);
            EXPECT_EQ(start_of(marathon_path(), 3), "10:15:00");
            EXPECT_EQ(start_of(marathon_path(), 5), "10:15:00");
            EXPECT_EQ(text(w.Text_start[2]->text()), "10:15:00");
            continue;
        }
        ASSERT_EQ(prompts->messages_shown().size(), shown + 1);
        EXPECT_EQ(prompts->messages_shown().back(), c.refusal + nothing_started);
        // Nothing starts: the file is not written and the start boxes are as they were.
        EXPECT_TRUE(stored_file(marathon_path()) == before);
        EXPECT_EQ(text(w.Text_start[2]->text()), "");
        EXPECT_EQ(text(w.Text_start[4]->text()), "");
        EXPECT_TRUE(w.Row_Selected(2));
    }
    EXPECT_TRUE(prompts->all_answers_used());
    EXPECT_TRUE(reports.empty());
}

// A start list as a front office may send it: heats 1 and 2 started with empty heat
// numbers, heats 3 and 4 under one number. Loaded, and filled into the table again, it
// shows as it is, with no message, and writes nothing; only a start of such a heat is
// refused.
TEST_F(Marathon_Window_Test, AStartListWithHeatsThatShareANumberLoadsAsItIs) {
    test_support::write_file(marathon_path(),
                             marathon_test::unnumbered_start_list_bytes("Vltava 42"));
    age_file(marathon_path());
    const Stored_File before = stored_file(marathon_path());

    Form_Kestrova_marathon& w = marathon();
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_EQ(text(w.Text_heat[0]->text()), "");
    EXPECT_EQ(text(w.Text_heat_name[1]->text()), "Second unnumbered");
    EXPECT_EQ(text(w.Text_start[0]->text()), "04:47:50");
    EXPECT_EQ(text(w.Text_start[1]->text()), "04:48:11");
    EXPECT_EQ(text(w.Text_heat[2]->text()), "5");
    EXPECT_EQ(text(w.Text_heat[3]->text()), "5");
    w.Load_Marathon_file();
    w.Load_Form_Data();
    w.show();
    click_heat(1);
    click_heat(3);
    EXPECT_TRUE(stored_file(marathon_path()) == before);

    prompts->answer_message(Answer::OK);
    w.Cmd_start->click();
    ASSERT_EQ(prompts->messages_shown().size(), 1u);
    EXPECT_EQ(prompts->messages_shown().back(),
              "Heat ID 5 of row 4 is also given in row 3! Each heat needs a Heat ID of its "
              "own.\r\nNothing was started (start signal at 10:15:00).");
    EXPECT_TRUE(stored_file(marathon_path()) == before);
    EXPECT_TRUE(prompts->all_answers_used());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
