// The capture half of a regatta day: from the start-up window to two finished heats,
// started by the start contact and captured through the control box's socket and the
// Capture button; every heat file read back by a fresh recording object and by FFmpeg.
// The event-name box after an export in the viewer.
#include <gtest/gtest.h>

#include <QTest>

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Window_Registry.h"
#include "day/day_test_support.h"
#include "recording/cls_AVI_handler.h"
#include "results/Frm_results.h"
#include "support/dv_fixtures.h"
#include "viewer/Frm_kanot_2.h"

namespace {

using namespace day_test;

TEST_F(Day_Test, Two_heats_are_recorded_and_a_fresh_recording_object_reads_each_back) {
    const std::vector<Heat> heats = capture_two_heats();
    ASSERT_EQ(heats.size(), 2u);
    EXPECT_NE(heats[0].path, heats[1].path);
    for (const Heat& heat : heats) {
        SCOPED_TRACE("heat file " + heat.id);
        cls_AVI_handler file;
        ASSERT_TRUE(file.Open_File(heat.path));
        EXPECT_EQ(file.Heat_ID(1), heat.id);
        EXPECT_EQ(file.Event_name(), "Regatta");
        EXPECT_EQ(file.Start_PC_Mill_time(1), heat.start_tick);
        EXPECT_EQ(file.Start_local_Mill_Time(1), heat.start_local);
        EXPECT_EQ(file.num_frames(), 7);
        EXPECT_EQ(file.num_Calculated_frames(), 7);
        EXPECT_TRUE(file.Lanes_locked());
        EXPECT_EQ(file.Lane_count(), Lanes);
        for (int lane = 1; lane <= Lanes; ++lane) {
            EXPECT_EQ(file.LaneX(static_cast<int16_t>(lane)), mark(lane).x()) << "lane " << lane;
            EXPECT_EQ(file.LaneY(static_cast<int16_t>(lane)), mark(lane).y()) << "lane " << lane;
        }
        // Every frame carries its capture record: the tick of its arrival.
        ASSERT_EQ(heat.frame_ticks.size(), 7u);
        for (int32_t frame = 1; frame <= 7; ++frame) {
            file.Read_Frame(frame, 1);
            ASSERT_TRUE(file.Has_Capture_Record()) << "frame " << frame;
            EXPECT_EQ(file.Timestamp_long(), heat.frame_ticks[static_cast<size_t>(frame - 1)])
                << "frame " << frame;
            EXPECT_EQ(file.Frame_time(),
                      Start_Local + (heat.frame_ticks[static_cast<size_t>(frame - 1)] - Start_Tick))
                << "frame " << frame;
        }
        file.Close_File();
        // FFmpeg decodes the seven frames after the header part.
        EXPECT_EQ(test_support::dv_fixtures::framemd5(heat.path, Header_Bytes).size(), 7u);
    }
    EXPECT_TRUE(prompts->all_answers_used());
}

// An export in the viewer takes the exported recording's own event name as the name in use.
// Back in the capture window, the event-name box shows that name, and it is the name the
// next New file takes: in the recording's file name and in its header.
TEST_F(Day_Test, After_an_export_the_event_name_box_shows_the_name_the_next_heat_takes) {
    Form_capture_multi_file* capture = open_capture_window();
    ASSERT_NE(capture, nullptr);
    plug_in_box();
    const Heat heat = record_heat(*capture, 0, "A1");
    {
        SCOPED_TRACE("the next event's name typed into the box");
        QLineEdit* box = capture->Text_Event_name;
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, "Final");
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(text(box), "Final");
        EXPECT_EQ(Non_dependant::Read_Ini_Value("Canoe", "event_name",
                                                Module_vek_Globals::g_Ini_Path, ""),
                  "Final");
    }
    Frm_kanot_2* viewer = nullptr;
    {
        SCOPED_TRACE("View last recording, lane 1's time, then Export in the result window");
        capture->item_view_last->trigger();
        viewer = Window_Registry::Find<Frm_kanot_2>();
        auto* results = Window_Registry::Find<Frm_results>();
        ASSERT_NE(viewer, nullptr);
        ASSERT_NE(results, nullptr);
        ASSERT_TRUE(results->isVisible());
        EXPECT_EQ(text(results->Lbl_event_name), "Regatta");
        viewer->Slider_PLAY->setFocus();
        QTest::keyClick(viewer->Slider_PLAY, Qt::Key_1);
        EXPECT_EQ(text(results->Lbl_result_lane[0]), "1");
        ASSERT_TRUE(results->Opt_exp_format[1]->isChecked());  // CSV
        QTest::mouseClick(results->Cmd_export, Qt::LeftButton);
        const std::filesystem::path file = exports() / "QJ_Result_HeatA1.csv";
        ASSERT_TRUE(std::filesystem::exists(file));
        // The event name is the file's first field (the locale's list separator after it).
        const std::string written = test_support::read_file(file);
        EXPECT_EQ(written.substr(0, written.find_first_of(",;")), "Regatta") << written;
    }
    {
        SCOPED_TRACE("Video Capture: the box, and the next heat's New file");
        viewer->item_video_capture->trigger();
        ASSERT_TRUE(capture->isVisible());
        EXPECT_EQ(text(capture->Text_Event_name), "Regatta");
        const std::string next = new_file(*capture, 1, "A2");
        EXPECT_EQ(std::filesystem::path(next).filename().string().rfind("RegattaHeatA2 ", 0), 0u)
            << next;
        capture->Wait_For_Heat_Files();
        cls_AVI_handler file;
        ASSERT_TRUE(file.Open_File(next));
        EXPECT_EQ(file.Event_name(), "Regatta");
        file.Close_File();
    }
    EXPECT_TRUE(prompts->all_answers_used());
}

}  // namespace
