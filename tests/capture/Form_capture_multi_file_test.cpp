// The capture window as the program builds it, driven as a timekeeper would: a heat's
// recording made by New file, the start from the control box, finish pieces captured by
// the box and the Capture button, Finish, and the viewer reading the heat's times.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>

#include "capture/Frm_fullscreen.h"
#include "capture/Module_capture_globals.h"
#include "capture/cls_Capture.h"
#include "capture_window_support.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Window_Registry.h"
#include "platform/clock.h"
#include "platform/control_box_simulated.h"
#include "platform/sound_output.h"
#include "recording/obj_AVI.h"
#include "support/capture_test_mode.h"
#include "support/scoped_locale.h"
#include "support/temp_home.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Module_canoe_lane_globals.h"

namespace {

using namespace capture_window_test;
using platform::prompts::Answer;
namespace clock = platform::clock;

std::string setting(const char* key) {
    return Non_dependant::Read_Ini_Value("Canoe", key, Module_vek_Globals::g_Ini_Path, "");
}

using Window_Test = Capture_Window_Test;

TEST_F(Window_Test, CaptureFilesOpensTheWindowWithItsRowsAndTheCameraRunning) {
    Form_capture_multi_file& window = open_window();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle().toStdString(), "Kestrova Capture multi-file");
    EXPECT_FALSE(Window_Registry::Find<Frm_kanot_2>()->isVisible());
    for (int16_t row = 0; row < 3; ++row) {
        const auto r = static_cast<std::size_t>(row);
        EXPECT_EQ(window.Frame_capture[r]->title().toStdString(),
                  std::string("Heat ") + char('A' + row));
        EXPECT_EQ(window.Label_file_size[r]->text().toStdString(), "0 mb");
        EXPECT_TRUE(window.Label_filename[r]->text().isEmpty());
    }
    EXPECT_EQ(window.Active_Heat, 0);
    EXPECT_EQ(window.Active_Start_Heat, 0);
    EXPECT_EQ(window.Lbl_capture_folder->text().toStdString(), folder().string());
    EXPECT_EQ(window.Text_Event_name->text().toStdString(), "Regatta");
    EXPECT_EQ(window.Label_PC_Time->text().toStdString(), "10:00");
    // The test pattern is the one DV source; the camera runs on it.
    EXPECT_EQ(Module_capture::g_DV_Source_Count, 1);
    EXPECT_TRUE(Module_canoe::b_Capturing);
    auto capture = std::dynamic_pointer_cast<cls_Capture>(Module_canoe::obj_Capture);
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(capture->Running());
    EXPECT_NE(Module_canoe::g_Video_Sources_Text.find("Kestrova test-pattern DV camera"),
              std::string::npos);
    EXPECT_FALSE(window.Label_emergency->isVisible());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Window_Test, ALeftClickOnTheFolderChoosesTheCaptureFolderKeptWithItsSeparator) {
    Form_capture_multi_file& window = open_window();
    const std::filesystem::path other = home() / "heats";
    std::filesystem::create_directories(other);
    QTest::mouseClick(window.Lbl_capture_folder, Qt::RightButton);
    EXPECT_TRUE(prompts->file_requests().empty());

    prompts->answer_file(other.string());
    QTest::mouseClick(window.Lbl_capture_folder, Qt::LeftButton);
    ASSERT_EQ(prompts->file_requests().size(), 1u);
    EXPECT_EQ(prompts->file_requests()[0].owner, &window);
    const std::string chosen = other.string() + "/";
    EXPECT_EQ(Module_canoe::g_Folders.Recording_Folder, chosen);
    EXPECT_EQ(setting("save_folder1"), chosen);
    EXPECT_EQ(window.Lbl_capture_folder->text().toStdString(), chosen);

    // Cancelling keeps the folder; a heat's file goes into the folder chosen.
    prompts->answer_file(std::nullopt);
    QTest::mouseClick(window.Lbl_capture_folder, Qt::LeftButton);
    EXPECT_EQ(setting("save_folder1"), chosen);
    EXPECT_EQ(new_file(0, "A1"), chosen + "RegattaHeatA1 2026_06_01 10_00_05.ve2");
}

