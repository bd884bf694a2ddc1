// The capture window's answers to the cases beside the main path: starts and aborts that
// cannot go ahead, New file refused, no camera or one that cannot be opened, the box going
// away during a heat, the capture control held from two places or across a row change,
// releases that find nothing or fail, the memory limit of a capture and the emergency stop.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <array>
#include <filesystem>

#include "capture/Module_capture_globals.h"
#include "capture/cls_Capture.h"
#include "capture_window_support.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Vek_error_form.h"
#include "core/Window_Position.h"
#include "core/Window_Registry.h"
#include "marathon/Form_Kestrova_marathon.h"
#include "platform/capture_device.h"
#include "platform/clock.h"
#include "platform/control_box_simulated.h"
#include "recording/Header_Rewrite_Journal.h"
#include "recording/cls_AVI_handler.h"
#include "support/caption_fits.h"
#include "support/scoped_locale.h"
#include "support/temp_home.h"
#include "viewer/Frm_kanot_2.h"

namespace {

using namespace capture_window_test;
using platform::prompts::Answer;
namespace clock = platform::clock;
namespace box = platform::control_box::simulated;
namespace device = platform::capture_device;

using Answers_Test = Capture_Window_Test;

// A header rewrite of the heat file (a new heat ID) whose background work never finished:
// its journal is on the disk beside the file, the header in place is still the old one.
void Leave_Unfinished_Rewrite(const std::string& path, const std::string& heat_id) {
    // The text is declared outside the block because it must outlive the handler, which is closed
    // before the same file is opened again for reading and writing.
    std::string text;
    {
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path));
        rec.Heat_ID(1, heat_id);
        // The new heat ID is taken from the handler's header in memory. Write_XML_header is not
        // called, so the file keeps its old header.
        text = rec.XML_Header_string();
        rec.Close_File();
    }
    Binary_File file = Binary_File::open(path, Binary_File::Access::Read_Write);
    std::array<uint8_t, ve2_layout::Record_Size> record{};
    file.read_at(1, record);
    // The plan is worked out from the record that is in the file now and the new header text. Its
    // byte view points into text, which therefore has to stay unchanged while the plan is made.
    const auto steps = Plan_Header_Rewrite(
        Vek_header_record::from_bytes(record),
        {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, ve2_layout::Hdrend_Offset);
    // Begin is called and the planned steps are then left alone, which gives the state of a
    // rewrite broken off after its journal was written.
    Header_Rewrite_Journal::Begin(file, steps);
}

// A start tick of 0 means the row has not started. The first click finds no file, so the tick
// stays 0 and no prompt opens, yet the row still becomes the active one.
TEST_F(Answers_Test, AStartWithoutAFileOnlyBeepsAndASecondStartIsRefused) {
    Form_capture_multi_file& window = open_window();
    QTest::mouseClick(window.Command_start[1], Qt::LeftButton);
    EXPECT_EQ(window.Heat_Start_Tick[1], 0);
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_EQ(window.Active_Heat, 1);  // the press chose the row

    const std::string path = new_file(1, "B2");
    QTest::mouseClick(window.Command_start[1], Qt::LeftButton);
    const int32_t first = window.Heat_Start_Tick[1];
    EXPECT_GT(first, 0);
    // The clock moves on so that a second start accepted by mistake would give a tick 1000 higher.
    // Without this step the comparisons with the first tick could not tell a refusal from a
    // restart.
    clock::advance(1000);
    prompts->answer_message(Answer::OK);
    QTest::mouseClick(window.Command_start[1], Qt::LeftButton);
    EXPECT_EQ(prompts->messages_shown().back(), "Heat already started! (m1)");
    EXPECT_EQ(window.Heat_Start_Tick[1], first);
    // The file is read back as well, since the row's tick and the start in the header are stored
    // separately and both have to keep the first value.
    EXPECT_EQ(opened(path)->Start_PC_Mill_time(1), first);
    EXPECT_TRUE(reports.empty());
}

