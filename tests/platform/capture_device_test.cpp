// The capture component: its sources, their properties, the frames they deliver in the
// test mode and through the reader thread, and its failures.
#include "platform/capture_device.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/dv_codec.h"
#include "platform/vb_error.h"
#include "support/capture_test_mode.h"
#include "support/dv_fixtures.h"
#include "support/temp_home.h"

namespace capture_device_test {

namespace capture = platform::capture_device;
namespace clock = platform::clock;
namespace dv = test_support::dv_fixtures;
using test_support::Capture_Test_Mode;
using test_support::test_pattern_number;

// A sink that keeps a copy of every frame with its event values.
struct Recording_Sink final : capture::Video_Cap_Event {
    struct Seen {
        std::vector<uint8_t> frame;
        int32_t passed_on, tick, local;
        // Worked out inside the event, since only there is the current thread the delivering one.
        bool on_gui_thread;
    };
    std::vector<Seen> seen;
    std::function<void()> on_frame;

    void OnDVEvent(const capture::Capture_Event& e) override {
        seen.push_back({{e.data.begin(), e.data.end()},
                        e.passed_on,
                        e.arrival_tick,
                        e.arrival_local,
                        QThread::currentThread() == QCoreApplication::instance()->thread()});
        // The hook runs after the frame is stored, so a hook that stops or releases the component
        // still finds this frame counted in `seen`.
        if (on_frame) on_frame();
    }
};

class Capture_Device_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        // Frames are stamped from this clock: tick 5000 and 09:30, which is 34,200,000 ms after
        // midnight. The stamp checks below build on both values.
        clock::use_fake(5000, clock::Date_Time{2026, 6, 1, 9, 30, 0, 0});
    }
};

TEST_F(Capture_Device_Test, WithoutDevicesTheTestPatternCameraIsTheOnlySource) {
    // The mode is declared before the component in these tests, so it is destroyed after it and
    // covers the component's whole life.
    Capture_Test_Mode mode;
    capture::Video_Capture component;
    // Before a source is open, the source properties read as empty text and the width as "0";
    // asking for them is no error.
    for (const char* name : {"sourceFriendlyName", "sourceId", "source"})
        EXPECT_EQ(component.property(name), "") << name;
    EXPECT_EQ(component.property("Width"), "0");

    // The result is the number of the opened source, and 0 means that no such source exists.
    EXPECT_EQ(component.open_source("video:1"), 1);
    EXPECT_EQ(component.property("source"), "video:1");
    EXPECT_EQ(component.property("sourceFriendlyName"), "Kestrova test-pattern DV camera");
    EXPECT_NE(component.property("sourceDescription").find("DV"), std::string::npos);
    EXPECT_EQ(component.property("sourceDevicePath"), "builtin:test-pattern");
    EXPECT_EQ(component.property("sourceId"), "builtin-test-pattern");
    EXPECT_EQ(component.property("Width"), "720");
    EXPECT_EQ(component.property("Height"), "576");
    EXPECT_FALSE(component.property("buildNumber").empty());
    EXPECT_EQ(component.last_error(), "");

    // One name for each way to miss: a number past the list, zero, another kind, no number, no
    // digit, and no colon at all. These give 0 and do not throw.
    for (const char* name : {"video:2", "video:0", "audio:1", "video:", "video:x", "camera"})
        EXPECT_EQ(component.open_source(name), 0) << name;
    // An unknown property name, unlike an unknown source, throws and leaves its text in
    // `last_error`.
    EXPECT_THROW(component.property("Colour"), platform::VbError);
    EXPECT_EQ(component.last_error(), "Unknown property: Colour");
}

