// The marathon window on the offscreen platform, built through the program's installation:
// its load with and without a marathon file, the selection of rows, the editing of the
// table, the start of the selected heats and the 1-second elapsed clock on a fake clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include "core/Module_canoe_globals.h"
#include "marathon_window_test_support.h"
#include "platform/clock.h"
#include "support/temp_home.h"
#include "viewer/Viewer_Marathon_Hooks.h"
#include "viewer/Viewer_Open_Hooks.h"

namespace {

using marathon_window_test::lose_focus;
using marathon_window_test::Marathon_Window_Test;
using marathon_window_test::text;
using platform::prompts::Answer;
using Field = Marathon_File::Heat_Field;

QColor text_colour(const QLabel& label) {
    return label.palette().color(QPalette::WindowText);
}

TEST_F(Marathon_Window_Test, LoadFillsTheTableFromAFileOfThirtyHeats) {
    write_marathon_file(marathon_path());
    Form_Kestrova_marathon& w = marathon();

    EXPECT_EQ(text(w.windowTitle()), "Kestrova marathon");
    EXPECT_EQ(text(w.Text_racename->text()), "Vltava 42");
    EXPECT_EQ(text(w.Text_heat[6]->text()), "17");
    EXPECT_EQ(text(w.Text_heat_name[6]->text()), "C2 Mixed");
    EXPECT_EQ(text(w.Text_start[6]->text()), "10:00:00");
    EXPECT_EQ(text(w.Text_start[7]->text()), "");
    EXPECT_TRUE(w.Start_Italic(8));
    EXPECT_FALSE(w.Start_Italic(6));
    // Row 1 is selected, and only it.
    EXPECT_TRUE(w.Row_Selected(0));
    for (int16_t row = 1; row < 30; ++row) EXPECT_FALSE(w.Row_Selected(row)) << row;
    EXPECT_EQ(w.last_Selected_Heat, 1);
    EXPECT_TRUE(prompts->shown().empty());
    // The file holds the same start list.
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='7']/heat_start)"), "10:00:00");
    EXPECT_EQ(xpath(marathon_path(), "count(//heat)"), "30");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Marathon_Window_Test, LoadWithoutDataFolderOrFileSaysSoAndRefusesEdits) {
    std::filesystem::remove_all(data_folder());
    prompts->answer_message(Answer::OK);
    prompts->answer_message(Answer::OK);
    Form_Kestrova_marathon& w = marathon();
    EXPECT_EQ(prompts->messages_shown(),
              (std::vector<std::string>{
                  "Folder " + data_folder().string() + " Not found, folder was created",
                  "No Marathon XML file found!"}));
    EXPECT_TRUE(std::filesystem::is_directory(data_folder()));
    EXPECT_TRUE(w.Row_Selected(0));
    EXPECT_EQ(text(w.Text_start[0]->text()), "00:00:00");

    // Keys into a heat box are dropped; a click changes nothing.
    w.show();
    QTest::keyClicks(w.Text_heat[2], "12");
    EXPECT_EQ(text(w.Text_heat[2]->text()), "");
    click_heat(4);
    EXPECT_FALSE(w.Row_Selected(4));
    // A pasted heat number has no file to go into.
    prompts->answer_message(Answer::OK);
    w.Text_heat[3]->setText("5");
    EXPECT_EQ(prompts->messages_shown().back(), "No Marathon file! (thc)");
    // A start only sounds.
    w.Cmd_start->click();
    EXPECT_FALSE(std::filesystem::exists(marathon_path()));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Marathon_Window_Test, ClicksSelectOneRowCtrlAddsOneHeadingClearsAll) {
    write_marathon_file(marathon_path());
    Form_Kestrova_marathon& w = marathon();
    w.show();

    click_heat(4);
    EXPECT_TRUE(w.Row_Selected(4));
    EXPECT_FALSE(w.Row_Selected(0));
    EXPECT_EQ(w.last_Selected_Heat, 5);

    click_heat(6, true);
    EXPECT_TRUE(w.Row_Selected(4));
    EXPECT_TRUE(w.Row_Selected(6));
    EXPECT_EQ(w.last_Selected_Heat, 7);

    QTest::mouseClick(w.Label_heats, Qt::LeftButton);
    EXPECT_FALSE(w.Row_Selected(4));
    EXPECT_FALSE(w.Row_Selected(6));
    EXPECT_EQ(w.last_Selected_Heat, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Marathon_Window_Test, EditsGoIntoTheFile) {
    write_marathon_file(marathon_path());
    Form_Kestrova_marathon& w = marathon();
    w.show();

    // A start time is saved at every keystroke.
    w.Text_start[2]->setFocus();
    w.Text_start[2]->clear();
    QTest::keyClicks(w.Text_start[2], "11:3");
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='3']/heat_start)"), "11:3");
    // A heat number and name when their box loses the focus.
    QTest::keyClicks(w.Text_heat[2], "21");
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='3']/heat_num)"), "");
    lose_focus(*w.Text_heat[2]);
    QTest::keyClicks(w.Text_heat_name[2], "K1 Men");
    lose_focus(*w.Text_heat_name[2]);
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='3']/heat_num)"), "21");
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='3']/heat_name)"), "K1 Men");
    // The race name at every change.
    w.Text_racename->setText("Vltava 43");
    EXPECT_EQ(xpath(marathon_path(), "string(//event_name)"), "Vltava 43");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Marathon_Window_Test, StartStoresTheTimeOfTheSelectedHeatsAndTheClockRuns) {
    write_marathon_file(marathon_path());
    Form_Kestrova_marathon& w = marathon();
    w.show();
    w.Text_heat[2]->setText("13");
    w.Text_heat[4]->setText("15");
    click_heat(2);
    click_heat(4, true);

    w.Cmd_start->click();  // at 10:15:00
    for (const char* heat : {"3", "5"}) {
        EXPECT_EQ(
            xpath(marathon_path(), std::string("string(//heat[@id='") + heat + "']/heat_start)"),
            "10:15:00");
    }
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='4']/heat_start)"), "");
    EXPECT_EQ(text(w.Text_start[2]->text()), "10:15:00");
    // The selection stays.
    EXPECT_TRUE(w.Row_Selected(2));
    EXPECT_TRUE(w.Row_Selected(4));

    w.Timer1_Timer();
    EXPECT_EQ(text(w.Label_PC_time->text()), "10:15:00");
    EXPECT_EQ(text(w.Label_heat_elapsed[2]->text()), "00:00:00");
    EXPECT_EQ(text(w.Label_heat_elapsed[4]->text()), "00:00:00");
    EXPECT_EQ(text(w.Label_heat_elapsed[3]->text()), "");

    platform::clock::advance((3600 + 2 * 60 + 3) * 1000);
    w.Timer1_Timer();
    EXPECT_EQ(text(w.Label_PC_time->text()), "11:17:03");
    EXPECT_EQ(text(w.Label_heat_elapsed[2]->text()), "01:02:03");
    EXPECT_EQ(text_colour(*w.Label_heat_elapsed[2]), QColor(0, 0, 255));
    // Heat 7 started at 10:00:00.
    EXPECT_EQ(text(w.Label_heat_elapsed[6]->text()), "01:17:03");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Marathon_Window_Test, ClockShowsTimeToGoRedAndNothingForHeatsNotRunning) {
    write_marathon_file(marathon_path());
    Form_Kestrova_marathon& w = marathon();
    w.show();
    w.Text_start[0]->setText("10:15:45");
    w.Text_start[1]->setText("not a time");
    w.Text_start[8]->setText("10:00:00");  // heat 9 is marked not running
    w.Timer1_Timer();
    EXPECT_EQ(text(w.Label_heat_elapsed[0]->text()), "-00:00:45");
    EXPECT_EQ(text_colour(*w.Label_heat_elapsed[0]), QColor(255, 0, 0));
    EXPECT_EQ(text(w.Label_heat_elapsed[1]->text()), "");
    EXPECT_EQ(text(w.Label_heat_elapsed[8]->text()), "");

    // A Ctrl-click marks heat 7 not running, a second one running again.
    QTest::mouseClick(w.Text_start[6], Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(w.Start_Italic(6));
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='7']/heat_running)"), "f");
    w.Timer1_Timer();
    EXPECT_EQ(text(w.Label_heat_elapsed[6]->text()), "");
    QTest::mouseClick(w.Text_start[6], Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(xpath(marathon_path(), "string(//heat[@id='7']/heat_running)"), "t");
    w.Timer1_Timer();
    EXPECT_EQ(text(w.Label_heat_elapsed[6]->text()), "00:15:00");

    // A hidden window's clock stands still.
    w.hide();
    platform::clock::advance(5000);
    w.Timer1_Timer();
    EXPECT_EQ(text(w.Label_PC_time->text()), "10:15:00");
    EXPECT_TRUE(reports.empty());
}