// Takes one row through an abort with no start, an abort answered Cancel, an abort answered OK and
// a new start, while a second started row shows that its neighbour is left alone.
TEST_F(Answers_Test, AbortAsksFirstClearsOnlyThisRowsStartAndAllowsANewStart) {
    Form_capture_multi_file& window = open_window();
    prompts->answer_message(Answer::OK);
    window.Handle_Abort(0);
    EXPECT_EQ(prompts->messages_shown().back(), "Heat not started!");

    const std::string a = new_file(0, "A1");
    const std::string b = new_file(1, "B1");
    window.Handle_Start_Event(0);
    // The two rows start 500 ms apart, so a start written to the wrong row's file would show up as
    // a wrong value.
    clock::advance(500);
    window.Handle_Start_Event(1);
    const int32_t b_start = window.Heat_Start_Tick[1];

    // Cancel has to leave the start as it was. The prompt's default answer is checked to be Cancel
    // too, so confirming the box without choosing does not abort a heat.
    prompts->answer_message(Answer::Cancel);
    QTest::mouseClick(window.Command_abort[0], Qt::LeftButton);
    const auto& asked = prompts->shown().back();
    EXPECT_EQ(asked.text, "Aborting heat A1 , are you sure?");
    EXPECT_EQ(asked.title, "Kestrova Aborting Heat");
    EXPECT_EQ(asked.buttons, platform::prompts::Buttons::OK_Cancel);
    EXPECT_EQ(asked.default_answer, std::optional(Answer::Cancel));
    EXPECT_GT(window.Heat_Start_Tick[0], 0);  // still started
    EXPECT_FALSE(window.Command_start[0]->font().italic());

    prompts->answer_message(Answer::OK);
    QTest::mouseClick(window.Command_abort[0], Qt::LeftButton);
    EXPECT_EQ(window.Label_heat_time[0]->text().toStdString(), "Aborted");
    EXPECT_EQ(window.Label_start_time[0]->text().toStdString(), "Aborted");
    EXPECT_EQ(window.Heat_Start_Tick[0], 0);
    // The abort must clear both start times in the file, the PC tick and the local time; clearing
    // the labels and the row's tick alone would leave a started heat on the disk.
    EXPECT_EQ(opened(a)->Start_PC_Mill_time(1), 0);
    EXPECT_EQ(opened(a)->Start_local_Mill_Time(1), 0);
    EXPECT_EQ(opened(b)->Start_PC_Mill_time(1), b_start);

    // After the abort the row must accept a start again, and the new tick has to be the current
    // clock value and not the one that was cleared.
    clock::advance(500);
    window.Handle_Start_Event(0);
    EXPECT_EQ(opened(a)->Start_PC_Mill_time(1), clock::pc_milliseconds());
    EXPECT_TRUE(reports.empty());
}