TEST_F(Capture_Device_Test, DvFileCameraIsListedFirstWhenItsFileIsDv) {
    {
        // Each block has its own mode, and the first one ends with its block before the second is
        // set up.
        Capture_Test_Mode mode(dv::pal_test_pattern());
        capture::Video_Capture component;
        ASSERT_EQ(component.open_source("video:1"), 1);
        EXPECT_EQ(component.property("sourceFriendlyName"), "DV file camera");
        EXPECT_EQ(component.property("sourceDevicePath"), dv::pal_test_pattern().string());
        EXPECT_EQ(component.open_source("video:2"), 2);
        EXPECT_EQ(component.property("sourceId"), "builtin-test-pattern");
    }
    {
        // A file that is no DV file is not offered.
        test_support::write_file(home() / "notes.dv", "no frames in here");
        Capture_Test_Mode mode(home() / "notes.dv");
        capture::Video_Capture component;
        ASSERT_EQ(component.open_source("video:1"), 1);
        EXPECT_EQ(component.property("sourceId"), "builtin-test-pattern");
        // The refused file takes up no number: the test pattern moves up to video:1 and nothing is
        // left at video:2.
        EXPECT_EQ(component.open_source("video:2"), 0);
    }
}

TEST_F(Capture_Device_Test, PumpDeliversNumberedPatternFramesStampedWithTheClock) {
    Capture_Test_Mode mode;
    capture::Video_Capture component;
    Recording_Sink sink;
    component.advise(sink);
    ASSERT_EQ(component.open_source("video:1"), 1);
    // `pump` returns how many frames were delivered, so an open source that was not started gives
    // 0 even when two are asked for.
    EXPECT_EQ(capture::test::pump(2), 0);  // not running yet
    component.run();
    // The clock moves on after the frame is pumped, so frame 0 carries the starting time: the
    // ticks are 5000, 5040 and 5080. The 40 ms are one frame at PAL's 25 frames a second.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(capture::test::pump(), 1);
        clock::advance(40);
    }
    ASSERT_EQ(sink.seen.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& seen = sink.seen[static_cast<std::size_t>(i)];
        EXPECT_EQ(seen.frame.size(), capture::PAL_frame_size);
        EXPECT_EQ(platform::dv_codec::check_frame(seen.frame),
                  platform::dv_codec::Decode_Status::Decoded);
        EXPECT_EQ(test_pattern_number(seen.frame), i);
        // The number drawn in the pattern counts from 0 and the event's own count from 1.
        EXPECT_EQ(seen.passed_on, i + 1);
        EXPECT_EQ(seen.tick, 5000 + 40 * i);
        EXPECT_EQ(seen.local, (9 * 3600 + 30 * 60) * 1000 + 40 * i);
        EXPECT_TRUE(seen.on_gui_thread);
    }

    // A pause keeps both counts and a stop resets the event's count. Three frames came before the
    // pause, so the one after it is pattern 3 with count 4 (seen[3]), and the one after the stop
    // has count 1 (seen[4]).
    component.pause();
    EXPECT_EQ(capture::test::pump(), 0);
    component.run();  // resumes where it paused
    capture::test::pump();
    component.stop();
    EXPECT_EQ(capture::test::pump(), 0);
    component.run();  // a new run counts from 1 again
    capture::test::pump();
    // Five frames are the three from the loop, one after the pause and one after the stop; the two
    // pumps while halted added none.
    ASSERT_EQ(sink.seen.size(), 5u);
    EXPECT_EQ(test_pattern_number(sink.seen[3].frame), 3);
    EXPECT_EQ(sink.seen[3].passed_on, 4);
    EXPECT_EQ(sink.seen[4].passed_on, 1);
}