TEST_F(Window_Test, AHeatIsRecordedStartedCapturedInPiecesFinishedAndReadInTheViewer) {
    // File sizes as a decimal-comma user sees them.
    const test_support::Scoped_Locale locale(test_support::Scoped_Locale::comma());
    Form_capture_multi_file& window = open_window();
    Module_canoe::g_Lane_Num = 0;
    deliver(3);

    // New file: the heat's recording with the live set-up in its header.
    const std::string path = new_file(0, "A1");
    EXPECT_EQ(path, (folder() / "RegattaHeatA1 2026_06_01 10_00_05.ve2").string());
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(Header_Bytes));
    EXPECT_EQ(window.Label_file_size[0]->text().toStdString(), "0,1mb");
    EXPECT_EQ(window.Label_heat_time[0]->text().toStdString(), " 00:00,00");
    EXPECT_EQ(window.Label_start_time[0]->text().toStdString(), " 00:00,00");
    {
        auto file = opened(path);
        EXPECT_EQ(file->Heat_ID(1), "A1");
        EXPECT_EQ(file->Event_name(), "Regatta");
        EXPECT_TRUE(file->Lanes_locked());
        EXPECT_EQ(file->Start_PC_Mill_time(1), 0);
        EXPECT_EQ(file->Start_local_Mill_Time(1), 0);
        EXPECT_EQ(file->num_frames(), 0);
    }

    // The start contact, armed at rest, closes: heat 1 is stamped on both clocks.
    deliver(2);
    box_input(1, true);
    const int32_t start_tick = clock::pc_milliseconds();
    const int32_t start_local = 10 * 3'600'000 + (start_tick - capture_test::Start_Tick);
    box_input(0, true);
    EXPECT_EQ(window.Heat_Start_Tick[0], start_tick);
    EXPECT_TRUE(window.Command_start[0]->font().italic());
    EXPECT_EQ(window.Label_start_time[0]->text().toStdString(), " 10:00:05,20");
    EXPECT_TRUE(platform::control_box::simulated::output(0));  // the lamp follows input 0
    {
        auto file = opened(path);
        EXPECT_EQ(file->Start_PC_Mill_time(1), start_tick);
        EXPECT_EQ(file->Start_local_Mill_Time(1), start_local);
    }
    platform::sound_output::wait_until_idle();
    const auto heard = sound->events();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "open 11025/1/8");

    // Elapsed time runs with the frames, refreshed every 7th frame.
    deliver(7);
    EXPECT_EQ(window.Label_heat_time[0]->text().toStdString(), " 00:00,08");
    deliver(7);
    EXPECT_EQ(window.Label_heat_time[0]->text().toStdString(), " 00:00,36");

    // Two captures by the box and one by the button.
    box_input(5, true);
    deliver(5);
    box_input(5, false);
    EXPECT_EQ(frames_in(path), 5);
    box_input(5, true);
    deliver(3);
    box_input(5, false);
    QTest::mousePress(window.Command_Capture, Qt::LeftButton);
    deliver(4);
    QTest::mouseRelease(window.Command_Capture, Qt::LeftButton);
    EXPECT_EQ(frames_in(path), 12);
    EXPECT_EQ(window.Label_file_size[0]->text().toStdString(), "1,7mb");

    // Finish: the row is free again and the file recorded as the last captured.
    QTest::mouseClick(window.Command_Finish[0], Qt::LeftButton);
    EXPECT_FALSE(window.Label_filename[0]->isEnabled());
    EXPECT_FALSE(window.Heat_File_Initiated[0]);
    EXPECT_EQ(setting("last_captured_file"), path);
    {
        auto file = opened(path);
        EXPECT_EQ(file->num_frames(), 12);
        EXPECT_EQ(file->num_Calculated_frames(), 12);
        // Every frame carries its capture record: times from the start on the PC clock,
        // one frame every 40 ms in arrival order.
        std::vector<int32_t> times;
        for (int32_t frame = 1; frame <= 12; ++frame) {
            file->Read_Frame(frame, 1);
            ASSERT_TRUE(file->Has_Capture_Record());
            times.push_back(file->Timestamp_long() - start_tick);
        }
        EXPECT_EQ(times.front(), 15 * 40);
        EXPECT_EQ(times[5] - times[4], 40);
        EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    }

    // "View last recording": the camera stops, the viewer opens the heat.
    window.item_view_last->trigger();
    EXPECT_FALSE(window.isVisible());
    Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(Module_canoe::b_Capturing);
    cls_AVI_handler& shown = Module_recording::obj_AVI();
    EXPECT_EQ(shown.File_name(), path);
    shown.Read_Frame(1, 1);
    // The field's time from the start: the first frame's time on the 40 ms frame grid.
    EXPECT_EQ(shown.Multi_TimeStamp(1),
              cls_AVI_handler::Frame_stamp_of(start_tick + 15 * 40) - start_tick);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(prompts->all_answers_used());
}

