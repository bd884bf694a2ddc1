// The capture object's engine: choosing a source, running and stopping, the frame event's
// dispatch by event target, the emergency stop, the one-shot, and the camera position
// kept for a source in the settings.
#include <gtest/gtest.h>

#include <QTimer>

#include "capture/Module_capture_globals.h"
#include "capture/cls_Capture.h"
#include "capture_test_support.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_canoe_stop.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "platform/capture_device.h"
#include "platform/clock.h"
#include "platform/vb_error.h"
#include "support/capture_test_mode.h"

namespace capture_engine_test {

using namespace capture_test;
namespace clock = platform::clock;
namespace device = platform::capture_device;
using Module_vek_Globals::b_Emergency_Stop;

class Capture_Engine_Test : public Capture_Test {};

TEST_F(Capture_Engine_Test, CountsTheObjectsAlive) {
    // The counter is shared by the whole program, so the test compares with the value found here
    // and not with 0.
    const int16_t before = Module_capture::Cls_Capture_Counter;
    {
        cls_Capture one;
        auto two = std::make_unique<cls_Capture>();
        EXPECT_EQ(Module_capture::Cls_Capture_Counter, before + 2);
        two->Ext_terminate();  // the end steps at once ...
        EXPECT_EQ(Module_capture::Cls_Capture_Counter, before + 1);
        two.reset();  // ... and the count falls only once
        EXPECT_EQ(Module_capture::Cls_Capture_Counter, before + 1);
    }
    // Leaving the block ends the first object too, which brings the count back to where it began.
    EXPECT_EQ(Module_capture::Cls_Capture_Counter, before);
}

TEST_F(Capture_Engine_Test, SourceSelection) {
    cls_Capture capture;
    EXPECT_TRUE(capture.Set_Video_Source(1, false));
    EXPECT_EQ(capture.Source(), 1);
    EXPECT_TRUE(capture.Found_source());
    EXPECT_EQ(capture.Last_Error(), "");
    EXPECT_EQ(capture.FriendlyName(), "Kestrova test-pattern DV camera");
    EXPECT_EQ(capture.DevicePath(), "builtin:test-pattern");
    EXPECT_NE(capture.Description().find("DV"), std::string::npos);

    // A source that is not there: not found, and the capture does not start.
    EXPECT_FALSE(capture.Set_Video_Source(4, false));
    // The number asked for is kept even when no camera answers to it, so Source() alone does not
    // tell whether there is a camera; Found_source() does.
    EXPECT_EQ(capture.Source(), 4);
    EXPECT_FALSE(capture.Found_source());
    EXPECT_EQ(capture.sourceId(), "");
    capture.Capture_Run();
    EXPECT_FALSE(capture.Running());

    // A negative source changes nothing.
    EXPECT_FALSE(capture.Set_Video_Source(-1, false));
    // The 4 from the failed choice before is still there, which shows that the negative number was
    // refused before anything was stored.
    EXPECT_EQ(capture.Source(), 4);
    EXPECT_FALSE(b_Emergency_Stop);

    // With linear the circular store's size stays, MaxFrames reads 250.
    capture.MaxFrames(2);
    EXPECT_TRUE(capture.Set_Video_Source(1, true));
    EXPECT_EQ(capture.MaxFrames(), 250);
    // The store still has two slots, 2 * 144'000 + 1 = 288'001 bytes, although MaxFrames now reads
    // 250. The two can differ after a linear selection, so the size of the store must be taken
    // from the array itself.
    EXPECT_EQ(capture.Video_Array_Adress().size(), 2u * 144'000 + 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Capture_Engine_Test, SourceZeroIsAnEmergencyStop) {
    auto capture = running_capture();
    // The capture is made the program's global one and marked as capturing, so that the test sees
    // source 0 end the capture and clear the program's flag as well.
    Module_canoe::obj_Capture = capture;
    Module_canoe::b_Capturing = true;
    EXPECT_FALSE(capture->Set_Video_Source(0, false));
    EXPECT_TRUE(b_Emergency_Stop);
    EXPECT_FALSE(capture->Running());
    EXPECT_FALSE(Module_canoe::b_Capturing);
}

TEST_F(Capture_Engine_Test, SourceIsNotChangedWhileRunning) {
    auto capture = running_capture();
    // A refusal while running leaves both the old source and the run as they were; the caller has
    // to stop the capture before choosing another.
    EXPECT_FALSE(capture->Set_Video_Source(2, false));
    EXPECT_EQ(capture->Source(), 1);
    EXPECT_TRUE(capture->Running());
}

TEST_F(Capture_Engine_Test, FailedSourceOpeningStopsEverything) {
    // With b_Compiled set, a failure is dealt with inside the object and shows as False and an
    // emergency stop, not as an exception.
    Module_vek_Globals::b_Compiled = true;
    cls_Capture capture;
    // The failure is armed for one Open call only, so it is armed again before each of the
    // selections below.
    device::test::fail_next(device::test::Call::Open, device::errors::Insufficient_resources,
                            "Device busy");
    // The answer has to be waiting before the selection, because the message comes up inside that
    // call.
    prompts->answer_message(test_support::Scripted_Prompts::Answer::OK);
    EXPECT_FALSE(capture.Set_Video_Source(1, false));
    EXPECT_TRUE(b_Emergency_Stop);
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Source : 1 DV automation error"});

    // Any other failure shows nothing.
    b_Emergency_Stop = false;
    device::test::fail_next(device::test::Call::Open, device::errors::Unspecified, "Gone");
    EXPECT_FALSE(capture.Set_Video_Source(1, false));
    EXPECT_TRUE(b_Emergency_Stop);
    // The list keeps the message of the first failure, so a count of 1 means that the second
    // failure added none.
    EXPECT_EQ(prompts->messages_shown().size(), 1u);

    // In a development run the failure goes on to the caller.
    Module_vek_Globals::b_Compiled = false;
    device::test::fail_next(device::test::Call::Open, device::errors::Unspecified, "Gone");
    EXPECT_THROW(capture.Set_Video_Source(1, false), platform::VbError);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Capture_Engine_Test, RunStopPauseAndResume) {
    auto capture = running_capture();
    capture->Stop_Capture();
    EXPECT_FALSE(capture->Running());
    capture->Stop_Capture();  // not running: only traced
    // Frames sent to a stopped capture are not counted, but they still move the clock on by 40 ms
    // each.
    deliver(2);
    EXPECT_EQ(capture->DV_events(), 0);

    capture->Capture_Run();
    deliver(2);
    EXPECT_EQ(capture->DV_events(), 2);
    // Four frames have passed on the clock, two while stopped and two in this run, so the time is
    // 160 ms after the start although only two were counted.
    EXPECT_EQ(capture->DV_time(), Start_Tick + 4 * 40);
    EXPECT_EQ(capture->monitor_step(), 2);

    capture->Pause_Capture();
    EXPECT_TRUE(capture->Paused());
    deliver(2);
    EXPECT_EQ(capture->DV_events(), 2);
    // Going on from a pause keeps the run and its count: the 2 frames from before the pause become
    // 3 with the next one.
    capture->UnPause_Capture();
    EXPECT_FALSE(capture->Paused());
    deliver(1);
    EXPECT_EQ(capture->DV_events(), 3);

    capture->Pause_Capture();
    // In contrast to UnPause_Capture, this clears the frame count and the monitor step, so
    // anything that relies on a continuous count must not use it to end a pause.
    capture->Capture_resume();  // a new run: the count starts again
    EXPECT_FALSE(capture->Paused());
    EXPECT_EQ(capture->DV_events(), 0);
    EXPECT_EQ(capture->monitor_step(), 0);
    deliver(1);
    EXPECT_EQ(capture->DV_events(), 1);
}

TEST_F(Capture_Engine_Test, MonitorStepTurnsOverAfterAHundredFrames) {
    auto capture = running_capture();
    // With 101 frames the step is back at 1 after one full turn, while the event count runs on
    // without turning over.
    deliver(101);
    EXPECT_EQ(capture->monitor_step(), 1);
    EXPECT_EQ(capture->DV_events(), 101);
}

TEST_F(Capture_Engine_Test, FramesGoToTheirEventTarget) {
    auto capture = running_capture(cls_Capture::Target_Nowhere);
    int window_calls = 0;
    Module_capture::Capture_Window_DV_event = [&] { ++window_calls; };
    std::vector<std::pair<std::size_t, int32_t>> raised;
    capture->DVreceived = [&](std::span<const uint8_t> frame, int32_t passed_on) {
        // Only the size is kept, since a span does not own the bytes it points to and may not
        // outlive the event.
        raised.emplace_back(frame.size(), passed_on);
    };
    deliver(1);
    EXPECT_EQ(window_calls, 0);
    EXPECT_TRUE(raised.empty());

    capture->Event_Target(cls_Capture::Target_Capture_Window);
    deliver(2);
    EXPECT_EQ(window_calls, 2);

    for (const int16_t target : {cls_Capture::Target_Event, cls_Capture::Target_Event_2}) {
        capture->Event_Target(target);
        deliver(1);
    }
    EXPECT_EQ(window_calls, 2);
    // The second number is the count of all frame events, not of those raised here: one went
    // nowhere and two went to the window, so these are the 4th and 5th.
    EXPECT_EQ(raised, (std::vector<std::pair<std::size_t, int32_t>>{{144'000, 4}, {144'000, 5}}));
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_FALSE(b_Emergency_Stop);
}

TEST_F(Capture_Engine_Test, UnknownEventTargetIsAnEmergencyStop) {
    for (const int16_t target : {95, 100}) {
        // The first round leaves the emergency stop set, which would stop the next capture before
        // it reached its target. The record offset has to be set after the reset, not before it.
        Module_vek_Globals::Reset_Globals();
        Module_vek_Globals::g_DV_Extra_Offset = Record_Offset;
        auto capture = running_capture(target);
        Module_canoe::obj_Capture = capture;
        // Each round shows one message and so needs an answer of its own.
        prompts->answer_message(test_support::Scripted_Prompts::Answer::OK);
        int window_calls = 0;
        Module_capture::Capture_Window_DV_event = [&] { ++window_calls; };
        deliver(1);
        EXPECT_TRUE(b_Emergency_Stop) << target;
        EXPECT_FALSE(capture->Running()) << target;
        EXPECT_EQ(window_calls, 0);
    }
    // The prompts gather messages over both rounds, so one from each target is expected here.
    EXPECT_EQ(prompts->messages_shown(),
              (std::vector<std::string>{"DV-event, unknown event target!",
                                        "DV-event, unknown event target!"}));
}

TEST_F(Capture_Engine_Test, EmergencyStopStopsTheCaptureAtItsNextFrame) {
    auto capture = running_capture(cls_Capture::Target_Capture_Window);
    int window_calls = 0;
    Module_capture::Capture_Window_DV_event = [&] { ++window_calls; };
    deliver(1);
    // Setting the flag alone does not touch the capture; it finds out when the next frame arrives.
    b_Emergency_Stop = true;
    deliver(1);
    EXPECT_FALSE(capture->Running());
    EXPECT_EQ(window_calls, 1);
    // The frame that finds the flag is neither counted nor passed to the window, so both numbers
    // stay at 1.
    EXPECT_EQ(capture->DV_events(), 1);
    // A new run stops again at its first frame.
    capture->Capture_Run();
    deliver(1);
    // The flag is still set, because starting a run does not clear it; whoever restarts the
    // capture must clear it first.
    EXPECT_FALSE(capture->Running());
    EXPECT_EQ(window_calls, 1);
}

TEST_F(Capture_Engine_Test, ProgramEmergencyStopStopsTheGlobalCapture) {
    auto capture = running_capture();
    Module_canoe::obj_Capture = capture;
    Module_canoe::b_Capturing = true;
    // Unlike the bare flag, this call stops the global capture at once, before any further frame
    // arrives.
    Module_canoe::Emergency_Stop();
    EXPECT_FALSE(capture->Running());
    EXPECT_TRUE(b_Emergency_Stop);
    EXPECT_FALSE(Module_canoe::b_Capturing);
    deliver(1);
    EXPECT_EQ(capture->DV_events(), 0);
}

TEST_F(Capture_Engine_Test, CaptureWindowMayReplaceTheObjectInsideItsFrame) {
    // The test holds no pointer of its own, so the reset in the handler can let go of the object
    // while that object is still busy with its frame event.
    Module_canoe::obj_Capture = running_capture(cls_Capture::Target_Capture_Window);
    int calls = 0;
    Module_capture::Capture_Window_DV_event = [&] {
        ++calls;
        // The capture is stopped before its pointer is dropped, so the second frame delivered
        // below finds nothing running.
        Module_canoe::Stop_all_captures();
        Module_canoe::obj_Capture.reset();  // the camera restart drops the old object
    };
    deliver(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Module_canoe::obj_Capture, nullptr);
}

TEST_F(Capture_Engine_Test, FrameEventWhileNotRunningOnlyCounts) {
    cls_Capture capture;
    capture.Set_Video_Source(1, false);
    Frame frame(144'000, 0x55);
    frame[0] = 0x1F;
    frame[1] = 0x07;
    // The event is handed in directly, past the device, because a capture that is not running gets
    // no frames from it.
    capture.OnDVEvent({frame, 1, Start_Tick, Start_Local});
    EXPECT_EQ(capture.DV_events(), 1);
    EXPECT_EQ(capture.monitor_step(), 1);
    // The event carried Start_Tick, but the time stays 0: only the two counters take notice of
    // such a frame.
    EXPECT_EQ(capture.DV_time(), 0);
    // The whole frame was filled with 0x55 from its third byte on, so another value here shows
    // that it was not copied.
    EXPECT_NE(capture.Get_last_Buffaddr()[2], 0x55);
}

TEST_F(Capture_Engine_Test, OversizedFrameIsCutToTheStagingFrame) {
    auto capture = running_capture();
    Frame frame(200'000, 0x1F);
    frame[1] = 0x07;
    capture->OnDVEvent({frame, 1, Start_Tick, Start_Local});
    EXPECT_EQ(capture->DV_events(), 1);
    // The staging frame is filled up to its last byte, index 143'999; the other 56'000 bytes are
    // dropped without a message.
    EXPECT_EQ(capture->Get_last_Buffaddr()[143'999], 0x1F);
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Capture_Engine_Test, FailingFrameHandlerShowsItsMessage) {
    auto capture = running_capture(cls_Capture::Target_Capture_Window);
    // The error starts in the window's handler and passes up into the capture's frame event, which
    // has to catch it.
    Module_capture::Capture_Window_DV_event = [] {
        platform::raise_error(platform::vb_err::Division_by_zero);
    };
    prompts->answer_message(test_support::Scripted_Prompts::Answer::OK);
    deliver(1);
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"DV_event error at line 50 description = Division by zero"});
    // A failing handler costs one message but not the run, so the next frames still come.
    EXPECT_TRUE(capture->Running());
}

TEST_F(Capture_Engine_Test, OneShotTakesASingleFrame) {
    cls_Capture capture;
    capture.Event_Target(cls_Capture::Target_Capture_Window);
    int window_calls = 0;
    Module_capture::Capture_Window_DV_event = [&] { ++window_calls; };
    // DV_One_Shot does not return until it has a frame or gives up, so the frames must come from
    // the event loop while it waits. Two are sent to show that it stops after the first.
    QTimer::singleShot(0, [] { device::test::pump(2); });
    EXPECT_TRUE(capture.DV_One_Shot(1));
    EXPECT_TRUE(capture.One_Shot_Taken());
    EXPECT_FALSE(capture.Running());
    EXPECT_EQ(capture.DV_events(), 1);
    // The window is the event target, yet it is not called: a one-shot keeps its frame for the
    // caller.
    EXPECT_EQ(window_calls, 0);

    // No frame within 1000 ms: stopped, and False.
    const int32_t start = clock::pc_milliseconds();
    // No timer sends frames this time, so the call waits until its limit has passed.
    EXPECT_FALSE(capture.DV_One_Shot(1));
    EXPECT_FALSE(capture.Running());
    EXPECT_GT(clock::tick_difference(clock::pc_milliseconds(), start), 1000);
}

TEST_F(Capture_Engine_Test, ExposureTimeOfTheLastFrame) {
    // The camera is put in place first, since running_capture returns an object that has already
    // chosen its source and started.
    use_dv_file_camera(test_support::dv_fixtures::pal_test_pattern());
    auto capture = running_capture();
    deliver(1);
    // The search may match only at position 0, so a result of 0 means that the text begins with
    // "1/".
    EXPECT_EQ(capture->Exp_time().rfind("1/", 0), 0u);
}

TEST_F(Capture_Engine_Test, CameraPositionAndRotationFromTheSettings) {
    struct Case {
        const char* value;  // nullptr: no key
        int16_t position;
        bool rotated;
    };
    const Case cases[] = {
        {nullptr, 0, false},
        {"3", 3, false},
        {"2xxxxxxxxxxxxxxxxxxxxTrue", 2, true},    // 25 characters, "True" from the 22nd
        {"2xxxxxxxxxxxxxxxxxxxxTrueX", 2, false},  // one more character
        {"4xxxxxxxxxxxxxxxxxxxxFals", 4, false},
    };
    Module_vek_Globals::g_Ini_Path = (home() / "Kestrova.ini").string();
    for (const Case& c : cases) {
        if (c.value) {
            // The case without a key must come first, because every later one writes the same key
            // and nothing removes it.
            Non_dependant::Write_Ini_Value("multicameras", "builtin-test-pattern", c.value,
                                           Module_vek_Globals::g_Ini_Path);
        }
        cls_Capture capture;
        // Starting from the opposite value shows that the setting is written in both directions,
        // also when it is false.
        capture.rotated(!c.rotated);
        ASSERT_TRUE(capture.Set_Video_Source(1, false));
        // The id is the device path with a hyphen in place of the colon, and it is the key in the
        // settings. This call also makes sure that the position has been read before it is
        // checked.
        EXPECT_EQ(capture.sourceId(), "builtin-test-pattern");
        EXPECT_EQ(capture.Camera_position(), c.position) << (c.value ? c.value : "none");
        EXPECT_EQ(capture.rotated(), c.rotated) << (c.value ? c.value : "none");
        // Read once per source selection.
        capture.Clear_Camera_position();
        // Asking for the id again does not read the settings a second time, so the cleared
        // position stays 0 even where the key holds 2, 3 or 4.
        capture.sourceId();
        EXPECT_EQ(capture.Camera_position(), 0);
    }
    EXPECT_FALSE(b_Emergency_Stop);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Capture_Engine_Test, CameraPositionThatIsNoNumberIsReported) {
    Module_vek_Globals::b_Compiled = true;
    Module_vek_Globals::g_Ini_Path = (home() / "Kestrova.ini").string();
    Non_dependant::Write_Ini_Value("multicameras", "builtin-test-pattern", "front",
                                   Module_vek_Globals::g_Ini_Path);
    cls_Capture capture;
    // The selection itself succeeds in spite of the unusable value; a bad position is no reason to
    // refuse the camera.
    ASSERT_TRUE(capture.Set_Video_Source(1, false));
    capture.sourceId();
    EXPECT_TRUE(b_Emergency_Stop);
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Get_Camera_Position of Class Module cls_Capture"});
}

TEST_F(Capture_Engine_Test, ReleasedComponentGivesEmptyTextsAndReports) {
    cls_Capture capture;
    capture.Set_Video_Source(1, false);
    capture.xDelete_ocapture();
    EXPECT_EQ(capture.FriendlyName(), "");  // reported also in a development run
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"FriendlyName of Class Module cls_Capture"});
    // The held cookie ends the call before it needs the component that has just been released.
    EXPECT_NO_THROW(capture.Advise());  // the cookie is held: nothing to do
}

TEST_F(Capture_Engine_Test, ResetComponentIsNotAdvised) {
    cls_Capture capture;
    capture.Reset_Vidcap();
    capture.Set_Video_Source(1, false);
    capture.Capture_Run();  // the old cookie stays, so no sink is advised
    // Running tells only that the run was started. Without a sink no frame event reaches the
    // object, so its count stays 0 below.
    EXPECT_TRUE(capture.Running());
    deliver(2);
    EXPECT_EQ(capture.DV_events(), 0);
}

}  // namespace capture_engine_test