TEST_F(Capture_Device_Test, DvFileCameraReplaysTheFileAndStartsAgainAtItsEnd) {
    Capture_Test_Mode mode(dv::pal_test_pattern());
    const auto file_frames = dv::read_frames(dv::pal_test_pattern(), capture::PAL_frame_size);
    capture::Video_Capture component;
    Recording_Sink sink;
    component.advise(sink);
    ASSERT_EQ(component.open_source("video:1"), 1);
    component.run();
    // Three frames more than the file holds make the camera pass the end: with n frames in the
    // file, frames n, n+1 and n+2 must equal its frames 0, 1 and 2.
    const int count = static_cast<int>(file_frames.size()) + 3;
    EXPECT_EQ(capture::test::pump(count), count);
    ASSERT_EQ(sink.seen.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(sink.seen[static_cast<std::size_t>(i)].frame, file_frames[i % file_frames.size()])
            << "frame " << i;
}

TEST_F(Capture_Device_Test, PicturesThatAreNotPalDvAreEncodedAsPalDvFrames) {
    Capture_Test_Mode mode;
    // The two sources differ from PAL DV in different ways: this one gives raw 320x240 pictures,
    // and the file camera below gives frames that are already DV but NTSC.
    capture::test::add_input_source("lavfi", "testsrc=size=320x240:rate=25", "Test input",
                                    "Filter input");
    const auto ntsc = dv::ntsc_test_pattern();
    capture::set_dv_file_camera(ntsc);
    capture::Video_Capture component;
    Recording_Sink sink;
    component.advise(sink);
    // Both sources go through the same component one after the other, each stopped before the next
    // is opened. Two frames from each make the four checked below.
    for (const char* source : {"video:1", "video:2"}) {
        ASSERT_NE(component.open_source(source), 0) << source;
        component.run();
        capture::test::pump(2);
        component.stop();
    }
    ASSERT_EQ(sink.seen.size(), 4u);
    for (const auto& seen : sink.seen) {
        EXPECT_EQ(seen.frame.size(), capture::PAL_frame_size);
        // The size alone would not prove the conversion, so the system that the frame itself
        // declares is checked too.
        EXPECT_EQ(platform::dv_codec::frame_system(seen.frame), platform::dv_codec::DV_System::PAL);
    }
}

TEST_F(Capture_Device_Test, DvInputsPassWholePalFramesOnUnchanged) {
    Capture_Test_Mode mode;
    // The same file comes in here through a DV input and not through the file camera, so this path
    // needs its own check.
    capture::test::add_input_source("dv", dv::pal_test_pattern().string(), "DV input", "DV");
    const auto file_frames = dv::read_frames(dv::pal_test_pattern(), capture::PAL_frame_size);
    capture::Video_Capture component;
    Recording_Sink sink;
    component.advise(sink);
    ASSERT_EQ(component.open_source("video:1"), 1);
    ASSERT_EQ(component.property("sourceFriendlyName"), "DV input");
    component.run();
    capture::test::pump(3);
    ASSERT_EQ(sink.seen.size(), 3u);
    // Equal bytes show that the frames were not decoded and encoded again, which would change them
    // because DV compression loses detail.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(sink.seen[i].frame, file_frames[i]);
}

TEST_F(Capture_Device_Test, IncompleteDvFramesAreCountedAndLeftOut) {
    // Three whole frames, then half a frame at the end of the file.
    auto frames = dv::read_frames(dv::pal_test_pattern(), capture::PAL_frame_size);
    std::string bytes;
    for (int i = 0; i < 3; ++i) bytes.append(frames[i].begin(), frames[i].end());
    // A whole PAL frame has 144,000 bytes, so 72,000 cut this one in the middle.
    bytes.append(frames[3].begin(), frames[3].begin() + 72000);
    test_support::write_file(home() / "short.dv", bytes);
    Capture_Test_Mode mode(home() / "short.dv");
    capture::Video_Capture component;
    Recording_Sink sink;
    component.advise(sink);
    ASSERT_EQ(component.open_source("video:1"), 1);
    ASSERT_EQ(component.property("sourceFriendlyName"), "DV file camera");
    component.run();
    // The file holds three whole frames and four are asked for, so the reader has to meet the
    // short one, pass over it and start the file again.
    capture::test::pump(4);
    ASSERT_EQ(sink.seen.size(), 4u);
    EXPECT_EQ(sink.seen[3].frame, frames[0]);  // the short frame was skipped
    // One pass over the end of the file meets the short frame once, hence 1; properties come back
    // as text.
    EXPECT_EQ(component.property("framesIncomplete"), "1");
}

TEST_F(Capture_Device_Test, FailuresRaiseTheirNumberAndLeaveTheirText) {
    Capture_Test_Mode mode;
    capture::Video_Capture component;
    // The failure is used up by one open: the same call succeeds further down.
    capture::test::fail_next(capture::test::Call::Open, capture::errors::Insufficient_resources,
                             "Device busy");
    try {
        component.open_source("video:1");
        // Reached only when nothing was thrown; without it a missing failure would pass unnoticed.
        ADD_FAILURE() << "open did not fail";
    } catch (const platform::VbError& e) {
        // The literal does not fit a signed 32-bit number, so the cast turns it into the negative
        // value -2147023446 that the error carries.
        EXPECT_EQ(e.number(), static_cast<int32_t>(0x800705AA));
    }
    EXPECT_EQ(component.last_error(), "Device busy");
    EXPECT_EQ(component.open_source("video:1"), 1);
    // A successful open clears the text that the failed one left.
    EXPECT_EQ(component.last_error(), "");

    capture::Video_Capture other;
    EXPECT_THROW(other.run(), platform::VbError);  // no source open
    Recording_Sink sink;
    // The cookie is good for one `unadvise`. Giving it back a second time raises `No_connection`,
    // so callers must not release it twice.
    const int32_t cookie = other.advise(sink);
    EXPECT_GT(cookie, 0);
    other.unadvise(cookie);
    try {
        other.unadvise(cookie);
        ADD_FAILURE() << "unadvise did not fail";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), capture::errors::No_connection);
    }
}