// Goes through the three refusals one after another. Row 0 is used for the missing heat ID and for
// the row that already holds a file, and row 1, still empty, for the missing folder, so that no
// refusal hides another.
TEST_F(Answers_Test, NewFileIsRefusedWithoutFolderHeatIdOrWhileTheRowHoldsAFile) {
    Form_capture_multi_file& window = open_window();
    prompts->answer_message(Answer::OK);
    EXPECT_EQ(new_file(0, ""), "");
    EXPECT_EQ(prompts->messages_shown().back(), "No Heat ID given!");

    const std::string path = new_file(0, "A1");
    // The whole content is kept for comparison, because a refused New file must not touch the
    // recording that the row already holds.
    const auto before = test_support::read_file(path);
    prompts->answer_message(Answer::OK);
    new_file(0, "A2");
    EXPECT_EQ(prompts->messages_shown().back(),
              "File already initated. Click Finish If you want to initiate a new file!");
    EXPECT_EQ(test_support::read_file(path), before);

    window.Lbl_capture_folder->setText("N/A");
    prompts->answer_message(Answer::OK);
    new_file(1, "B1");
    EXPECT_EQ(prompts->messages_shown().back(), "Can't find Capture Folder!");
    // A refusal must also leave the row without a file name, or later steps would take it for a
    // row that has a file.
    EXPECT_TRUE(window.Label_filename[1]->text().isEmpty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Answers_Test, WithoutAnyCameraTheWindowSaysSoAndStillMakesAndStartsHeats) {
    // The camera is taken off the list and the answer queued before the window opens, because the
    // message about the missing camera appears while it is opening.
    device::list_test_pattern(false);
    prompts->answer_message(Answer::OK);
    Form_capture_multi_file& window = open_window();
    EXPECT_EQ(prompts->messages_shown().front(), "No camera found!");
    EXPECT_EQ(Module_capture::g_DV_Source_Count, 0);
    EXPECT_FALSE(Module_canoe::b_Capturing);
    // Restarting with still no camera listed must not switch capturing on.
    window.item_restart_camera->trigger();
    EXPECT_FALSE(Module_canoe::b_Capturing);

    const std::string path = new_file(0, "A1");
    window.Handle_Start_Event(0);
    EXPECT_EQ(opened(path)->Start_PC_Mill_time(1), clock::pc_milliseconds());
    // No frames: the elapsed time stands still.
    clock::advance(3000);
    EXPECT_EQ(window.Label_heat_time[0]->text().toStdString(), " 00:00,00");
    EXPECT_TRUE(reports.empty());
}

// The failure is set up for the next open call only. The first restart meets it and raises the
// emergency stop; the second restart opens the camera normally and takes the stop away again.
TEST_F(Answers_Test, ACameraThatCannotBeOpenedShowsTheStopUntilTheCameraIsRestarted) {
    Form_capture_multi_file& window = open_window();
    device::test::fail_next(device::test::Call::Open, device::errors::Insufficient_resources,
                            "The device is busy");
    prompts->answer_message(Answer::OK);
    window.item_restart_camera->trigger();
    EXPECT_EQ(prompts->messages_shown().back(), "Source : 1 DV automation error");
    EXPECT_TRUE(Module_vek_Globals::b_Emergency_Stop);
    EXPECT_FALSE(window.Label_emergency->isHidden());
    EXPECT_NE(window.Label_emergency->text().indexOf("Restart camera"), -1);

    window.item_restart_camera->trigger();
    EXPECT_FALSE(Module_vek_Globals::b_Emergency_Stop);
    EXPECT_TRUE(window.Label_emergency->isHidden());
    // The capture object is fetched after the successful restart, and its event count of 2 matches
    // the two frames delivered to it since then.
    auto capture = std::dynamic_pointer_cast<cls_Capture>(Module_canoe::obj_Capture);
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(capture->Running());
    deliver(2);
    EXPECT_EQ(capture->DV_events(), 2);
}

// The window's own tick for the row is still 0 here, so the refusal has to come from the start
// found in the file's header. The message ends in (m2), where a second start on a row that is
// already running gives (m1).
TEST_F(Answers_Test, AFileThatAlreadyHoldsAStartStopsTheCameraVisibly) {
    Form_capture_multi_file& window = open_window();
    const std::string path = new_file(0, "A1");
    {
        // A second handler writes the start behind the window's back and is closed again before
        // the window is asked to start the heat.
        auto other = opened(path);
        other->Start_PC_mill(1, 1234);
        other->Write_XML_header();
        other->Close_File();
    }
    prompts->answer_message(Answer::OK);
    window.Handle_Start_Event(0);
    EXPECT_EQ(prompts->messages_shown().back(), "Heat already started! (m2)");
    EXPECT_EQ(opened(path)->Start_PC_Mill_time(1), 1234);
    // This refusal also stops the capturing and shows the emergency label; restarting the camera
    // brings both back to normal.
    EXPECT_FALSE(Module_canoe::b_Capturing);
    EXPECT_FALSE(window.Label_emergency->isHidden());
    window.item_restart_camera->trigger();
    EXPECT_TRUE(window.Label_emergency->isHidden());
    EXPECT_TRUE(Module_canoe::b_Capturing);
}

// Unplugging the box while its capture input is down has to end the capture as a release would,
// because the real release can no longer arrive. The four frames held so far are appended to the
// file.
TEST_F(Answers_Test, TheBoxGoingAwayDuringACaptureAppendsItsFramesAndIsQuietAfterComingBack) {
    Form_capture_multi_file& window = open_window();
    const std::string path = new_file(0, "A1");
    box_input(5, true);
    deliver(4);
    box::unplug();
    settle();
    EXPECT_FALSE(Module_capture::p_Phidget_Attached);
    EXPECT_EQ(frames_in(path), 4);
    EXPECT_FALSE(window.b_Storing_Frames);

    box::plug_in();
    settle();
    EXPECT_TRUE(Module_capture::p_Phidget_Attached);
    // The quiet time after an attach is 5000 ms: a start at 4999 ms is ignored, and one made 1 ms
    // later counts.
    clock::advance(4999);
    box_input(2, true);  // within the quiet time after the attach: lost
    EXPECT_EQ(window.Heat_Start_Tick[0], 0);
    // The input has to go up before it can go down again, since a start needs a change of the
    // input and not just its level.
    box_input(2, false);
    clock::advance(1);
    box_input(2, true);
    EXPECT_EQ(window.Heat_Start_Tick[0], clock::pc_milliseconds());
    EXPECT_TRUE(reports.empty());
}

// The start contact may rest open or closed. Arming takes the level at that moment as the resting
// one, so with the contact closed at arming it is the opening that starts the heat. The lamp
// follows the contact whether armed or not.
TEST_F(Answers_Test, TheArmSwitchStoresTheRestingLevelOfTheStartContact) {
    Form_capture_multi_file& window = open_window();
    new_file(0, "A1");
    box_input(0, true);  // not armed: only the lamp follows
    EXPECT_EQ(window.Heat_Start_Tick[0], 0);
    EXPECT_TRUE(box::output(0));
    box_input(1, true);  // armed while the contact is closed
    box_input(0, false);
    EXPECT_GT(window.Heat_Start_Tick[0], 0);
    EXPECT_FALSE(box::output(0));
}

// The box presses first and the button second, then the box lets go first. The capture runs on
// until the button is up too, so the file gets 3 + 2 + 1 = 6 frames in one go.
TEST_F(Answers_Test, ASecondPressWhileHeldKeepsTheFramesAndTheReleaseWaitsForBoth) {
    Form_capture_multi_file& window = open_window();
    const std::string path = new_file(0, "A1");
    box_input(5, true);
    deliver(3);
    QTest::mousePress(window.Command_Capture, Qt::LeftButton);
    deliver(2);
    box_input(5, false);  // the button still holds
    // Frames stay in memory while the control is held, so the file still has none at this point.
    EXPECT_EQ(frames_in(path), 0);
    deliver(1);
    QTest::mouseRelease(window.Command_Capture, Qt::LeftButton);
    EXPECT_EQ(frames_in(path), 6);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Answers_Test, ACaptureStartedWhileAReleaseIsWrittenLeavesThoseFramesToIt) {
    // File sizes as a decimal-comma user sees them.
    const test_support::Scoped_Locale locale(test_support::Scoped_Locale::comma());
    Form_capture_multi_file& window = open_window();
    const std::string path = new_file(0, "A1");
    // Three captures of 3, 2 and 4 frames follow each other without waiting for the writer. A
    // press that emptied the store before the writer had taken its frames would make the total
    // less than 9.
    for (const int frames : {3, 2, 4}) {
        box_input(5, true);  // empties the store, whatever the writer still has to write
        deliver(frames);
        box_input(5, false);
    }
    EXPECT_EQ(frames_in(path), 9);
    const auto file = opened(path);
    EXPECT_EQ(file->num_frames(), 9);
    // Every frame once, in the order the camera gave them.
    std::vector<int32_t> ticks;
    for (int32_t frame = 1; frame <= 9; ++frame) {
        file->Read_Frame(frame, 1);
        ASSERT_TRUE(file->Has_Capture_Record());
        ticks.push_back(file->Timestamp_long());
    }
    // The search looks for a tick that is not greater than the one before it. Reaching the end
    // means the ticks rise strictly, so a frame stored twice fails here just as one stored out of
    // order does.
    EXPECT_EQ(
        std::adjacent_find(ticks.begin(), ticks.end(), [](int32_t a, int32_t b) { return b <= a; }),
        ticks.end());
    // Nine frames of 144,000 bytes are 1,296,000 bytes, shown as 1.3 with the comma of the chosen
    // locale.
    EXPECT_EQ(window.Label_file_size[0]->text().toStdString(), "1,3mb");
    EXPECT_TRUE(reports.empty());
}

TEST_F(Answers_Test, AnAppendThatFailsOnTheWritersThreadIsToldOnTheWindowThread) {
    Form_capture_multi_file& window = open_window();
    const std::string path = new_file(0, "A1");
    box_input(5, true);
    deliver(3);
    // Something else wrote over the recording while the capture was held.
    test_support::write_file(path, std::string(200, 'x'));
    // The answer is queued before the release, because the failure message may open as soon as the
    // writer has reported back.
    prompts->answer_message(Answer::OK);
    box_input(5, false);
    // The append runs on the writer's thread, so the prompts and the log can be checked only after
    // it has finished.
    window.Wait_For_Heat_Files();
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Only 0 of 3 captured frames could be appended to " + path});
    // The append's failure is in the error report window, shown by the window thread.
    const Vek_error_form* report = Window_Registry::Find<Vek_error_form>();
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    const std::string log = test_support::read_file(data_home() / "Kestrova" / "errlog.txt");
    EXPECT_NE(log.find("append_dv_frame of cls_avi_handler"), std::string::npos) << log;
    // The size is still the 200 bytes written above, so the failed append added nothing to a file
    // it could not use.
    EXPECT_EQ(std::filesystem::file_size(path), 200u);
}

// The row is fixed at the press. Row 1 becomes active after three frames, but the two that follow
// still belong to the same capture, so row 0's file gets 5 and row 1's gets none.
TEST_F(Answers_Test, ARowChangeWhileHeldSendsTheFramesToTheRowOfThePress) {
    Form_capture_multi_file& window = open_window();
    const std::string a = new_file(0, "A1");
    const std::string b = new_file(1, "B1");
    QTest::mouseClick(window.Text_Heat_ID[0], Qt::LeftButton);
    box_input(5, true);
    deliver(3);
    QTest::mouseClick(window.Text_Heat_ID[1], Qt::LeftButton);
    EXPECT_EQ(window.Active_Heat, 1);
    deliver(2);
    box_input(5, false);
    EXPECT_EQ(frames_in(a), 5);
    EXPECT_EQ(frames_in(b), 0);
}

TEST_F(Answers_Test, AReleaseWithNothingKeptDoesNothing) {
    Form_capture_multi_file& window = open_window();
    // A press on a row without a file is refused; its release says nothing more.
    prompts->answer_message(Answer::OK);
    QTest::mousePress(window.Command_Capture, Qt::LeftButton);
    QTest::mouseRelease(window.Command_Capture, Qt::LeftButton);
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"No file initiated!"});

    const std::string path = new_file(0, "A1");
    QTest::mousePress(window.Command_Capture, Qt::LeftButton);
    QTest::mouseRelease(window.Command_Capture, Qt::LeftButton);  // no frame came
    // The file is exactly as long as its header, so a capture without frames appended nothing. The
    // empty last capture time shows that the header was not updated for it either.
    EXPECT_EQ(std::filesystem::file_size(path), static_cast<uintmax_t>(Header_Bytes));
    EXPECT_EQ(opened(path)->Last_Capture_time(), "");
    // The count is still 1 from the refused press above, so the empty capture opened no message of
    // its own.
    EXPECT_EQ(prompts->messages_shown().size(), 1u);
    EXPECT_TRUE(reports.empty());
}