TEST_F(Window_Test, VideoPreviewShowsTheLiveWindowWhichTheFramesPaint) {
    Form_capture_multi_file& window = open_window();
    deliver(1);  // the first frame loads the live window, hidden
    Frm_fullscreen* live = Window_Registry::Find<Frm_fullscreen>();
    ASSERT_NE(live, nullptr);
    EXPECT_FALSE(live->isVisible());

    window.item_preview->trigger();
    EXPECT_TRUE(live->isVisible());
    EXPECT_EQ(Module_vek_Globals::g_Run_Mode, 1);
    EXPECT_TRUE(live->item_full_preview->isChecked());
    deliver(4);
    EXPECT_FALSE(live->Lbl_Shutter->text().isEmpty());  // the camera's DV data shown

    window.item_preview->trigger();
    EXPECT_FALSE(live->isVisible());
    window.item_preview->trigger();
    // The live window closing unchecks the item.
    live->close();
    EXPECT_FALSE(window.item_preview->isChecked());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Window_Test, TheViewersVideoCaptureHandsOverToTheWindowAndItsCameraAgain) {
    Form_capture_multi_file& window = open_window();
    window.item_view_recording->trigger();
    Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>();
    ASSERT_NE(viewer, nullptr);
    window.hide();
    EXPECT_FALSE(Module_canoe::b_Capturing);

    viewer->item_video_capture->trigger();
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(Module_canoe::b_Capturing);
    auto capture = std::dynamic_pointer_cast<cls_Capture>(Module_canoe::obj_Capture);
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(capture->Running());
    EXPECT_TRUE(reports.empty());
}

// How the event name is changed while the capture window is loaded.
struct Event_Name_Change {
    const char* what;
    std::optional<std::string> answer;  // to "Enter event name!"
    std::string name;                   // the name in use afterwards
    void (*ask)(Form_capture_multi_file& window);
};

void PrintTo(const Event_Name_Change& change, std::ostream* os) {
    *os << change.what;
}

void Through_Viewer(Form_capture_multi_file& window) {
    // "View recording", the viewer's Settings > Give event name, then its Video Capture.
    window.item_view_recording->trigger();
    window.hide();
    Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>();
    ASSERT_NE(viewer, nullptr);
    viewer->item_ange_match->trigger();
    viewer->item_video_capture->trigger();
    EXPECT_TRUE(window.isVisible());
}

void Through_Live_Window(Form_capture_multi_file& window) {
    window.item_preview->trigger();
    Frm_fullscreen* live = Window_Registry::Find<Frm_fullscreen>();
    ASSERT_NE(live, nullptr);
    live->item_event_name->trigger();
}

class Event_Name_Test : public Capture_Window_Test,
                        public testing::WithParamInterface<Event_Name_Change> {};

// The event-name box shows the name the next New file takes, whichever window changed it;
// a cancelled question leaves no name.
TEST_P(Event_Name_Test, TheBoxShowsTheNameTheNextFileTakes) {
    const Event_Name_Change& change = GetParam();
    Form_capture_multi_file& window = open_window();
    EXPECT_EQ(window.Text_Event_name->text().toStdString(), "Regatta");
    prompts->answer_input(change.answer);
    change.ask(window);
    EXPECT_EQ(window.Text_Event_name->text().toStdString(), change.name);
    const std::string path = new_file(0, "A1");
    EXPECT_EQ(std::filesystem::path(path).filename().string().rfind(change.name + "HeatA1 ", 0), 0u)
        << path;
    EXPECT_EQ(opened(path)->Event_name(), change.name);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(prompts->all_answers_used());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, Event_Name_Test,
    testing::Values(Event_Name_Change{"Viewer", "Final Day", "Final Day", &Through_Viewer},
                    Event_Name_Change{"LiveWindow", "Sprint Cup", "Sprint Cup",
                                      &Through_Live_Window},
                    Event_Name_Change{"ViewerCancelled", std::nullopt, "", &Through_Viewer}),
    [](const testing::TestParamInfo<Event_Name_Change>& info) {
        return std::string(info.param.what);
    });

}  // namespace
