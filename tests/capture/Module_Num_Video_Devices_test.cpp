// The video source listing: the DV sources by their texts, in the order found, the listing
// text kept for the about window, and a component that fails.
#include <gtest/gtest.h>

#include "capture/Module_Num_Video_Devices.h"
#include "capture/Module_capture_globals.h"
#include "capture_test_support.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "platform/capture_device.h"

namespace {

namespace device = platform::capture_device;
using Listing_Test = capture_test::Capture_Test;
using Module_capture::g_DV_Sources;

// The match is case-sensitive: source 1 has only a small "dv" in its description and is passed
// over, while source 2 has the capitals in its name. With the test pattern that makes two, so
// entries 1 and 2 of g_DV_Sources hold the source numbers 2 and 4, not a running count.
TEST_F(Listing_Test, DVSourcesAreThoseWhoseTextsHoldTheCapitalsDV) {
    // Sources 1 to 3 are added inputs; the test pattern follows as source 4.
    device::test::add_input_source("lavfi", "testsrc=size=320x240:rate=25", "Webcam",
                                   "V4L2 video capture, dv in lower case");
    device::test::add_input_source("lavfi", "testsrc=size=320x240:rate=25", "Camcorder DV", "");
    device::test::add_input_source("lavfi", "testsrc=size=320x240:rate=25", "Webcam 2", "plain");
    EXPECT_EQ(Module_Num_Video_Devices::Num_video_devices(), 2);
    EXPECT_EQ(Module_capture::g_DV_Source_Count, 2);
    EXPECT_EQ(g_DV_Sources[1], 2);
    EXPECT_EQ(g_DV_Sources[2], 4);
    // Entries count from 1, and the first one past the count stays 0.
    EXPECT_EQ(g_DV_Sources[3], 0);
    const std::string& text = Module_canoe::g_Video_Sources_Text;
    EXPECT_TRUE(
        text.starts_with("Video sources follow------------\r\nSource  = video:1\r\n"
                         "FriendlyName  = Webcam\r\n"));
    // An empty description still gets its own line, with nothing after the equals sign and the
    // space.
    EXPECT_NE(text.find("FriendlyName  = Camcorder DV\r\nSourceDescription  = \r\n"),
              std::string::npos);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Listing_Test, NoSourceGivesNoneAndTheFirstLineOnly) {
    // No input is added here, so without the test pattern there is nothing to list; the heading
    // line is written all the same.
    device::list_test_pattern(false);
    EXPECT_EQ(Module_Num_Video_Devices::Num_video_devices(), 0);
    EXPECT_EQ(Module_canoe::g_Video_Sources_Text, "Video sources follow------------\r\n");
    EXPECT_EQ(g_DV_Sources[1], 0);
}

TEST_F(Listing_Test, AFailingComponentIsReportedAndCountsNothing) {
    Module_vek_Globals::b_Compiled = true;
    // The test pattern is still listed, so there is a source whose property can fail to be read.
    // The error does not reach the caller: it ends as a count of 0 and one report.
    device::test::fail_next(device::test::Call::Property, device::errors::Unspecified, "gone");
    EXPECT_EQ(Module_Num_Video_Devices::Num_video_devices(), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errproc, "Num_video_devices of Module Module_Num_Video_Devices");
    EXPECT_EQ(reports[0].err_extra, "VornCap5 not properly installed!");
}

}  // namespace