// The file disappears while its frames are still in memory. The release must report how many are
// lost and must not create a new file, which would lack the heat's header.
TEST_F(Answers_Test, AReleaseWhoseFileIsGoneSaysSoEndsTheStoringAndMakesNoFile) {
    Form_capture_multi_file& window = open_window();
    const std::string path = new_file(0, "A1");
    box_input(5, true);
    deliver(3);
    std::filesystem::remove(path);
    prompts->answer_message(Answer::OK);
    box_input(5, false);
    EXPECT_EQ(prompts->messages_shown().back(),
              "Errror,Handle_Capture_End, can't find output file!\n3 captured frames were not "
              "stored.");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(window.b_Storing_Frames);
    // Frames that arrive after the failed release must not be kept: the buffer count stays at the
    // 3 from the capture.
    deliver(2);
    auto capture = std::dynamic_pointer_cast<cls_Capture>(Module_canoe::obj_Capture);
    EXPECT_EQ(capture->Buff_num(), 3);  // nothing more was kept
}

// Finish empties the row while the box input is still down, so the release finds no file to write
// to. The two frames are reported as not stored, and the finished file stays without frames.
TEST_F(Answers_Test, AReleaseAfterTheRowWasFinishedSaysHowManyFramesWereNotStored) {
    Form_capture_multi_file& window = open_window();
    const std::string path = new_file(0, "A1");
    box_input(5, true);
    deliver(2);
    QTest::mouseClick(window.Command_Finish[0], Qt::LeftButton);
    prompts->answer_message(Answer::OK);
    box_input(5, false);
    // Exactly one message is expected, which also shows that Finish itself asked nothing.
    ASSERT_EQ(prompts->messages_shown().size(), 1u);
    EXPECT_EQ(prompts->messages_shown().back(),
              "Errror, Handle_Capture_End, file not initiated!\n2 captured frames were not "
              "stored.");
    EXPECT_EQ(frames_in(path), 0);
    EXPECT_FALSE(window.b_Storing_Frames);
}

