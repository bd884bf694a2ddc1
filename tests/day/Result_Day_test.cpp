// The result half of a regatta day on heats the day has just recorded: the viewer opened
// from the capture window and by File > Open, fields stepped with the keys, finish times
// attached to four lanes (a digit key, an F-click for a tie, the lane pop-up menu for a
// disqualification), the start corrected, the results exported as CSV and course XML
// and printed as a result sheet and a picture series to PDF; every file read back with
// the tools others read it with.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "core/Module_canoe_globals.h"
#include "core/Non_dependant_computer.h"
#include "core/Window_Registry.h"
#include "day/day_test_support.h"
#include "platform/printer.h"
#include "recording/cls_AVI_handler.h"
#include "recording/obj_AVI.h"
#include "results/Frm_results.h"
#include "results/Lane_Result.h"
#include "results/Module_canoe_result_globals.h"
#include "support/file_checks.h"
#include "support/run_tool.h"
#include "support/xmllint.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Picture_Box.h"

namespace {

using namespace day_test;
namespace fs = std::filesystem;
using Row = std::vector<std::string>;
using platform::prompts::Answer;

// The race time of a field of the heat: its frame's time on the 40 ms frame grid from the
// start, the second field 20 ms later.
int32_t race_time(const Heat& heat, int field) {
    // Two fields share one frame, so fields 1 and 2 read entry 0, field 9 reads entry 4 and field
    // 14 entry 6. A field below 1 or past the recorded frames makes at() throw instead of reading
    // some other tick.
    const int32_t tick = heat.frame_ticks.at(static_cast<size_t>((field + 1) / 2 - 1));
    // The tick goes through the recording class's own Frame_stamp_of, while the start is
    // subtracted exactly as it was read from the clock.
    return cls_AVI_handler::Frame_stamp_of(tick) - heat.start_tick + (field % 2 == 0 ? 20 : 0);
}

// "00:10,07": minutes, seconds and hundredths.
std::string race_text(int32_t ms) {
    char buffer[32];
    // Hundredths are cut off, not rounded: 10,079 ms gives 0 minutes, 10 seconds and 79 / 10 = 7,
    // so "00:10,07". Hours are not split off, so minutes simply run past 59.
    std::snprintf(buffer, sizeof buffer, "%02d:%02d,%02d", ms / 60'000, ms / 1000 % 60,
                  ms % 1000 / 10);
    return buffer;
}

// "+0,04": the gap to the winner.
std::string gap_text(int32_t ms) {
    char buffer[32];
    // 320 ms gives "+0,32", and the winner's own gap of 0 gives "+0,00". The plus sign is fixed
    // text, so the gap passed in has to be zero or more.
    std::snprintf(buffer, sizeof buffer, "+%d,%02d", ms / 1000, ms % 1000 / 10);
    return buffer;
}

// The row index counts from 0 while places and lanes count from 1. Texts come back just as the
// labels hold them, so a time keeps the leading space that the expected rows put before race_text.
Row shown_row(const Frm_results& w, int i) {
    const auto r = static_cast<size_t>(i);
    return {text(w.Lbl_result_rank[r]), text(w.Lbl_result_lane[r]), text(w.Lbl_result_time[r]),
            text(w.Lbl_result_delta_time[r])};
}

// The rows of a CSV file as Python's csv module reads them.
std::vector<Row> csv_rows(const fs::path& file) {
    // Output that does not parse as a JSON array leaves an empty array here, so the function
    // returns no rows and the caller's check of the row count fails.
    const QJsonDocument json =
        QJsonDocument::fromJson(QByteArray::fromStdString(test_support::python_csv_cells(file)));
    std::vector<Row> rows;
    for (const QJsonValue& line : json.array()) {
        // Each line keeps its own number of cells, which lets the test tell a lane row of four
        // cells from the three of a disqualified lane and the single "end".
        Row cells;
        for (const QJsonValue& cell : line.toArray())
            cells.push_back(cell.toString().toStdString());
        rows.push_back(cells);
    }
    return rows;
}

// A click on a radio button's caption.
void choose(QRadioButton* option) {
    // The point is near the left edge because a radio button reacts only on its indicator and
    // caption; the middle of a wide button can lie beyond a short caption.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(12, option->height() / 2));
    EXPECT_TRUE(option->isChecked()) << option->text().toStdString();
}

// Adds PDF output to the recording day of Day_Test: the printer is pointed at a file before any
// window exists, and both PDF paths lie in the test's temporary home.
class Result_Day_Test : public Day_Test {
  protected:
    void SetUp() override {
        // The base class has to run first, since sheet_pdf() is built from the home folder it
        // prepares.
        Day_Test::SetUp();
        // The printer is a PDF file: the result window offers it from its load on.
        platform::printer::use_pdf_file(sheet_pdf());
    }
    fs::path sheet_pdf() const { return home() / "result sheet.pdf"; }
    fs::path series_pdf() const { return home() / "picture series.pdf"; }
};

// One long test whose blocks build on each other and cannot be reordered: the recorded heats
// supply the expected times, the lanes get their times before the correction shifts them, and the
// exports and prints then show the corrected values.
TEST_F(Result_Day_Test, Times_are_attached_corrected_exported_and_printed_from_the_recorded_heats) {
    // An empty vector comes back when the capture window did not open, so the size is asserted
    // before the two references below are bound.
    const std::vector<Heat> heats = capture_two_heats();
    ASSERT_EQ(heats.size(), 2u);
    const Heat& a1 = heats[0];
    const Heat& a2 = heats[1];
    auto* capture = Window_Registry::Find<Form_capture_multi_file>();
    ASSERT_NE(capture, nullptr);
    Frm_kanot_2* viewer = nullptr;
    Frm_results* results = nullptr;
    {
        SCOPED_TRACE("the capture window's Form > Exit");
        // The answer is queued before the trigger because the question is asked while the menu
        // item is still being handled. The same holds for the file answers further down.
        prompts->answer_message(Answer::OK);
        capture->item_exit->trigger();
        EXPECT_EQ(prompts->messages_shown().back(), "Exiting Kestrova, are you sure?");
        EXPECT_EQ(Window_Registry::Count(), 0);
        // The counter is raised by the callback that SetUp registers for the last unloaded window,
        // so 1 means it ran once for the whole exit.
        EXPECT_EQ(last_unloads, 1) << "the program ends with its last window";
    }
    restart_program();
    {
        SCOPED_TRACE("the next start: \"View recordings\" + Go");
        go(start_program(), Form_Kestrova_Full_Startup::Option_View);
        viewer = Window_Registry::Find<Frm_kanot_2>();
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(Window_Registry::Find<Form_capture_multi_file>(), nullptr);
        EXPECT_FALSE(Module_canoe::b_Capturing);
    }
    {
        SCOPED_TRACE("Open last captured heat, none in this run: the open dialog, heat A2");
        prompts->answer_file(a2.path);
        viewer->item_open_last->trigger();
        // One recorded request shows that the menu item asked for a file instead of opening one by
        // itself.
        EXPECT_EQ(prompts->file_requests().size(), 1u);
        results = Window_Registry::Find<Frm_results>();
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(Module_recording::obj_AVI().File_name(), a2.path);
        EXPECT_EQ(text(viewer->Lbl_frameno), "0001");
        // A newly opened heat stands at field 1, the first field of the first kept frame.
        EXPECT_EQ(text(viewer->Lbl_elapsed_time), " " + race_text(race_time(a2, 1)));
        EXPECT_EQ(text(results->Lbl_heat), "A2");
        EXPECT_EQ(text(results->Lbl_event_name), "Regatta");
        // No lane has a time yet, so the first row of the result list is still blank.
        EXPECT_EQ(text(results->Lbl_result_time[0]), "");
    }
    // Both pointers were asserted above, and the two windows stay open for the rest of the test.
    Frm_kanot_2& form = *viewer;
    Frm_results& w = *results;
    {
        SCOPED_TRACE("Form > Open File: heat A1");
        prompts->answer_file(a1.path);
        form.item_open->trigger();
        EXPECT_EQ(Module_recording::obj_AVI().File_name(), a1.path);
        EXPECT_EQ(text(w.Lbl_heat), "A1");
        // Seven kept frames of two fields each give 14 slider positions, counted from 1.
        EXPECT_EQ(form.Slider_PLAY->maximum(), 14);
    }
    const auto at_field = [&](int field) {
        EXPECT_EQ(form.Slider_PLAY->value(), field);
        // Pads to four digits for the fields used here: 3 becomes "0003" and 14 becomes "0014".
        // The two prefixes cover fields 1 to 99.
        EXPECT_EQ(text(form.Lbl_frameno), (field < 10 ? "000" : "00") + std::to_string(field));
        EXPECT_EQ(text(form.Lbl_elapsed_time), " " + race_text(race_time(a1, field)))
            << "field " << field;
    };
    {
        SCOPED_TRACE("stepping fields with the keys");
        form.Slider_PLAY->setFocus();
        // End comes before Home so that both limits are visited and the slider is left at field 1,
        // where the loop below takes up with field 2.
        QTest::keyClick(form.Slider_PLAY, Qt::Key_End);
        at_field(14);
        QTest::keyClick(form.Slider_PLAY, Qt::Key_Home);
        at_field(1);
        for (int field = 2; field <= 3; ++field) {
            QTest::keyClick(form.Slider_PLAY, Qt::Key_Right);
            at_field(field);
        }
    }
    // Field 3 is the first field of the second kept frame, and field 9 the first field of the
    // fifth, which is where the second capture of the heat begins. Both are odd, so neither
    // carries the extra 20 ms.
    const int32_t t1 = race_time(a1, 3);
    const int32_t t2 = race_time(a1, 9);
    {
        SCOPED_TRACE("lane 1 by its digit key at field 3");
        QTest::keyClick(form.Slider_PLAY, Qt::Key_1);
        EXPECT_EQ(shown_row(w, 0), (Row{"1", "1", " " + race_text(t1), "+0,00"}));
    }
    {
        SCOPED_TRACE("lanes 2 and 3 tie at field 9: a digit key, then an F-click on lane 3");
        // Six steps lead from field 3, where lane 1 was timed, to field 9.
        for (int field = 4; field <= 9; ++field) QTest::keyClick(form.Slider_PLAY, Qt::Key_Right);
        at_field(9);
        QTest::keyClick(form.Slider_PLAY, Qt::Key_2);
        // F stays down through the mouse press and release, since it is the held key that makes
        // the click attach a time. Lane 3 is meant because mark(3), at (300, 250), is where the
        // settings file put its lane mark.
        QTest::keyPress(&form, Qt::Key_F);
        QTest::mousePress(form.Picture_large, Qt::LeftButton, {}, mark(3));
        QTest::mouseRelease(form.Picture_large, Qt::LeftButton, {}, mark(3));
        QTest::keyRelease(&form, Qt::Key_F);
        EXPECT_EQ(shown_row(w, 1), (Row{"2", "2", " " + race_text(t2), gap_text(t2 - t1)}));
        // Equal times still take successive places: lane 2 is listed as 2 and lane 3 as 3, with
        // the same time and the same gap.
        EXPECT_EQ(shown_row(w, 2), (Row{"3", "3", " " + race_text(t2), gap_text(t2 - t1)}));
    }
    {
        SCOPED_TRACE("lane 4 disqualified from its pop-up menu");
        QTest::mousePress(form.Picture_large, Qt::RightButton, {}, mark(4));
        ASSERT_TRUE(form.menu_Result->isVisible());
        // The release goes to the menu the press opened; then a click on the item.
        QTest::mouseRelease(form.menu_Result, Qt::RightButton, {}, QPoint(1, 1));
        const QRect item = form.menu_Result->actionGeometry(form.item_set_disq);
        // actionGeometry is empty for an action the menu does not show, and its centre would then
        // be no place to click.
        ASSERT_FALSE(item.isEmpty());
        QTest::mouseClick(form.menu_Result, Qt::LeftButton, {}, item.center());
        EXPECT_FALSE(form.menu_Result->isVisible());
        const Row fourth = shown_row(w, 3);
        // Only place, lane and time are compared; the gap column of a disqualified lane is left
        // open here.
        EXPECT_EQ(Row(fourth.begin(), fourth.begin() + 3), (Row{"4", "4", "DSQ"}));
        EXPECT_EQ(text(w.Lbl_result_time[4]), "");
    }
    {
        SCOPED_TRACE("start correction: one hundredth later");
        // Clicking the hundredths label first picks the part of the correction that the arrow
        // changes. One step of it is 10 ms, as the check of g_Start_Correction shows.
        QTest::mouseClick(w.Lbl_hms_correction[3], Qt::LeftButton);
        // The arrow repeats while it is held; it is let go in the first pause.
        QTimer::singleShot(0, [&] { QTest::mouseRelease(w.Cmd_time[0], Qt::LeftButton); });
        QTest::mousePress(w.Cmd_time[0], Qt::LeftButton);
        EXPECT_EQ(Module_canoe::g_Start_Correction, 10);
        EXPECT_EQ(text(w.Lbl_hms_correction[3]), "01");
        EXPECT_EQ(shown_row(w, 0), (Row{"1", "1", " " + race_text(t1 - 10), "+0,00"}));
        // A later start shortens every race time by the same 10 ms, so the gap is still t2 - t1
        // without any correction.
        EXPECT_EQ(shown_row(w, 2), (Row{"3", "3", " " + race_text(t2 - 10), gap_text(t2 - t1)}));
    }
    {
        SCOPED_TRACE("the heat file read back by a fresh recording object");
        // A separate handler reads from disk, so these checks cover what was written to the heat
        // file and not what the viewer holds in memory.
        cls_AVI_handler file;
        ASSERT_TRUE(file.Open_File(a1.path));
        // The file keeps the uncorrected times and stores the correction of 10 ms beside them.
        // Writing t1 - 10 here as well would count the correction twice.
        EXPECT_EQ(file.Heat_time(1, 1), t1);
        EXPECT_EQ(file.Heat_time(1, 2), t2);
        EXPECT_EQ(file.Heat_time(1, 3), t2);
        EXPECT_EQ(file.Heat_time(1, 4), Time_DSQ);
        // Lane 5 was never touched and reads back as Time_Empty, a marker distinct from the
        // Time_DSQ of lane 4.
        EXPECT_EQ(file.Heat_time(1, 5), Time_Empty);
        EXPECT_EQ(file.Heat_Goalfield(1, 1), 3);
        EXPECT_EQ(file.Heat_Goalfield(1, 2), 9);
        EXPECT_EQ(file.Heat_Goalfield(1, 3), 9);
        EXPECT_EQ(file.Heat_Start_Correction(1), 10);
        EXPECT_EQ(file.num_frames(), 7);
        file.Close_File();
    }
    // The exports and prints below all show corrected times, without the leading space of the
    // window's labels.
    const std::string c1 = race_text(t1 - 10), c2 = race_text(t2 - 10), gap = gap_text(t2 - t1);
    {
        SCOPED_TRACE("CSV export");
        choose(w.Opt_exp_format[1]);
        QTest::mouseClick(w.Cmd_export, Qt::LeftButton);
        const fs::path file = exports() / "QJ_Result_HeatA1.csv";
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(w.Text_export_mess->toPlainText().toStdString(),
                  "Exported results to file:\n" + file.string());
        const std::vector<Row> rows = csv_rows(file);
        // One heading row, four lanes and the closing "end" make six. The sizes are asserted
        // before the cells are indexed, so a short file stops the test here.
        ASSERT_EQ(rows.size(), 6u) << test_support::read_file(file);
        ASSERT_EQ(rows[0].size(), 6u);
        EXPECT_EQ(rows[0][0], "Regatta");
        EXPECT_EQ(rows[0][1], "A1");
        // The seconds are left out of the comparison because the test's clock moves on with each
        // pumped frame.
        EXPECT_TRUE(rows[0][2].starts_with("2026-06-01 10:00:")) << rows[0][2];
        // The start's time of day, its first eight characters ("10:00:05").
        const int32_t start_s = a1.start_local / 1000;
        char start[16];
        // For 36,005 seconds this writes "10:00:05," and the cut to eight characters drops the
        // comma. The comma would count only for an hour of one digit, as in "9:00:05,".
        std::snprintf(start, sizeof start, "%d:%02d:%02d,", start_s / 3600, start_s / 60 % 60,
                      start_s % 60);
        EXPECT_EQ(rows[0][3], std::string(start).substr(0, 8));
        EXPECT_TRUE(rows[0][4].starts_with("10:00:")) << rows[0][4];
        EXPECT_EQ(rows[0][5], Non_dependant::Get_Computer_Name());
        EXPECT_EQ(rows[1], (Row{"1", "1", c1, "+0,00"}));
        EXPECT_EQ(rows[2], (Row{"2", "2", c2, gap}));
        EXPECT_EQ(rows[3], (Row{"3", "3", c2, gap}));
        EXPECT_EQ(rows[4], (Row{"4", "4", "DSQ"}));
        EXPECT_EQ(rows[5], Row{"end"});
        QTest::mouseClick(w.Cmd_result_export_OK, Qt::LeftButton);
        // isVisibleTo asks about the message panel's own state within the window, so the answer
        // does not depend on whether the window itself is on screen.
        EXPECT_FALSE(w.Frm_export_mess->isVisibleTo(&w));
    }
    {
        SCOPED_TRACE("course XML export");
        choose(w.Opt_exp_format[2]);
        QTest::mouseClick(w.Cmd_export, Qt::LeftButton);
        const fs::path file = exports() / "QJ_Result_HeatA1 2026.xml";
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(w.Text_export_mess->toPlainText().toStdString(),
                  "Exported results to file:\n" + file.string());
        ASSERT_TRUE(test_support::xmllint_available());
        const auto checked = test_support::xmllint_check(file);
        EXPECT_EQ(checked.exit_code, 0) << checked.output;
        EXPECT_EQ(xpath(file, "string(//racetype)"), "course");
        EXPECT_EQ(xpath(file, "string(//event)"), "Regatta");
        EXPECT_EQ(xpath(file, "string(//heat/@id)"), "A1");
        EXPECT_EQ(xpath(file, "count(//competitor)"), "4");
        const auto competitor = [&](int lane, const char* child) {
            // XPath's string() of a node that is not there is empty, so a missing competitor or
            // child shows up as a plain mismatch in the comparisons below.
            return xpath(file,
                         "string(//competitor[@nbr='" + std::to_string(lane) + "']/" + child + ")");
        };
        EXPECT_EQ(competitor(1, "place"), "1");
        EXPECT_EQ(competitor(1, "elapsed_time"), c1);
        EXPECT_EQ(competitor(2, "place"), "2");
        EXPECT_EQ(competitor(3, "place"), "3");
        EXPECT_EQ(competitor(3, "elapsed_time"), c2);
        EXPECT_EQ(competitor(3, "delta_time"), gap);
        EXPECT_EQ(competitor(4, "elapsed_time"), "DSQ");
        QTest::mouseClick(w.Cmd_result_export_OK, Qt::LeftButton);
    }
    {
        SCOPED_TRACE("result sheet to PDF");
        choose(w.Opt_printer[1]);
        w.item_print_results->trigger();
        ASSERT_TRUE(fs::exists(sheet_pdf()));
        const std::string page = test_support::pdf_text(sheet_pdf());
        EXPECT_NE(page.find("Results for Heat: A1"), std::string::npos) << page;
        EXPECT_TRUE(test_support::has_line(page, {"Place", "Lane", "Time", "Diff."})) << page;
        EXPECT_TRUE(test_support::has_line(page, {"1", "1", c1, "+0,00"})) << page;
        EXPECT_TRUE(test_support::has_line(page, {"2", "2", c2, gap})) << page;
        EXPECT_TRUE(test_support::has_line(page, {"3", "3", c2, gap})) << page;
        // The printed sheet spells the word out where the CSV and XML exports write "DSQ".
        EXPECT_TRUE(test_support::has_line(page, {"4", "4", "Disqualified"})) << page;
        EXPECT_NE(page.find("Regatta"), std::string::npos) << page;
        EXPECT_EQ(test_support::pdf_title(sheet_pdf()), "Regatta Heat: A1 Results");
    }
    {
        SCOPED_TRACE("picture series to PDF");
        // Only the target file changes; the printer chosen for the result sheet stays selected,
        // and the sheet is not overwritten.
        platform::printer::use_pdf_file(series_pdf());
        w.item_print_series->trigger();
        ASSERT_TRUE(fs::exists(series_pdf()));
        const std::string page = test_support::pdf_text(series_pdf());
        EXPECT_NE(page.find("Results for Heat: A1"), std::string::npos) << page;
        EXPECT_TRUE(test_support::has_line(page, {"1", "1", c1, "+0,00"})) << page;
        EXPECT_TRUE(test_support::has_line(page, {"3", "3", c2, gap})) << page;
        EXPECT_EQ(test_support::pdf_title(series_pdf()), "Regatta Heat: A1 Series");
        // One finish picture for each timed place.
        const auto images = test_support::run_tool({"pdfimages", "-list", series_pdf().string()});
        ASSERT_TRUE(images.ok()) << images.err;
        const auto lines = std::count(images.out.begin(), images.out.end(), '\n');
        // pdfimages -list prints two heading lines and then one line per image, so the count less
        // 2 is the number of images. Lanes 1 to 3 have times, which asks for at least three;
        // further images are allowed.
        EXPECT_GE(lines - 2, 3) << images.out;
        // Printing the series leaves the viewer on its first field.
        EXPECT_EQ(form.Slider_PLAY->value(), form.Slider_PLAY->minimum());
    }
    // An answer left over would mean that an expected message or file dialog never came up.
    EXPECT_TRUE(prompts->all_answers_used());
}

}  // namespace