// The elapsed column reads a start time as the viewer and the set-time window read it: a
// 12-hour time with AM or PM, a date in front, or a 24-hour time. The clock is at 10:15:00.
TEST_F(Marathon_Window_Test, TheClockReadsAStartAsTheViewerDoes) {
    struct Case {
        std::string start, elapsed;
        bool before_start;
    };
    const std::vector<Case> cases = {
        {"10:20 AM", "-00:05:00", true}, {"4:30 AM", "05:45:00", false},
        {"16:30:00", "-06:15:00", true}, {"10:05:30 am", "00:09:30", false},
        {"12:15 PM", "-02:00:00", true}, {"2024-05-01 09:15:00", "01:00:00", false},
        {"13:00 PM", "", false},
    };
    write_marathon_file(marathon_path());
    Form_Kestrova_marathon& w = marathon();
    w.show();
    for (std::size_t row = 0; row < cases.size(); ++row) {
        w.Text_start[row]->setText(QString::fromStdString(cases[row].start));
    }
    w.Timer1_Timer();
    for (std::size_t row = 0; row < cases.size(); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE("start \"" + c.start + "\"");
        EXPECT_EQ(text(w.Label_heat_elapsed[row]->text()), c.elapsed);
        if (c.elapsed.empty()) continue;
        EXPECT_EQ(text_colour(*w.Label_heat_elapsed[row]),
                  c.before_start ? QColor(255, 0, 0) : QColor(0, 0, 255));
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Marathon_Window_Test, ViewerHooksReadTheSelectedStartAndFillTheSetTimeLabels) {
    write_marathon_file(marathon_path());
    Form_Kestrova_marathon& w = marathon();
    click_heat(6);
    prompts->answer_message(Answer::OK);  // "Created a new Marathon result file"
    const auto& hooks = Viewer_Marathon_Hooks::Current();
    ASSERT_TRUE(hooks.Selected_Start_Text);
    EXPECT_EQ(hooks.Selected_Start_Text(), "10:00:00");
    hooks.Show_Set_Time_Labels(" 10:20:00,04", "10:00:00", " 20:00,04");
    EXPECT_EQ(text(settime().Label_heattime->text()), " 10:20:00,04");
    EXPECT_EQ(text(settime().Label_starttime->text()), "10:00:00");
    EXPECT_EQ(text(settime().Label_elapsed->text()), " 20:00,04");

    // The viewer's Marathon item stops the clock for good.
    Viewer_Open_Hooks::Current().Stop_Marathon_Timer();
    EXPECT_FALSE(w.Timer1->isActive());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