TEST_F(Capture_Device_Test, SinkMayStopOrReleaseTheComponentInItsEvent) {
    Capture_Test_Mode mode;
    // Held by pointer so that a sink can destroy the component in the middle of its own event.
    auto component = std::make_unique<capture::Video_Capture>();
    Recording_Sink first, second;
    // Sinks are called in the order they were advised, and the checks on `second` rest on `first`
    // having its turn before it.
    component->advise(first);
    component->advise(second);
    component->open_source("video:1");
    component->run();
    first.on_frame = [&] { component->stop(); };
    capture::test::pump();
    EXPECT_EQ(first.seen.size(), 1u);
    // The component has to look again before each sink whether it still runs; going through the
    // list blindly would still reach `second`.
    EXPECT_TRUE(second.seen.empty());  // stopped before its turn

    component->run();
    // The hook belongs to the sink and not to the component, so it stays alive while it destroys
    // the component that is calling it. After it returns, the delivery may not touch the component
    // again.
    first.on_frame = [&] { component.reset(); };
    // The frame still counts as delivered although the component is gone by the time `pump`
    // returns.
    EXPECT_EQ(capture::test::pump(), 1);
    EXPECT_EQ(component, nullptr);
    // One frame from each of the two runs; `second` got none in either.
    EXPECT_EQ(first.seen.size(), 2u);
    EXPECT_TRUE(second.seen.empty());
}

// The reader thread: frames reach the sink through the GUI thread's event loop, in order,
// and none after the stop. Waits only for frames to come; nothing here depends on timing.
TEST_F(Capture_Device_Test, ReaderThreadQueuesFramesToTheGuiThread) {
    clock::use_real();  // the reader thread reads the clock
    Capture_Test_Mode mode;
    // With the manual pump off, `run` leaves the fetching to the reader thread, and the test no
    // longer decides when a frame comes.
    capture::test::use_manual_pump(false);
    capture::Video_Capture component;
    Recording_Sink sink;
    component.advise(sink);
    ASSERT_EQ(component.open_source("video:1"), 1);
    component.run();
    // The limit only keeps a broken reader from hanging the test; a working one ends the loop at
    // the third frame. It is measured on the standard steady clock, apart from the program's own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (sink.seen.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        // Frames are delivered only while this thread handles its events, so sleeping alone would
        // never fill the sink.
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    component.stop();
    // More than three frames may have come by now, because one round of events can deliver
    // several, so later checks use this count and not a fixed 3.
    const std::size_t at_stop = sink.seen.size();
    ASSERT_GE(at_stop, 3u);
    // Gives a late frame time to be queued, and the next line would then deliver it if the stop
    // had not cut it off.
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.seen.size(), at_stop);  // frames queued before the stop are dropped
    for (std::size_t i = 0; i < at_stop; ++i) {
        EXPECT_TRUE(sink.seen[i].on_gui_thread);
        // Both counts must run without a gap, which shows that no frame was lost, doubled or
        // swapped on its way between the threads.
        EXPECT_EQ(sink.seen[i].passed_on, static_cast<int32_t>(i + 1));
        EXPECT_EQ(test_pattern_number(sink.seen[i].frame), static_cast<int32_t>(i));
        if (i > 0) {
            // Equal ticks are allowed, since two frames may be read within the same millisecond;
            // only a step back is wrong.
            EXPECT_GE(clock::tick_difference(sink.seen[i].tick, sink.seen[i - 1].tick), 0);
        }
    }
}

}  // namespace capture_device_test