TEST_F(Answers_Test, ACaptureReachingTheMemoryLimitIsAppendedAndTheWindowSaysSo) {
    Form_capture_multi_file& window = open_window();
    const std::string path = new_file(0, "A1");
    box_input(5, true);
    // The limit is lowered once the capture is running. Of the 8 frames delivered, the first 5
    // fill it and are appended, and the last 3 are not kept.
    window.Store_Limit_Frames = 5;
    prompts->answer_message(Answer::OK);
    deliver(8);
    EXPECT_EQ(frames_in(path), 5);
    EXPECT_NE(prompts->messages_shown().back().find("ended at 5 frames"), std::string::npos);
    EXPECT_FALSE(window.b_Storing_Frames);
    box_input(5, false);  // the release finds nothing more to do
    EXPECT_EQ(frames_in(path), 5);
    EXPECT_EQ(opened(path)->num_frames(), 5);
    EXPECT_TRUE(reports.empty());
}

// While the panel is open the box inputs only change its indicators. Inputs 2 and 5, which
// otherwise start a heat and a capture, must leave the start tick at 0 and store nothing.
TEST_F(Answers_Test, TheTestPanelShowsTheBoxAndItsInputsStartNothingMeanwhile) {
    Form_capture_multi_file& window = open_window();
    new_file(0, "A1");
    window.item_test_control_box->trigger();
    EXPECT_FALSE(window.Frame_Control_box->isHidden());
    EXPECT_EQ(window.Label_attached->text().toStdString(), "Box attached");
    EXPECT_EQ(window.Label_serial->text().toStdString(), "Serial: 60241");
    EXPECT_EQ(window.Label_cb_version->text().toStdString(), "Control Box V2");
    EXPECT_EQ(window.Label_fig1->text().toStdString(), "Heat start");
    EXPECT_TRUE(test_support::Caption_Fits(*window.Label_fig1));
    box_input(2, true);
    EXPECT_EQ(window.Heat_Start_Tick[0], 0);
    EXPECT_EQ(window.Shape_Button[0]->palette().color(QPalette::Window), QColor(255, 0, 0));
    box_input(5, true);
    EXPECT_FALSE(window.b_Storing_Frames);
    EXPECT_FALSE(window.Shape_on[1]->isHidden());
    // The panel has to follow the box while it is open, so unplugging it changes the label at
    // once.
    box::unplug();
    settle();
    EXPECT_EQ(window.Label_attached->text().toStdString(), "Box not attached");
    EXPECT_TRUE(reports.empty());
}

}  // namespace

