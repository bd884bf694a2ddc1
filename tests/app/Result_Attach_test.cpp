// Attaching finish times and the start-time correction as the program runs them: the
// viewer and the result window from the program's installation, times attached with the
// digit keys, the lane pop-up menu and an F-click, a status code and an override; the
// rows ranked with their gaps; what a fresh recording object reads back from the file.
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/viewer_program_test_support.h"
#include "core/Non_dependant_times.h"
#include "core/Window_Registry.h"
#include "platform/clock.h"
#include "recording/cls_AVI_handler.h"
#include "recording/obj_AVI.h"
#include "results/Frm_results.h"
#include "results/Lane_Result.h"
#include "results/Module_canoe_result_globals.h"
#include "support/scripted_prompts.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Field.h"

namespace {

using namespace viewer_program_test;
using Answer = platform::prompts::Answer;

// Lane marks 1 to 5 of the heat, at (100 i, 100 + 50 i).
QPoint mark(int lane) {
    return {100 * lane, 100 + 50 * lane};
}

// Runs a check once in each pass of pending events (a posted event that posts itself
// again is handled in the next pass, not the same one) until the check says done.
class Once_A_Pass : public QObject {
  public:
    explicit Once_A_Pass(std::function<bool()> check) : check_(std::move(check)) { post(); }
    int passes = 0;

  protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        ++passes;
        if (!check_() && passes < 50) post();
        return true;
    }

  private:
    void post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    std::function<bool()> check_;
};

class Result_Attach_Test : public Viewer_Program_Test {
  protected:
    void TearDown() override {
        platform::clock::use_real();
        Viewer_Program_Test::TearDown();
    }

    std::string heat(bool locked = true) const {
        return write_heat("heat.ve2", 6, [&](Cls_XML_header& h) {
            h.Num_Lanes(5);
            h.Start_lane(1);
            for (int lane = 1; lane <= 5; ++lane) h.Lane_pos(lane, mark(lane).x(), mark(lane).y());
            h.Lanes_Visible(true);
            h.Lanes_locked(locked);
        });
    }
    static void go_to(Frm_kanot_2& form, int field) {
        form.Slider_PLAY->setValue(field);
        Viewer_Field::Slider_play_Scroll(form);
    }
    static Frm_results& results() { return Window_Registry::Form<Frm_results>(); }
    static std::vector<std::string> row(int i) {
        Frm_results& w = results();
        return {w.Lbl_result_rank[i]->text().toStdString(),
                w.Lbl_result_lane[i]->text().toStdString(),
                w.Lbl_result_time[i]->text().toStdString(),
                w.Lbl_result_delta_time[i]->text().toStdString()};
    }
    // Right press on a lane mark opens the "Result" menu; its item is then chosen.
    static void menu_item(Frm_kanot_2& form, int lane, QAction* item) {
        // The release goes to the menu that the press opened, not to the picture.
        QTest::mousePress(form.Picture_large, Qt::RightButton, {}, mark(lane));
        EXPECT_TRUE(form.menu_Result->isVisible());
        QTest::mouseRelease(form.menu_Result, Qt::RightButton, {}, QPoint(1, 1));
        form.menu_Result->hide();
        item->trigger();
    }
};

