// A marathon heat on a regatta day: the start list begun in the marathon window, a heat
// selected and started by the start contact through the capture window, its finish
// captured an hour later, and two competitors' times set from the viewer's fields; the
// start list and the result file read back with xmllint. Marathon mode left beside the
// capture window while the viewer is hidden.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <cstdio>
#include <functional>

#include "core/Module_canoe_globals.h"
#include "core/Window_Registry.h"
#include "day/day_test_support.h"
#include "marathon/Form_Kestrova_marathon.h"
#include "marathon/Frm_Kestrova_Marathon_settime.h"
#include "platform/clock.h"
#include "recording/cls_AVI_handler.h"
#include "recording/obj_AVI.h"
#include "results/Frm_results.h"
#include "support/window_manager_close.h"
#include "support/xmllint.h"
#include "viewer/Frm_kanot_2.h"

namespace {

using namespace day_test;
namespace fs = std::filesystem;
namespace clock = platform::clock;
using platform::prompts::Answer;

void lose_focus(QWidget& box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &out);
}

// " 1:00:04,30": an elapsed time of an hour or more as the set-time window shows it.
std::string elapsed_text(int32_t ms) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, " %d:%02d:%02d,%02d", ms / 3'600'000, ms / 60'000 % 60,
                  ms / 1000 % 60, ms % 1000 / 10);
    return buffer;
}