namespace {

// The same input 2 is sent in both halves of the test. With the marathon window open it sets the
// marathon's start time and leaves row 0 alone; once that window is unloaded it starts row 0.
TEST_F(Answers_Test, InMarathonModeTheStartSignalStartsTheMarathonInsteadOfAHeat) {
    Form_capture_multi_file& window = open_window();
    new_file(0, "A1");
    ASSERT_TRUE(window.item_Marathon->isEnabled());
    // The marathon window's own load: a fresh data folder and no marathon file yet.
    prompts->answer_message(Answer::OK);
    prompts->answer_message(Answer::OK);
    window.item_Marathon->trigger();
    auto* marathon = Window_Registry::Find<Form_Kestrova_marathon>();
    ASSERT_NE(marathon, nullptr);
    EXPECT_TRUE(marathon->isVisible());
    box_input(2, true);
    EXPECT_EQ(window.Heat_Start_Tick[0], 0);
    EXPECT_FALSE(marathon->Start_Time_Text.empty());

    // The marathon window going away unchecks the item; starts reach the rows again.
    Window_Registry::Unload(Form_Kestrova_marathon::Form_Name);
    EXPECT_FALSE(window.item_Marathon->isChecked());
    // Input 2 is still down from the marathon start, so it is released first to make the next
    // press a change.
    box_input(2, false);
    box_input(2, true);
    EXPECT_GT(window.Heat_Start_Tick[0], 0);
}

}  // namespace