TEST_F(Result_Attach_Test, Keys_menu_and_F_click_attach_times_that_a_new_opening_reads_back) {
    const std::string path = heat();
    Frm_kanot_2& form = open(path);
    ASSERT_TRUE(Module_recording::obj_AVI().File_open());

    go_to(form, 3);  // 10,03
    QTest::keyClick(form.Slider_PLAY, Qt::Key_2);
    go_to(form, 5);  // 10,07
    QTest::keyClick(form.Slider_PLAY, Qt::Key_3);
    // F held, a left press on lane 1: attached at the same time, later click: behind lane 3.
    QTest::keyPress(&form, Qt::Key_F);
    QTest::mousePress(form.Picture_large, Qt::LeftButton, {}, mark(1));
    QTest::mouseRelease(form.Picture_large, Qt::LeftButton, {}, mark(1));
    QTest::keyRelease(&form, Qt::Key_F);
    EXPECT_EQ(form.Slider_PLAY->value(), 5) << "the F-click shows lane 1's finish field";
    go_to(form, 6);  // 10,09
    menu_item(form, 4, form.item_set_time_plus);
    menu_item(form, 5, form.item_set_disq);

    // An override asks first; Cancel keeps the result.
    prompts->answer_message(Answer::Cancel);
    QTest::keyClick(form.Slider_PLAY, Qt::Key_2);
    EXPECT_EQ(Module_canoe::Lane_all_Heats_Array[2].time, 10'030);
    EXPECT_EQ(prompts->messages_shown().back(), "Override existing result?");

    EXPECT_EQ(row(0), (std::vector<std::string>{"1", "2", " 00:10,03", "+0,00"}));
    EXPECT_EQ(row(1), (std::vector<std::string>{"2", "3", " 00:10,07", "+0,04"}));
    EXPECT_EQ(row(2), (std::vector<std::string>{"3", "1", " 00:10,07", "+0,04"}));
    EXPECT_EQ(row(3), (std::vector<std::string>{"4", "4", " 00:10,10", "+0,07"}));
    EXPECT_EQ(row(4)[1], "5");
    EXPECT_EQ(row(4)[2], "DSQ");
    EXPECT_TRUE(prompts->all_answers_used());

    cls_AVI_handler reread;
    ASSERT_TRUE(reread.Open_File(path));
    struct Expected {
        int16_t lane;
        int32_t time;
        int32_t goal_field;
    };
    for (const Expected e : {Expected{1, 10'070, 5}, Expected{2, 10'030, 3}, Expected{3, 10'070, 5},
                             Expected{4, 10'100, 6}, Expected{5, Time_DSQ, 0}}) {
        EXPECT_EQ(reread.Heat_time(1, e.lane), e.time) << "lane " << e.lane;
        EXPECT_EQ(reread.Heat_Goalfield(1, e.lane), e.goal_field) << "lane " << e.lane;
    }
    EXPECT_LT(
        platform::clock::tick_difference(reread.Heat_Clicktime(1, 3), reread.Heat_Clicktime(1, 1)),
        1)
        << "lane 3 was attached first";
    for (const auto& r : reports)
        ADD_FAILURE() << r.errproc << ": " << r.errdesc << " " << r.err_extra;
}

TEST_F(Result_Attach_Test, A_row_press_shows_that_finishers_goal_field) {
    Frm_kanot_2& form = open(heat());
    go_to(form, 4);
    QTest::keyClick(form.Slider_PLAY, Qt::Key_1);
    go_to(form, 2);
    QTest::keyClick(form.Slider_PLAY, Qt::Key_5);
    go_to(form, 6);
    QTest::mousePress(results().Lbl_result_rank[1], Qt::LeftButton);
    QTest::mouseRelease(results().Lbl_result_rank[1], Qt::LeftButton);
    EXPECT_EQ(form.Slider_PLAY->value(), 4);
    EXPECT_EQ(form.Lbl_frameno->text().toStdString(), "0004");
    EXPECT_EQ(form.Lbl_elapsed_time->text().toStdString(), " 00:10,05");
}

TEST_F(Result_Attach_Test, A_read_only_recording_stores_nothing_and_says_so) {
    const std::string path = heat();
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    Frm_kanot_2& form = open(path);
    ASSERT_TRUE(Module_recording::obj_AVI().Read_only());
    const std::string before = test_support::read_file(path);
    prompts->answer_message(Answer::OK);
    QTest::keyClick(form.Slider_PLAY, Qt::Key_2);
    EXPECT_EQ(prompts->messages_shown().back(), "File is read-only!");
    EXPECT_EQ(Module_canoe::Lane_all_Heats_Array[2].time, Time_Empty);
    EXPECT_EQ(test_support::read_file(path), before);
}

// A frame the recording cannot read (the file cut short while it is open) has no time:
// none is shown for it, and a digit key there attaches nothing, not the time of the frame
// shown before.
TEST_F(Result_Attach_Test, A_frame_that_cannot_be_read_gives_no_time_to_attach) {
    const std::string path = heat();
    Frm_kanot_2& form = open(path);
    go_to(form, 9);
    ASSERT_FALSE(form.Lbl_elapsed_time->text().isEmpty());
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 144'000);
    prompts->answer_message(Answer::OK);
    go_to(form, 11);
    EXPECT_EQ(prompts->messages_shown().back().rfind("Frame 6 lies beyond the end of the file!", 0),
              0u);
    EXPECT_TRUE(form.Lbl_elapsed_time->text().isEmpty());
    prompts->answer_message(Answer::OK);
    QTest::keyClick(form.Slider_PLAY, Qt::Key_2);
    EXPECT_EQ(prompts->messages_shown().back(),
              "This field carries no capture time: no time can be attached.");
    EXPECT_EQ(Module_canoe::Lane_all_Heats_Array[2].time, Time_Empty);
    EXPECT_TRUE(prompts->all_answers_used());
}

TEST_F(Result_Attach_Test, A_correction_a_read_only_recording_refuses_is_not_kept) {
    const std::string path = heat();
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    open(path);
    const std::string before = test_support::read_file(path);
    Frm_results& w = results();
    // Seconds chosen, the up arrow clicked: one step, refused at the release.
    QTest::mouseClick(w.Lbl_hms_correction[2], Qt::LeftButton);
    Once_A_Pass release([&] {
        QTest::mouseRelease(w.Cmd_time[0], Qt::LeftButton);
        return true;
    });
    prompts->answer_message(Answer::OK);
    QTest::mousePress(w.Cmd_time[0], Qt::LeftButton);
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"File is read-only!"});
    EXPECT_EQ(test_support::read_file(path), before);
    // Neither the correction shown nor the one the results are ranked from kept the step.
    EXPECT_EQ(Module_canoe::g_Start_Correction, 0);
    EXPECT_EQ(Module_recording::obj_AVI().Heat_Start_Correction(1), 0);
    EXPECT_EQ(w.Lbl_hms_correction[2]->text().toStdString(), "00");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Result_Attach_Test,
       With_the_lanes_unlocked_a_press_grabs_a_mark_and_an_F_click_attaches_nothing) {
    Frm_kanot_2& form = open(heat(false));
    QTest::keyPress(&form, Qt::Key_F);
    QTest::mousePress(form.Picture_large, Qt::LeftButton, {}, mark(2));
    EXPECT_EQ(Module_canoe::g_Moving_Lane, 2);
    QTest::mouseMove(form.Picture_large, mark(2) + QPoint(30, 10));
    QCoreApplication::processEvents();  // moves are delivered with the events
    QTest::mouseRelease(form.Picture_large, Qt::LeftButton, {}, mark(2) + QPoint(30, 10));
    QTest::keyRelease(&form, Qt::Key_F);
    EXPECT_EQ(Module_canoe::col_Lanes.Item(2).X(), mark(2).x() + 30);
    EXPECT_EQ(Module_canoe::Lane_all_Heats_Array[2].time, Time_Empty);
}

TEST_F(Result_Attach_Test,
       A_held_correction_arrow_repeats_and_the_correction_reopens_with_the_file) {
    const std::string path = heat();
    Frm_kanot_2& form = open(path);
    go_to(form, 5);
    QTest::keyClick(form.Slider_PLAY, Qt::Key_1);  // 10,07
    go_to(form, 6);
    QTest::keyClick(form.Slider_PLAY, Qt::Key_2);  // 10,09
    Frm_results& w = results();
    platform::clock::use_fake(1'000, {});

    // Hundredths chosen; the arrow is let go when the events run after the sixth pause
    // (550 ms after the press).
    QTest::mouseClick(w.Lbl_hms_correction[3], Qt::LeftButton);
    Once_A_Pass release([&] {
        const int32_t held =
            platform::clock::tick_difference(Non_dependant::Get_Mill_Tick(), 1'000);
        if (held < 550) return false;
        QTest::mouseRelease(w.Cmd_time[0], Qt::LeftButton);
        return true;
    });
    QTest::mousePress(w.Cmd_time[0], Qt::LeftButton);
    EXPECT_LE(release.passes, 6);
    for (const auto& r : reports)
        ADD_FAILURE() << r.errproc << ": " << r.errdesc << " " << r.err_extra;
    // Steps at 0, 200, 350, 450 and 500 ms; the release comes with the events after the
    // fifth pause, 550 ms after the press.
    EXPECT_EQ(Module_canoe::g_Start_Correction, 50);
    EXPECT_EQ(platform::clock::tick_difference(Non_dependant::Get_Mill_Tick(), 1'000), 550);
    EXPECT_EQ(row(0), (std::vector<std::string>{"1", "1", " 00:10,02", "+0,00"}));
    EXPECT_EQ(row(1), (std::vector<std::string>{"2", "2", " 00:10,04", "+0,02"}));

    // The correction is heat 1's in the file, and comes back with the next opening.
    form.Close_File();
    open(path);
    EXPECT_EQ(Module_canoe::g_Start_Correction, 50);
    EXPECT_EQ(w.Lbl_hms_correction[3]->text().toStdString(), "05");
    EXPECT_EQ(row(0)[2], " 00:10,02");

    // A right press on a correction field puts it back to 0.
    QTest::mousePress(w.Lbl_hms_correction[1], Qt::RightButton);
    QTest::mouseRelease(w.Lbl_hms_correction[1], Qt::RightButton);
    EXPECT_EQ(Module_canoe::g_Start_Correction, 0);
    EXPECT_EQ(row(0)[2], " 00:10,07");
    EXPECT_TRUE(reports.empty());
}

}  // namespace
