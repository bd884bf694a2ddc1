#include "core/Module_canoe_stop.h"

#include <gtest/gtest.h>

#include "support/capture_stand_in.h"

#include <QCoreApplication>
#include <QTimer>
#include <stdexcept>

#include "core/Error_Report_Call.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "platform/clock.h"
#include "support/temp_home.h"

namespace {
namespace clock = platform::clock;
using Module_vek_Globals::b_Emergency_Stop;

using test_support::Capture_Stand_In;

class Stop_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        clock::use_fake(1000, clock::Date_Time{2026, 5, 1, 10, 0, 0, 0});
        Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
        capture = std::make_shared<Capture_Stand_In>();
    }
    std::shared_ptr<Capture_Stand_In> capture;
    std::vector<Error_Report_Call> reports;
};

TEST_F(Stop_Test, StopAllCapturesWithoutACaptureObjectOnlyClearsTheFlag) {
    Module_canoe::b_Capturing = true;
    Module_canoe::Stop_all_captures();
    EXPECT_FALSE(Module_canoe::b_Capturing);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Stop_Test, StopAllCapturesStopsTheCaptureAndIgnoresItsFailure) {
    // Both run modes are covered because a failing stop has to stay silent in either; no exception
    // and no report may come out.
    for (const bool compiled : {false, true}) {
        Module_vek_Globals::b_Compiled = compiled;
        capture->fail = true;
        capture->stops = 0;
        Module_canoe::obj_Capture = capture;
        Module_canoe::b_Capturing = true;
        EXPECT_NO_THROW(Module_canoe::Stop_all_captures());
        EXPECT_EQ(capture->stops, 1);
        EXPECT_FALSE(Module_canoe::b_Capturing);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Stop_Test, CaptureMayDropItselfWhileStopping) {
    // The capture clears the global that the stop is working through. The fixture's own shared
    // pointer keeps the object alive, so its counter can still be read afterwards.
    capture->drop_global = true;
    Module_canoe::obj_Capture = capture;
    Module_canoe::Stop_all_captures();
    EXPECT_EQ(capture->stops, 1);
    EXPECT_EQ(Module_canoe::obj_Capture, nullptr);
}

TEST_F(Stop_Test, EmergencyStopSetsItsFlagBeforeQueuedFramesRun) {
    Module_canoe::obj_Capture = capture;
    Module_canoe::b_Capturing = true;
    // A frame event already queued: it runs during the drain and must see the stop.
    bool frame_saw_stop = false;
    // Runs only when the emergency stop processes events. All three conditions must hold by then,
    // so the flags and the stop come before the drain.
    QTimer::singleShot(0, qApp, [&] {
        frame_saw_stop = b_Emergency_Stop && !Module_canoe::b_Capturing && capture->stops == 1;
    });
    const int32_t before = clock::pc_milliseconds();

    Module_canoe::Emergency_Stop();

    EXPECT_TRUE(frame_saw_stop);
    EXPECT_TRUE(b_Emergency_Stop);
    EXPECT_EQ(capture->stops, 1);
    // The drain lasts 1000 milliseconds on the fake clock.
    EXPECT_EQ(clock::tick_difference(clock::pc_milliseconds(), before), 1000);

    // The flag stays for the rest of the run.
    Module_canoe::Stop_all_captures();
    EXPECT_TRUE(b_Emergency_Stop);
}

}  // namespace
