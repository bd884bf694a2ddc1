// The result window on the offscreen platform: its rows, captions and menus; the rows and
// lane marks filled by a rebuild from a real recording; Clear all results with its
// questions; a click on a row moving the viewer to the finisher's goal field; closing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

#include <string>
#include <vector>

#include "app/Program_Installation.h"
#include "core/End_Program.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Twips.h"
#include "core/Window_Registry.h"
#include "header/Cls_XML_header.h"
#include "platform/key_state.h"
#include "platform/single_instance.h"
#include "recording/obj_AVI.h"
#include "result_test_support.h"
#include "results/Frm_results.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Result_Display_Hooks.h"
#include "results/Result_Window_Hooks.h"
#include "results/Viewer_Result_List.h"
#include "results/Viewer_Results.h"
#include "support/temp_home.h"
#include "support/window_manager_close.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_printer.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Neighbours.h"

namespace {

using namespace results_test;
using platform::prompts::Answer;

// Two timed lanes 520 ms apart, a tie broken by the earlier attachment, a disqualified
// lane, the heat "A1" and a start correction of 1000 ms.
void Heat_A1(Cls_XML_header& h) {
    // The stored times still include the start correction: lane 4's 61,000 less 1,000 is shown as
    // 01:00,00. The click times decide the tie at 61,520, where lane 7 with 200 comes before lane
    // 2 with 300. Lane 1 gets no goal field, which the click and pointer tests rely on.
    h.Heat_result(1, 4, 61'000);
    h.Heat_Click_time(1, 4, 100);
    h.Heat_Goal_Field(1, 4, 3'050);
    h.Heat_result(1, 2, 61'520);
    h.Heat_Click_time(1, 2, 300);
    h.Heat_Goal_Field(1, 2, 3'076);
    h.Heat_result(1, 7, 61'520);
    h.Heat_Click_time(1, 7, 200);
    h.Heat_Goal_Field(1, 7, 3'077);
    h.Heat_result(1, 1, Time_DSQ);
    h.Heat_Click_time(1, 1, 400);
    h.Heat_Correction_mill(1, 1'000);
    h.Heat_ID(1, "A1");
    h.Creation_Date("2013-06-09 14:39:00");
    h.Event_name("Spring Regatta");
}

class Frm_results_Test : public Result_Test {
  protected:
    // The base fixture is set up first, because the ini file is written below the data home it
    // provides. The process-wide state the tests depend on is then put into a known condition
    // before a result window is loaded.
    void SetUp() override {
        Result_Test::SetUp();
        platform::single_instance::release();
        Module_canoe::Reset_Printer_Globals();
        // Ending the program only raises a counter, so a test can check whether closing a window
        // would have ended it.
        Set_End_Program_Hook([this](int) { ++program_ends; });
        test_support::write_file(data_home() / "Kestrova" / "Kestrova.ini", "[Canoe]\n");
        // Sixteen lane marks numbered 0 to 15.
        for (int16_t lane = 0; lane <= 15; ++lane) {
            Cls_lane mark;
            mark.Lane_number(lane);
            Module_canoe::col_Lanes.Add(mark);
        }
        Program_Installation::Install();
        // The current hooks are copied and one is replaced, so the others stay as they were. This
        // has to follow Install above, or the recording hook could be overwritten by it.
        Result_Display_Hooks::Hooks hooks = Result_Display_Hooks::Current();
        hooks.Slider_play_Scroll = [this] { viewer_calls.push_back("Slider_play_Scroll"); };
        Result_Display_Hooks::Install(hooks);
        Result_Window_Hooks::Install({
            .Draw_Graphics =
                [this](bool refresh, bool start_cam) {
                    viewer_calls.push_back(std::string("Draw_Graphics ") +
                                           (refresh ? "True" : "False") +
                                           (start_cam ? " True" : " False"));
                },
        });
    }

    // The windows go first, while the hooks and globals they may use are still in place, and the
    // base fixture goes last. The globals outlive a single test, so they are put back here for the
    // next one.
    void TearDown() override {
        Window_Registry::Discard_All();
        Viewer_Neighbours::Remove_All_Loaders();
        platform::single_instance::release();
        Module_canoe::Reset_Printer_Globals();
        Module_vek_Globals::b_Exiting = false;
        Result_Window_Hooks::Install({});
        Result_Test::TearDown();
    }

    // The registry returns the same window until it is unloaded or discarded. A test that needs
    // particular globals at load time must therefore set them before its first call of this
    // method.
    static Frm_results& window() { return Window_Registry::Form<Frm_results>(); }

    // Opens a recording with that header in the viewer's recording object and rebuilds.
    std::string open_heat(const std::function<void(Cls_XML_header&)>& edit) {
        // The check is EXPECT_TRUE because a gtest ASSERT cannot be used in a function that
        // returns a value. A failed open is therefore reported and the rebuild still runs.
        const std::string file = write_recording(edit);
        EXPECT_TRUE(Module_recording::obj_AVI().Open_File(file));
        Viewer_Results::Complete_Result_Array();
        // Calls recorded during the rebuild are dropped, so a test sees only those caused by its
        // own action.
        viewer_calls.clear();
        return file;
    }

    static std::vector<std::string> column(const std::vector<QLabel*>& labels) {
        std::vector<std::string> texts;
        for (const QLabel* label : labels) texts.push_back(label->text().toStdString());
        return texts;
    }

    // The texts come in the order rank, lane, time, delta. Tests index into this, so row(0)[1] is
    // the lane of the first place and row(0)[2] its time.
    static std::vector<std::string> row(int i) {
        Frm_results& w = window();
        return {w.Lbl_result_rank[i]->text().toStdString(),
                w.Lbl_result_lane[i]->text().toStdString(),
                w.Lbl_result_time[i]->text().toStdString(),
                w.Lbl_result_delta_time[i]->text().toStdString()};
    }

    // Items are counted from 1 while the marks were added from lane 0, so lane 4 is item 5. This
    // holds only as long as SetUp adds the marks in lane order without gaps.
    static int32_t mark_time(int16_t lane) { return Module_canoe::col_Lanes.Item(lane + 1).time(); }

    // An action's visibility does not depend on its menu being open, so hidden items can be left
    // out without showing the menu.
    static std::vector<std::string> captions(const QMenu* menu) {
        std::vector<std::string> texts;
        for (const QAction* item : menu->actions())
            if (item->isVisible()) texts.push_back(item->text().toStdString());
        return texts;
    }

    // Viewer hooks called by the window, in call order, with the arguments of Draw_Graphics
    // spelled "True" or "False".
    std::vector<std::string> viewer_calls;
    int program_ends = 0;
};

TEST_F(Frm_results_Test, Loaded_without_a_recording_it_shows_twelve_blank_rows_and_its_captions) {
    Frm_results& w = window();

    EXPECT_EQ(w.windowTitle(), "Kestrova Results");
    EXPECT_EQ(w.LBL_XID->text(), "Heat ID:");
    EXPECT_EQ(w.lbl_result_header->text(), "      Lane           Time        Delta");
    EXPECT_EQ(w.Frm_time_select->title(), "Start correction");
    EXPECT_EQ(w.Frm_export->title(), "Results export");
    EXPECT_EQ(w.Frm_printer->title(), "Printer");
    EXPECT_EQ(w.Frm_create_time->title(), "Video file created at:");
    EXPECT_TRUE(w.Lbl_heat->text().isEmpty());
    for (const auto* labels :
         {&w.Lbl_result_rank, &w.Lbl_result_lane, &w.Lbl_result_time, &w.Lbl_result_delta_time}) {
        // This stops the test if a column is short, since the geometry loop below indexes up to
        // row 11 in each of the four.
        ASSERT_EQ(labels->size(), 12u);
        EXPECT_EQ(column(*labels), std::vector<std::string>(12, ""));
    }
    // Each row lies below the one before it, 375 twips (25 pixels) apart, in four columns.
    for (int i = 0; i < 12; ++i) {
        // At 15 twips to a pixel, 375 twips make 25 pixels, so row 3 starts at 160 + 75 = 235. The
        // row height equals the step, which leaves neither gap nor overlap.
        EXPECT_EQ(w.Lbl_result_rank[i]->geometry(), QRect(0, 160 + 25 * i, 25, 25)) << i;
        EXPECT_EQ(w.Lbl_result_lane[i]->x(), 32);
        EXPECT_EQ(w.Lbl_result_time[i]->x(), 72);
        EXPECT_EQ(w.Lbl_result_delta_time[i]->geometry(), QRect(168, 160 + 25 * i, 78, 25));
    }
    // The window reaches just past the export frame.
    const QWidget* client = w.centralWidget();
    EXPECT_EQ(client->width(), Twips_To_Pixels(2400 + 1935 + 100));
    EXPECT_EQ(client->height(), Twips_To_Pixels(6960 + 3855 + 100));
    EXPECT_EQ(Module_canoe::m_Timed_Places, 0);
}

TEST_F(Frm_results_Test,
       Its_menus_offer_the_print_commands_clear_and_exit_and_hide_debug_when_built) {
    Frm_results& w = window();
    EXPECT_EQ(w.menu_form->title(), "Form");
    EXPECT_EQ(captions(w.menu_form),
              (std::vector<std::string>{"Print results", "Print single picture",
                                        "Print picture series", "Clear all results", "Exit"}));
    EXPECT_EQ(w.item_exit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(w.menu_debug->title(), "Debug");
    EXPECT_EQ(captions(w.menu_debug),
              (std::vector<std::string>{"Preview", "Printer test", "Get mapped drive",
                                        "Test position", "Load results"}));
    // The menu is hidden through its own action in the menu bar; its items keep their visibility,
    // which is why their captions could still be listed above.
    EXPECT_FALSE(w.menu_debug->menuAction()->isVisible());

    // With no recording open each print command says so and prints nothing.
    for (int i = 0; i < 3; ++i) prompts->answer_message(Answer::OK);
    w.item_print_results->trigger();
    w.item_print->trigger();
    w.item_print_series->trigger();
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>(3, "No file open!"));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Frm_results_Test, The_debug_menu_shows_in_a_development_run_or_with_ctrl_held) {
    Module_vek_Globals::b_Compiled = false;
    EXPECT_TRUE(window().menu_debug->menuAction()->isVisible());
    // Discarding the first window makes the next window() load another, so the second check does
    // not read a menu left visible by the development setting.
    Window_Registry::Discard_All();

    Module_vek_Globals::b_Compiled = true;
    platform::key_state::install();
    platform::key_state::clear();
    // The key goes to a widget unrelated to the result window, so the Ctrl state has to be noticed
    // whichever widget receives the key.
    QWidget focus;
    QTest::keyPress(&focus, Qt::Key_Control);
    EXPECT_TRUE(window().menu_debug->menuAction()->isVisible());
    // Ctrl is released and the state cleared so that the key does not count as held in a later
    // test.
    QTest::keyRelease(&focus, Qt::Key_Control);
    platform::key_state::clear();
}

TEST_F(Frm_results_Test,
       Without_a_printer_the_printer_choice_reads_no_printer_and_preview_is_chosen) {
    Frm_results& w = window();
    EXPECT_EQ(w.Opt_printer[0]->text(), "Preview");
    EXPECT_TRUE(w.Opt_printer[0]->isChecked());
    EXPECT_EQ(w.Opt_printer[1]->text(), "No printer");
    EXPECT_FALSE(w.Opt_printer[1]->isEnabled());
}

TEST_F(Frm_results_Test, A_rebuild_fills_the_rows_the_lane_marks_and_the_heat_labels) {
    open_heat(Heat_A1);
    Frm_results& w = window();

    // Lane 7 tied with lane 2 and was attached earlier.
    EXPECT_EQ(row(0), (std::vector<std::string>{"1", "4", " 01:00,00", "+0,00"}));
    EXPECT_EQ(row(1), (std::vector<std::string>{"2", "7", " 01:00,52", "+0,52"}));
    EXPECT_EQ(row(2), (std::vector<std::string>{"3", "2", " 01:00,52", "+0,52"}));
    // A disqualified lane still takes the next place number and a row after the timed lanes, but
    // has no delta.
    EXPECT_EQ(row(3), (std::vector<std::string>{"4", "1", "DSQ", ""}));
    for (int i = 4; i < 12; ++i) EXPECT_EQ(row(i), std::vector<std::string>(4, "")) << i;
    EXPECT_EQ(w.Lbl_heat->text(), "A1");
    EXPECT_EQ(w.Lbl_capture_time->text(), "2013-06-09 14:39:00");
    // Four rows are filled but only three count as timed, because the disqualified lane is left
    // out.
    EXPECT_EQ(Module_canoe::m_Timed_Places, 3);
    // The mark keeps the stored time, 61,000, not the corrected 60,000 that the row shows. Lane 0
    // has no result, so its mark holds 0.
    EXPECT_EQ(mark_time(4), 61'000);
    EXPECT_EQ(mark_time(7), 61'520);
    EXPECT_EQ(mark_time(1), Time_DSQ);
    EXPECT_EQ(mark_time(0), 0);
    EXPECT_TRUE(reports.empty());

    Viewer_Result_List::Set_Captions();
    EXPECT_EQ(w.Lbl_event_name->text(), "Spring Regatta");
}

TEST_F(Frm_results_Test, Opening_a_recording_in_the_viewer_ranks_its_heat_and_closing_clears_it) {
    const std::string file = write_recording([](Cls_XML_header& h) {
        Heat_A1(h);
        // The start of 36,000,000 ms is ten hours after midnight. The small frame count keeps the
        // slider's range far below lane 4's goal field of 3,050, so the move to first place stops
        // at the end of the range.
        h.Frames_no(2);
        h.Start_local_mill(1, 36'000'000);
    });
    Frm_kanot_2& viewer = Window_Registry::Form<Frm_kanot_2>();
    viewer.Handle_Open_File(file);
    ASSERT_TRUE(Module_recording::obj_AVI().File_open());
    Frm_results& w = window();
    EXPECT_EQ(row(0), (std::vector<std::string>{"1", "4", " 01:00,00", "+0,00"}));
    EXPECT_EQ(row(3), (std::vector<std::string>{"4", "1", "DSQ", ""}));
    EXPECT_EQ(w.Lbl_heat->text(), "A1");
    EXPECT_EQ(w.Lbl_event_name->text(), "Spring Regatta");
    EXPECT_EQ(w.orig_Start_Local_Time, 36'000'000);
    // The first place's goal field lies beyond the four fields: the slider's last.
    EXPECT_EQ(viewer.Slider_PLAY->value(), 4);

    // Closing through the viewer's menu item also has to reset the result window, unlike
    // Close_File on the recording object alone, after which the rows keep their text.
    viewer.item_close->trigger();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(row(i), std::vector<std::string>(4, "")) << i;
    EXPECT_TRUE(w.Lbl_heat->text().isEmpty());
    EXPECT_EQ(w.orig_Start_Local_Time, 0);
    // With nothing open the event label shows the program's event name.
    EXPECT_EQ(w.Lbl_event_name->text(), "NOEVENT");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Frm_results_Test, More_than_twelve_entries_fill_the_twelve_rows_and_still_set_every_mark) {
    open_heat([](Cls_XML_header& h) {
        // Fourteen timed lanes, 0 to 13, and one that did not finish make fifteen entries for
        // twelve rows. Lane 11 is twelfth with 30,000 + 1,100 = 31,100 ms, and no correction is
        // set, so it reads 00:31,10. Lanes 12 and 13 have no row but still count as timed and
        // still set their marks.
        for (int16_t lane = 0; lane <= 13; ++lane) h.Heat_result(1, lane, 30'000 + 100 * lane);
        h.Heat_result(1, 14, Time_DNF);
        h.Heat_ID(1, "B2");
    });
    EXPECT_EQ(row(11), (std::vector<std::string>{"12", "11", " 00:31,10", "+1,10"}));
    EXPECT_EQ(mark_time(13), 31'300);
    EXPECT_EQ(mark_time(14), Time_DNF);
    EXPECT_EQ(Module_canoe::m_Timed_Places, 14);
    EXPECT_EQ(window().Lbl_heat->text(), "B2");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Frm_results_Test, Without_a_recording_a_fill_only_resets_the_count_of_timed_places) {
    open_heat(Heat_A1);
    Module_recording::obj_AVI().Close_File();
    // A value the heat could not have produced, so the 0 below must come from Fill_Results itself.
    Module_canoe::m_Timed_Places = 9;

    Viewer_Result_List::Fill_Results();

    EXPECT_EQ(Module_canoe::m_Timed_Places, 0);
    // With no recording open, Fill_Results returns the count to 0 and leaves the old rows and
    // marks alone. Blanking the rows takes a separate call of Clear_Results.
    EXPECT_EQ(row(0)[1], "4");
    EXPECT_EQ(mark_time(4), 61'000);

    Module_canoe::g_Event_Name = "NOEVENT";
    Viewer_Result_List::Set_Captions();
    EXPECT_EQ(window().Lbl_event_name->text(), "NOEVENT");
    Viewer_Result_List::Clear_Results();
    EXPECT_EQ(row(0), std::vector<std::string>(4, ""));
    EXPECT_TRUE(window().Lbl_heat->text().isEmpty());
}

TEST_F(Frm_results_Test, Clear_all_results_without_a_recording_asks_nothing) {
    // No answer has been queued, and the prompt list must stay empty: the command stops before its
    // question when no recording is open.
    window().item_clear_all_results->trigger();
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(viewer_calls.empty());
}

TEST_F(Frm_results_Test, Clear_all_results_on_a_read_only_recording_only_says_so) {
    const std::string file = open_heat(Heat_A1);
    // The flag is set on the recording object that is already open, after the rebuild, so the rows
    // and marks are filled and can be seen to survive the refusal.
    Module_recording::obj_AVI().Read_only(true);
    prompts->answer_message(Answer::OK);

    window().item_clear_all_results->trigger();

    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Can\u00B4t alter this file, it is Read only!"});
    EXPECT_EQ(mark_time(4), 61'000);
    EXPECT_EQ(row(0)[1], "4");
    EXPECT_TRUE(viewer_calls.empty());
}

TEST_F(Frm_results_Test, Clear_all_results_cancelled_keeps_the_results_and_takes_the_marks_times) {
    const std::string file = open_heat(Heat_A1);
    prompts->answer_message(Answer::Cancel);

    window().item_clear_all_results->trigger();

    ASSERT_EQ(prompts->shown().size(), 1u);
    const auto& question = prompts->shown()[0];
    EXPECT_EQ(question.text, "This will clear all stored results for this heat, are you sure?");
    EXPECT_EQ(question.title, "Clear results");
    EXPECT_EQ(question.buttons, platform::prompts::Buttons::OK_Cancel);
    // With Cancel as the default answer, a hasty Enter does not clear the heat.
    EXPECT_EQ(question.default_answer, Answer::Cancel);
    EXPECT_EQ(row(0)[2], " 01:00,00");
    EXPECT_EQ(mark_time(4), 0);
    EXPECT_EQ(viewer_calls, std::vector<std::string>{"Draw_Graphics True False"});
    // The file itself is searched for lane 4's stored time, because the rows alone could not show
    // that nothing was erased on disk.
    EXPECT_NE(file_header(file).find("61000"), std::string::npos);
}

TEST_F(Frm_results_Test, Clear_all_results_confirmed_empties_the_stored_results_and_the_rows) {
    const std::string file = open_heat(Heat_A1);
    prompts->answer_message(Answer::OK);

    window().item_clear_all_results->trigger();

    EXPECT_EQ(row(0), std::vector<std::string>(4, ""));
    EXPECT_EQ(Module_canoe::m_Timed_Places, 0);
    // Lane 1 was disqualified, so this shows that a mark holding a status code is reset just like
    // one holding a time.
    EXPECT_EQ(mark_time(1), 0);
    // Only the last call is compared: what matters is that the picture is redrawn at the end,
    // whatever was recorded before it.
    EXPECT_EQ(viewer_calls.back(), "Draw_Graphics True False");
    // Read back from the file: nothing is left of the heat's results.
    cls_AVI_handler again;
    // A second handler reads the file afresh, so values kept in the viewer's recording object
    // cannot hide a result that was never removed. All sixteen lanes are checked, including those
    // that had no result.
    ASSERT_TRUE(again.Open_File(file));
    for (int16_t lane = 0; lane <= 15; ++lane) EXPECT_EQ(again.Heat_time(1, lane), 0) << lane;
    again.Close_File();
    EXPECT_TRUE(reports.empty());
}

TEST_F(Frm_results_Test, A_click_on_a_rows_place_moves_the_viewer_to_that_finishers_goal_field) {
    Frm_kanot_2& viewer = Window_Registry::Form<Frm_kanot_2>();
    // The range is wide enough for the goal fields near 3,000, which a shorter slider would cut
    // off at its end. Starting from 1 makes the move visible.
    viewer.Slider_PLAY->setRange(1, 10'000);
    viewer.Slider_PLAY->setValue(1);
    open_heat(Heat_A1);
    Frm_results& w = window();
    w.show();

    // An empty picture is set beforehand, so the white pixels counted below come from what the
    // click draws.
    viewer.Picture_large->Set_Picture(QImage());
    QTest::mouseClick(w.Lbl_result_rank[1], Qt::LeftButton);
    EXPECT_EQ(viewer.Slider_PLAY->value(), 3'077);  // lane 7, second place
    EXPECT_EQ(viewer_calls, (std::vector<std::string>{"Slider_play_Scroll"}));
    // The place number in white in the picture's lower right, nowhere else.
    const QImage picture = viewer.Picture_large->Image();
    int white_inside = 0, white_outside = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != qRgb(255, 255, 255)) continue;
            // The number may cover 80 to 97 percent of the width and 80 to 95 percent of the
            // height. In a picture of 1,000 by 1,000, that is columns 800 to 969 and rows 800 to
            // 949.
            const bool inside = x >= 0.8 * picture.width() && x < 0.97 * picture.width() &&
                                y >= 0.8 * picture.height() && y < 0.95 * picture.height();
            // The conditional yields the chosen counter itself, not a copy, so the increment
            // reaches that variable.
            ++(inside ? white_inside : white_outside);
        }
    }
    // A lower bound is used because the exact number of pure white pixels depends on the font and
    // its smoothing.
    EXPECT_GT(white_inside, 20);
    EXPECT_EQ(white_outside, 0);

    // The right button leads to the goal field as well, here back to first place, lane 4.
    QTest::mouseClick(w.Lbl_result_rank[0], Qt::RightButton);
    EXPECT_EQ(viewer.Slider_PLAY->value(), 3'050);

    // The disqualified lane's row and a blank row lead nowhere.
    viewer_calls.clear();
    QTest::mouseClick(w.Lbl_result_rank[3], Qt::LeftButton);
    QTest::mouseClick(w.Lbl_result_rank[11], Qt::LeftButton);
    EXPECT_EQ(viewer.Slider_PLAY->value(), 3'050);
    EXPECT_TRUE(viewer_calls.empty());

    // Nor does any row once the recording is closed.
    Module_recording::obj_AVI().Close_File();
    // Row 2 belongs to lane 2 with goal field 3,076, so a click that was still obeyed would move
    // the slider away from 3,050.
    QTest::mouseClick(w.Lbl_result_rank[2], Qt::LeftButton);
    EXPECT_EQ(viewer.Slider_PLAY->value(), 3'050);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Frm_results_Test, The_pointer_over_a_rows_place_shows_the_frame_only_where_a_click_leads) {
    open_heat(Heat_A1);
    Frm_results& w = window();
    // The mouse moving over a row's place, as the window receives it.
    const auto hover = [&](int row) {
        QLabel* place = w.Lbl_result_rank[static_cast<std::size_t>(row)];
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), place->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(place, &move);
        return place->cursor();
    };
    // A QCursor has a pixmap only when it was made from one. A null pixmap therefore stands for a
    // standard pointer shape, and a non-null one for the frame.
    EXPECT_FALSE(hover(0).pixmap().isNull());
    EXPECT_EQ(hover(0).hotSpot(), QPoint(0, 0));
    EXPECT_TRUE(hover(3).pixmap().isNull());  // disqualified
    EXPECT_TRUE(hover(8).pixmap().isNull());  // blank
    EXPECT_EQ(w.Lbl_result_rank[8]->cursor().shape(), Qt::ArrowCursor);

    // Once Clear all results has blanked the rows, the row that led to a goal field shows
    // the plain pointer at once and keeps it under the mouse.
    prompts->answer_message(Answer::OK);
    w.item_clear_all_results->trigger();
    ASSERT_TRUE(w.Lbl_result_rank[0]->text().isEmpty());
    // Qt sets WA_SetCursor when a widget is given its own cursor and clears it on unsetCursor.
    // Checking it before and after the hover shows that the cursor was removed at once and that
    // moving the mouse does not put it back.
    EXPECT_FALSE(w.Lbl_result_rank[0]->testAttribute(Qt::WA_SetCursor));
    EXPECT_TRUE(hover(0).pixmap().isNull());
    EXPECT_FALSE(w.Lbl_result_rank[0]->testAttribute(Qt::WA_SetCursor));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Frm_results_Test, The_correction_shows_its_sign_and_colour_and_the_corrected_start) {
    // Times are in milliseconds, and the four fields are hours, minutes, seconds and hundredths:
    // 61,230 ms gives 00, 01, 01, 23.
    constexpr int32_t h = 3'600'000, m = 60'000, s = 1'000;
    using Fields = std::vector<std::string>;
    // The corrected start is start plus correction. Ten hours less 1,500 ms gives 09:59:58,50. For
    // 23:59:59 plus 2,500 ms the sum is 86,401,500; less a day of 86,400,000, that leaves 1,500
    // ms, shown as 00:00:01,50. For 1,000 less 62,500 the sum is -61,500 ms: one minute, one
    // second and fifty hundredths, each with a minus, while the zero hours stay "00".
    const struct {
        const char* what;
        int32_t start, correction;
        bool minus;
        Fields correction_fields, corrected_fields;
    } cases[] = {
        {"a negative correction",
         10 * h,
         -1'500,
         true,
         {"00", "00", "01", "50"},
         {"09", "59", "58", "50"}},
        {"a positive correction",
         10 * h,
         61'230,
         false,
         {"00", "01", "01", "23"},
         {"10", "01", "01", "23"}},
        {"no correction",
         9 * h + 5 * m + 3'120,
         0,
         false,
         {"00", "00", "00", "00"},
         {"09", "05", "03", "12"}},
        // Past midnight the clock of the next day.
        {"past midnight",
         23 * h + 59 * m + 59 * s,
         2'500,
         false,
         {"00", "00", "02", "50"},
         {"00", "00", "01", "50"}},
        // Before midnight the non-zero components carry the minus sign.
        {"before midnight",
         1'000,
         -62'500,
         true,
         {"00", "01", "02", "50"},
         {"00", "-01", "-01", "-50"}},
    };
    // The same window serves each case in turn, so the sign and colour left by a negative
    // correction must be undone by the positive one after it.
    Frm_results& w = window();
    const auto texts = [](const std::array<QLabel*, 4>& fields) {
        Fields out;
        for (const QLabel* field : fields) out.push_back(field->text().toStdString());
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The start is set and displayed before the correction, because Display_Compensate_Mill
        // works out the corrected start from both values.
        w.orig_Start_Local_Time = c.start;
        w.Display_Original_Start_Time();
        Module_canoe::g_Start_Correction = c.correction;
        w.Display_Compensate_Mill();
        // The window has not been shown yet, so isVisible() would be false in each case.
        // isVisibleTo asks whether the sign would appear once its frame does.
        EXPECT_EQ(w.Lbl_Minus->isVisibleTo(w.Frm_correction), c.minus);
        EXPECT_EQ(w.Lbl_Minus->text(), "-");
        EXPECT_EQ(texts(w.Lbl_hms_correction), c.correction_fields);
        for (const QLabel* field : w.Lbl_hms_correction) {
            // A correction of zero counts as not negative and is shown in blue.
            EXPECT_EQ(field->palette().color(QPalette::WindowText),
                      c.minus ? QColor(255, 0, 0) : QColor(0, 0, 255));
        }
        EXPECT_EQ(texts(w.Lbl_hms_corrected), c.corrected_fields);
        // The stored sum is not wrapped at midnight, only its display is: the past-midnight case
        // holds 86,401,500 here.
        EXPECT_EQ(w.Corrected_Start_Local_Time, c.start + c.correction);
    }
    // The rendered window shows the sign in the correction's dark red.
    w.show();
    Module_canoe::g_Start_Correction = -1'500;
    w.Display_Compensate_Mill();
    // Rendering the label tests the colour really painted, which a style sheet could make differ
    // from the palette. One pixel of exactly this red is enough, since smoothed edges may have
    // other shades.
    const QImage sign = w.Lbl_Minus->grab().toImage();
    bool dark_red = false;
    for (int y = 0; y < sign.height(); ++y)
        for (int x = 0; x < sign.width(); ++x)
            dark_red = dark_red || sign.pixelColor(x, y) == QColor(192, 0, 0);
    EXPECT_TRUE(dark_red);
}

TEST_F(Frm_results_Test, It_opens_against_the_viewers_right_edge) {
    Frm_kanot_2& viewer = Window_Registry::Form<Frm_kanot_2>();
    // The viewer is moved before the first call of window(), because the result window takes its
    // position while loading.
    viewer.move(30, 20);
    const QRect frame = viewer.frameGeometry();
    // The left edge is x plus width, since QRect::right() gives one pixel less. The top is 0 and
    // does not follow the viewer's 20.
    EXPECT_EQ(window().pos(), QPoint(frame.x() + frame.width(), 0));
}

TEST_F(Frm_results_Test, GoTo_Field_of_a_place_without_a_goal_field_shows_field_0) {
    Frm_kanot_2& viewer = Window_Registry::Form<Frm_kanot_2>();
    // The range includes 0, so reaching it is not an effect of the slider's lower limit, and
    // starting at 50 makes the move visible.
    viewer.Slider_PLAY->setRange(0, 100);
    viewer.Slider_PLAY->setValue(50);
    window().GoTo_Field(0);  // nothing ranked yet: place 1 holds no goal field
    EXPECT_EQ(viewer.Slider_PLAY->value(), 0);
    EXPECT_EQ(viewer_calls, std::vector<std::string>{"Slider_play_Scroll"});
}

TEST_F(Frm_results_Test, Closing_stores_left_and_top_but_not_from_far_left) {
    const std::string ini = (data_home() / "Kestrova" / "Kestrova.ini").string();
    Module_vek_Globals::g_Ini_Path = ini;
    Frm_results& w = window();
    w.move(300, 45);
    ASSERT_TRUE(Window_Registry::Unload(Frm_results::Form_Name));
    const std::string stored =
        Non_dependant::Read_Ini_Value("windowpos", "Frm_results", ini, "<none>");
    // Positions are stored in twips, 15 to a pixel: 300 gives 4,500 and 45 gives 675.
    EXPECT_EQ(stored, "4500,675,0,0");

    test_support::write_file(ini, "[Canoe]\n");
    Frm_results& again = window();
    again.move(-14, 45);  // -210 twips
    ASSERT_TRUE(Window_Registry::Unload(Frm_results::Form_Name));
    EXPECT_EQ(Non_dependant::Read_Ini_Value("windowpos", "Frm_results", ini, "<none>"), "<none>");
}

TEST_F(Frm_results_Test, A_close_from_the_window_manager_hides_it_with_the_heat_it_shows) {
    open_heat(Heat_A1);
    Frm_results& w = window();
    w.show();
    // The heat's correction of 1,000 ms fills the seconds field with "01". It serves as a sign
    // that the window kept its contents.
    ASSERT_EQ(w.Lbl_hms_correction[2]->text().toStdString(), "01");
    test_support::Close_From_Window_Manager(w);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(program_ends, 0);
    // The viewer shows the same window again, the heat's correction still in it.
    QWidget* again = Viewer_Neighbours::Load(Viewer_Neighbours::Results);
    // The same address shows that the close only hid the window; one loaded afresh would have lost
    // its fields.
    EXPECT_EQ(again, &w);
    EXPECT_EQ(w.Lbl_hms_correction[2]->text().toStdString(), "01");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Frm_results_Test, The_viewer_loads_it_by_its_name_and_a_closed_window_loads_afresh) {
    QWidget* loaded = Viewer_Neighbours::Load(Viewer_Neighbours::Results);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded, &window());
    // Load hands back the window without showing it, so that is left to the caller.
    EXPECT_FALSE(loaded->isVisible());
}

TEST_F(Frm_results_Test, Pad_left_fills_with_blanks_up_to_the_length) {
    // The blanks go after the text: "A1" gets three to reach length 5. A text longer than the
    // length is returned whole, not cut.
    EXPECT_EQ(Frm_results::Pad_left("A1", 5), "A1   ");
    EXPECT_EQ(Frm_results::Pad_left("Regatta", 3), "Regatta");
    EXPECT_EQ(Frm_results::Pad_left("", 0), "");
}

}  // namespace

// The fixture lives in the unnamed namespace closed above, yet can be used here because its names
// stay visible to the rest of the same source file.
TEST_F(Frm_results_Test, Get_mapped_drive_names_the_export_folder_on_the_network_or_as_local) {
    Frm_results& w = window();
    w.Lbl_export_folder->setText(QString::fromStdString(home().string() + "/"));
    // The command shows three messages in a row, the second of them empty, and each needs its own
    // answer.
    for (int i = 0; i < 3; ++i) prompts->answer_message(Answer::OK);
    w.item_maped_drive->trigger();
    // A folder inside a local file system: the lookup says it is no network device (and
    // gives no path), and the share name is the path itself.
    EXPECT_EQ(prompts->messages_shown(),
              (std::vector<std::string>{"Error: Bad Device", "", home().string()}));
    EXPECT_TRUE(reports.empty());
}