TEST_F(Day_Test, A_marathon_heat_is_started_by_the_contact_and_two_times_are_set_from_its_finish) {
    Form_capture_multi_file* capture = open_capture_window();
    ASSERT_NE(capture, nullptr);
    plug_in_box();
    Form_Kestrova_marathon* marathon = nullptr;
    {
        SCOPED_TRACE("the capture window's Form > Marathon");
        prompts->answer_message(Answer::OK);
        prompts->answer_message(Answer::OK);
        capture->item_Marathon->trigger();
        EXPECT_TRUE(capture->item_Marathon->isChecked());
        marathon = Window_Registry::Find<Form_Kestrova_marathon>();
        ASSERT_NE(marathon, nullptr);
        EXPECT_TRUE(marathon->isVisible());
        EXPECT_EQ(prompts->messages_shown(),
                  (std::vector<std::string>{
                      "Folder " + data_folder().string() + " Not found, folder was created",
                      "No Marathon XML file found!"}));
    }
    const fs::path start_list = data_folder() / "marathon.xml";
    {
        SCOPED_TRACE("Create marathon file, heat 1 named and selected");
        marathon->item_create_marathon_file->trigger();
        ASSERT_TRUE(fs::exists(start_list));
        QTest::mouseClick(marathon->Text_heat[0], Qt::LeftButton);
        QTest::keyClicks(marathon->Text_heat[0], "17");
        lose_focus(*marathon->Text_heat[0]);
        QTest::keyClicks(marathon->Text_heat_name[0], "K1 Men");
        lose_focus(*marathon->Text_heat_name[0]);
        QTest::mouseClick(marathon->Text_heat[0], Qt::LeftButton);
        EXPECT_TRUE(marathon->Row_Selected(0));
        EXPECT_EQ(marathon->last_Selected_Heat, 1);
        EXPECT_EQ(xpath(start_list, "string(//heat[@id='1']/heat_num)"), "17");
        EXPECT_EQ(xpath(start_list, "string(//heat[@id='1']/heat_name)"), "K1 Men");
    }
    Heat heat;
    heat.id = "M1";
    heat.path = new_file(*capture, 0, heat.id);
    std::string start;
    {
        SCOPED_TRACE("the start contact starts the selected marathon heat");
        const int32_t seconds = (Start_Local + (clock::pc_milliseconds() - Start_Tick)) / 1000;
        char text_of_day[16];
        std::snprintf(text_of_day, sizeof text_of_day, "%02d:%02d:%02d", seconds / 3600,
                      seconds / 60 % 60, seconds % 60);
        start = text_of_day;
        EXPECT_EQ(box("input 0 1"), "ok");
        EXPECT_EQ(text(marathon->Text_start[0]), start);
        EXPECT_EQ(xpath(start_list, "string(//heat[@id='1']/heat_start)"), start);
        // The marathon start is not the capture row's start.
        EXPECT_EQ(capture->Heat_Start_Tick[0], 0);
        EXPECT_EQ(box("input 0 0"), "ok");
    }
    {
        SCOPED_TRACE("the finish an hour later");
        clock::advance(3'600'000);
        capture_and_finish(*capture, 0, heat);
    }
    Frm_kanot_2* viewer = nullptr;
    Frm_Kestrova_Marathon_settime* settime = nullptr;
    {
        SCOPED_TRACE("View last recording, then the viewer's Form > Marathon");
        capture->item_view_last->trigger();
        viewer = Window_Registry::Find<Frm_kanot_2>();
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_EQ(Module_recording::obj_AVI().File_name(), heat.path);
        prompts->answer_message(Answer::OK);
        viewer->item_Marathon->trigger();
        EXPECT_EQ(prompts->messages_shown().back(), "Created a new Marathon result file");
        settime = Window_Registry::Find<Frm_Kestrova_Marathon_settime>();
        ASSERT_NE(settime, nullptr);
        EXPECT_TRUE(settime->isVisible());
        EXPECT_TRUE(marathon->isVisible());
        EXPECT_EQ(text(settime->Lbl_heatID), "17");
        EXPECT_EQ(text(settime->Lbl_heatname), "K1 Men");
        EXPECT_EQ(text(settime->Label_num_competitors), "0 entries");
    }
    const fs::path results = data_folder() / "KestrovaMarathon_Temp.xml";
    const auto set_time = [&](int field, const std::string& competitor) {
        viewer->Slider_PLAY->setFocus();
        QTest::keyClick(viewer->Slider_PLAY, Qt::Key_Home);
        for (int f = 2; f <= field; ++f) QTest::keyClick(viewer->Slider_PLAY, Qt::Key_Right);
        EXPECT_EQ(viewer->Slider_PLAY->value(), field);
        const int32_t tick = heat.frame_ticks.at(static_cast<size_t>((field + 1) / 2 - 1));
        const int32_t heat_time = Start_Local + (tick - Start_Tick) + (field % 2 == 0 ? 20 : 0);
        const int32_t seconds = (start[0] - '0') * 36000 + (start[1] - '0') * 3600 +
                                (start[3] - '0') * 600 + (start[4] - '0') * 60 +
                                (start[6] - '0') * 10 + (start[7] - '0');
        const std::string elapsed = elapsed_text(heat_time - seconds * 1000);
        EXPECT_EQ(text(settime->Label_elapsed), elapsed);
        EXPECT_EQ(text(settime->Label_starttime), start);
        settime->Text_kanoe_num->clear();
        QTest::keyClicks(settime->Text_kanoe_num, QString::fromStdString(competitor));
        QTest::mouseClick(settime->Command_XML, Qt::LeftButton);
        const std::string entry = "//result[@id='17']/competitor[@nbr='" + competitor + "']/";
        EXPECT_EQ(xpath(results, "string(" + entry + "elapsed_time)"), elapsed.substr(1));
        EXPECT_EQ(xpath(results, "string(" + entry + "video_file)"), heat.path);
        EXPECT_EQ(xpath(results, "string(" + entry + "video_frame)"),
                  (field < 10 ? "000" : "00") + std::to_string(field));
    };
    {
        SCOPED_TRACE("set time for competitor 101 at field 3");
        set_time(3, "101");
        EXPECT_EQ(text(settime->Label_num_competitors), "1 entries");
    }
    {
        SCOPED_TRACE("set time for competitor 102 at field 10");
        set_time(10, "102");
        EXPECT_EQ(text(settime->Label_num_competitors), "2 entries");
    }
    {
        SCOPED_TRACE("the start list and the result file");
        ASSERT_TRUE(test_support::xmllint_available());
        for (const fs::path& file : {start_list, results}) {
            const auto checked = test_support::xmllint_check(file);
            EXPECT_EQ(checked.exit_code, 0) << file << checked.output;
        }
        EXPECT_EQ(xpath(results, "string(//racetype)"), "marathon");
        EXPECT_EQ(xpath(results, "count(//competitor)"), "2");
        EXPECT_EQ(xpath(results, "string(//heat[@id='17']/@start_time)"), start);
        EXPECT_EQ(xpath(results, "string(//heat[@id='17']/@name)"), "K1 Men");
        EXPECT_EQ(xpath(start_list, "string(//heat[@id='1']/heat_start)"), start);
    }
    {
        SCOPED_TRACE("Video Capture in marathon mode, and back");
        // The set-time window, which stays on top, goes with the viewer; the marathon
        // window stays for the capture window's own Marathon item.
        viewer->item_video_capture->trigger();
        EXPECT_TRUE(capture->isVisible());
        EXPECT_FALSE(viewer->isVisible());
        EXPECT_FALSE(settime->isVisible());
        EXPECT_TRUE(marathon->isVisible());
        // With that item unchecked, neither stays behind the hidden viewer.
        capture->item_Marathon->trigger();
        EXPECT_FALSE(marathon->isVisible());
        capture->item_view_last->trigger();
        EXPECT_TRUE(viewer->item_Marathon->isChecked());
        EXPECT_TRUE(settime->isVisible());
        EXPECT_TRUE(marathon->isVisible());
        viewer->item_video_capture->trigger();
        EXPECT_TRUE(capture->isVisible());
        EXPECT_FALSE(settime->isVisible());
        EXPECT_FALSE(marathon->isVisible());
        // Back through an open dialog that is cancelled: the viewer comes with the windows
        // of its marathon mode, not the result window.
        Module_canoe::g_Last_Captured_File.clear();
        prompts->answer_file(std::nullopt);
        capture->item_view_last->trigger();
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_TRUE(settime->isVisible());
        EXPECT_TRUE(marathon->isVisible());
        EXPECT_FALSE(Window_Registry::Form<Frm_results>().isVisible());
    }
    EXPECT_TRUE(prompts->all_answers_used());
}