namespace {

// Where a window's frame covers a control of the capture window.
bool covers_capture_controls(const QWidget& window, const Form_capture_multi_file& capture) {
    const std::vector<QRect> controls = Window_Position::Controls_Of(capture);
    // frameGeometry includes the title bar and borders, so a window with just its title bar over a
    // button counts as covering it.
    return std::any_of(controls.begin(), controls.end(),
                       [&](const QRect& c) { return c.intersects(window.frameGeometry()); });
}

// The marathon window beside the capture window leaves its buttons free: also when its place
// was stored beside the viewer over the Capture button, and when it stood over the Finish
// buttons before it was shown again.
TEST_F(Answers_Test, TheMarathonWindowLeavesTheCaptureButtonsFree) {
    Form_capture_multi_file& window = open_window();
    const QPoint button = window.Command_Capture->mapToGlobal(QPoint(0, 0));
    // The place is stored in fifteenths of a pixel, so a button at x = 100 is written as 1500. It
    // has to be in the ini file before the marathon window is first loaded.
    Non_dependant::Write_Ini_Value(
        "windowpos", "Form_Kestrova_marathon",
        std::to_string(button.x() * 15) + "," + std::to_string(button.y() * 15) + ",0,0",
        Module_vek_Globals::g_Ini_Path);
    // The marathon window's own load: a fresh data folder and no marathon file yet.
    prompts->answer_message(Answer::OK);
    prompts->answer_message(Answer::OK);
    window.item_Marathon->trigger();
    auto* marathon = Window_Registry::Find<Form_Kestrova_marathon>();
    ASSERT_NE(marathon, nullptr);
    ASSERT_TRUE(marathon->isVisible());
    EXPECT_FALSE(covers_capture_controls(*marathon, window));

    // The menu item works as a switch: this trigger hides the window, and the one after the move
    // shows it again. Moving it while hidden tests that showing it corrects the place, not just
    // loading it.
    window.item_Marathon->trigger();
    ASSERT_FALSE(marathon->isVisible());
    marathon->move(window.Command_Finish[0]->mapToGlobal(QPoint(0, 0)));
    window.item_Marathon->trigger();
    ASSERT_TRUE(marathon->isVisible());
    EXPECT_FALSE(covers_capture_controls(*marathon, window));
    EXPECT_TRUE(reports.empty());
}

}  // namespace

