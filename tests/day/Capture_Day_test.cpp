// The capture half of a regatta day: from the start-up window to two finished heats,
// started by the start contact and captured through the control box's socket and the
// Capture button; every heat file read back by a fresh recording object and by FFmpeg.
#include <gtest/gtest.h>

#include "day/day_test_support.h"
#include "recording/cls_AVI_handler.h"
#include "support/dv_fixtures.h"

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

}  // namespace