// The viewer in marathon mode handed over to the capture window (Video Capture), and the
// capture window's own Form > Marathon: however marathon mode is then left there, no result
// window comes up over the capture window's buttons while the viewer is hidden. View last
// recording brings the side windows of the viewer's mode: the result window against its
// right edge once the marathon window's close box ended marathon mode, the two marathon
// windows while the viewer is still in it.
TEST_F(Day_Test, Marathon_mode_left_beside_the_capture_window_shows_no_result_window_there) {
    Form_capture_multi_file* capture = open_capture_window();
    ASSERT_NE(capture, nullptr);
    plug_in_box();
    const Heat heat = record_heat(*capture, 0, "A1");

    struct Way {
        const char* name;
        std::function<void(Form_capture_multi_file&, Form_Kestrova_marathon&)> leave;
        bool viewer_in_marathon_mode;  // after it
    };
    const Way ways[] = {
        {"the marathon window's close box",
         [](Form_capture_multi_file&, Form_Kestrova_marathon& marathon) {
             test_support::Close_From_Window_Manager(marathon);
         },
         false},
        {"the capture window's Form > Marathon unchecked",
         [](Form_capture_multi_file& window, Form_Kestrova_marathon&) {
             window.item_Marathon->trigger();
         },
         true},
    };
    bool first = true;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        capture->item_view_last->trigger();
        Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>();
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(viewer->isVisible());
        if (first) {
            // The marathon window's load (a fresh data folder, no start list) and the
            // set-time window's (a new result file).
            for (int box = 0; box < 3; ++box) prompts->answer_message(Answer::OK);
            first = false;
        }
        viewer->item_Marathon->trigger();
        ASSERT_TRUE(viewer->item_Marathon->isChecked());
        viewer->item_video_capture->trigger();
        ASSERT_TRUE(capture->isVisible());
        capture->item_Marathon->trigger();
        ASSERT_TRUE(capture->item_Marathon->isChecked());
        auto* marathon = Window_Registry::Find<Form_Kestrova_marathon>();
        auto* settime = Window_Registry::Find<Frm_Kestrova_Marathon_settime>();
        auto* results = Window_Registry::Find<Frm_results>();
        ASSERT_NE(marathon, nullptr);
        ASSERT_NE(settime, nullptr);
        ASSERT_NE(results, nullptr);
        ASSERT_TRUE(marathon->isVisible());
        ASSERT_FALSE(settime->isVisible());

        way.leave(*capture, *marathon);
        EXPECT_FALSE(capture->item_Marathon->isChecked());
        EXPECT_EQ(viewer->item_Marathon->isChecked(), way.viewer_in_marathon_mode);
        EXPECT_TRUE(capture->isVisible());
        EXPECT_FALSE(viewer->isVisible());
        EXPECT_FALSE(marathon->isVisible());
        EXPECT_FALSE(settime->isVisible());
        EXPECT_FALSE(results->isVisible());

        // Back in the viewer with the heat.
        capture->item_view_last->trigger();
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_FALSE(capture->isVisible());
        EXPECT_EQ(Module_recording::obj_AVI().File_name(), heat.path);
        EXPECT_EQ(results->isVisible(), !way.viewer_in_marathon_mode);
        EXPECT_EQ(marathon->isVisible(), way.viewer_in_marathon_mode);
        EXPECT_EQ(settime->isVisible(), way.viewer_in_marathon_mode);
        if (!way.viewer_in_marathon_mode) {
            EXPECT_EQ(results->frameGeometry().left(), viewer->frameGeometry().right() + 1);
            EXPECT_EQ(text(results->Lbl_heat), heat.id);
            EXPECT_TRUE(viewer->Lbl_elapsed_time->isEnabled());
        } else {
            // Left in the viewer on show, marathon mode gives the result window back at once.
            viewer->item_Marathon->trigger();
            EXPECT_TRUE(results->isVisible());
        }
    }
    EXPECT_TRUE(prompts->all_answers_used());
}

}  // namespace