namespace {

TEST_F(Answers_Test, EscHeldDuringAFrameAsksToAbortTheStartRow) {
    Form_capture_multi_file& window = open_window();
    new_file(0, "A1");
    window.Handle_Start_Event(0);
    window.activateWindow();
    QTest::keyPress(&window, Qt::Key_Escape);
    // The answer is queued after the key press because the question opens when a frame arrives
    // with Esc down, not on the press itself.
    prompts->answer_message(Answer::OK);
    deliver(1);
    QTest::keyRelease(&window, Qt::Key_Escape);
    EXPECT_EQ(prompts->shown().back().text, "Aborting heat A1 , are you sure?");
    EXPECT_EQ(window.Heat_Start_Tick[0], 0);

    // With a lower key held as well (Shift), Esc is not the first key down: no abort.
    window.Handle_Start_Event(0);
    // Shift goes down before Esc, and no answer is queued because no question is expected. The
    // start made just above must survive the frame.
    QTest::keyPress(&window, Qt::Key_Shift);
    QTest::keyPress(&window, Qt::Key_Escape, Qt::ShiftModifier);
    deliver(1);
    QTest::keyRelease(&window, Qt::Key_Escape, Qt::ShiftModifier);
    QTest::keyRelease(&window, Qt::Key_Shift);
    EXPECT_GT(window.Heat_Start_Tick[0], 0);
}

// Seven frames set an elapsed time before the viewer is shown. The 14 frames delivered behind the
// viewer must neither move that time nor enter the held capture, so the file ends up with just the
// 2 that came after it was hidden.
TEST_F(Answers_Test, WhileTheViewerIsShownNoFrameIsKeptAndTheElapsedTimeStandsStill) {
    Form_capture_multi_file& window = open_window();
    const std::string path = new_file(0, "A1");
    window.Handle_Start_Event(0);
    deliver(7);
    const QString elapsed = window.Label_heat_time[0]->text();
    box_input(5, true);
    Window_Registry::Find<Frm_kanot_2>()->show();
    deliver(14);
    EXPECT_EQ(window.Label_heat_time[0]->text(), elapsed);
    Window_Registry::Find<Frm_kanot_2>()->hide();
    deliver(2);
    box_input(5, false);
    EXPECT_EQ(frames_in(path), 2);
}

// A whole number goes to both the global and the ini file. The entry 12.5 is refused with a
// message, hence the extra answer, and the 250 set before stays in force.
TEST_F(Answers_Test, TheTimingCorrectionTakesAWholeNumberOnly) {
    Form_capture_multi_file& window = open_window();
    prompts->answer_input("250");
    window.item_timing_correction->trigger();
    EXPECT_EQ(prompts->shown().back().text, "Enter new timing correction");
    EXPECT_EQ(prompts->shown().back().title, "Kestrova timing");
    EXPECT_EQ(Module_canoe::g_Timing_Correction, 250);
    EXPECT_EQ(Non_dependant::Read_Ini_Value("Settings", "timingcorrection",
                                            Module_vek_Globals::g_Ini_Path, ""),
              "250");
    prompts->answer_input("12.5");
    prompts->answer_message(Answer::OK);
    window.item_timing_correction->trigger();
    EXPECT_EQ(Module_canoe::g_Timing_Correction, 250);
    EXPECT_TRUE(reports.empty());
}

// Finish has to complete a header rewrite left over on its own row, and closing the window has to
// do the same for the row that is still open.
TEST_F(Answers_Test, FinishAndClosingTheWindowPutTheHeatsOnTheDiskWithWhatWasLeftUndone) {
    Form_capture_multi_file& window = open_window();
    const std::string a = new_file(0, "A1");
    box_input(5, true);
    deliver(3);
    box_input(5, false);
    ASSERT_EQ(frames_in(a), 3);
    const std::string b = new_file(1, "B1");
    // The journals are planted after the frames of the first heat are in its file, so completing
    // the rewrite can be checked to change the heat ID and keep the 3 frames.
    Leave_Unfinished_Rewrite(a, "A1 done");
    Leave_Unfinished_Rewrite(b, "B1 done");
    const auto journal_of = [](const std::string& path) {
        return std::filesystem::exists(Header_Rewrite_Journal::Journal_Path(path));
    };

    QTest::mouseClick(window.Command_Finish[0], Qt::LeftButton);
    window.Wait_For_Heat_Files();  // Finish hands the heat to the writer
    EXPECT_FALSE(journal_of(a));
    EXPECT_TRUE(journal_of(b));  // its row is still open
    EXPECT_EQ(opened(a)->Heat_ID(1), "A1 done");
    EXPECT_EQ(opened(a)->num_frames(), 3);

    window.close();
    // Nothing waits for the writer here, so the work on the open row must be done by the time
    // close returns.
    EXPECT_FALSE(journal_of(b));
    EXPECT_EQ(opened(b)->Heat_ID(1), "B1 done");
    EXPECT_TRUE(prompts->messages_shown().empty());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
