// OpenDML AVI files (ffmpeg writes one past 1 GB): every frame is reached through the
// super index and the standard indexes of every RIFF list, not only the frames of the
// first RIFF that its idx1 index lists; an index that reaches fewer frames than the file
// counts is said.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opendml_avi.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

class OpenDML_Test : public Recording_Test {
  protected:
    static OpenDML_Avi five_frames() {
        OpenDML_Avi shape;
        // Sizes odd and even, so that pad bytes stand between some chunks.
        for (int i = 1; i <= 5; ++i)
            shape.frames.push_back("frame " + std::to_string(i) + std::string(i, '.'));
        shape.in_first = 3;
        return shape;
    }

    std::string frame_read(cls_AVI_handler& rec, int32_t frame) {
        rec.Read_Frame(frame, 1);
        const auto data = rec.Frame_address();
        return {reinterpret_cast<const char*>(data.data()), data.size()};
    }
};

TEST_F(OpenDML_Test, EveryFrameOfEveryRiffIsReached) {
    for (const bool with_idx1 : {true, false}) {
        OpenDML_Avi shape = five_frames();
        shape.with_idx1 = with_idx1;
        write_file(path("long.avi"), opendml_avi(shape));
        const std::string before = read_file(path("long.avi"));
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("long.avi"))) << with_idx1;
        EXPECT_EQ(rec.num_frames(), 5) << with_idx1;
        EXPECT_EQ(rec.Index_Count(), 5) << with_idx1;
        for (const int32_t frame : {5, 1, 4, 2, 3}) {
            EXPECT_EQ(frame_read(rec, frame), shape.frames[static_cast<std::size_t>(frame - 1)])
                << with_idx1 << " frame " << frame;
        }
        rec.Close_File();
        EXPECT_TRUE(read_file(path("long.avi")) == before);
    }
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(OpenDML_Test, IndexThatReachesFewerFramesThanTheFileCountsIsSaid) {
    OpenDML_Avi shape = five_frames();
    shape.total_frames = 7;
    write_file(path("long.avi"), opendml_avi(shape));
    prompts->answer_message(Answer::OK);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("long.avi")));
    EXPECT_EQ(rec.num_frames(), 5);
    EXPECT_EQ(
        prompts->messages_shown(),
        std::vector<std::string>{
            "The index of this AVI file reaches 5 of its 7 frames; only those can be shown."});
    EXPECT_EQ(frame_read(rec, 5), shape.frames[4]);
}

// A standard index that names a frame beyond the end of the file ends the index there:
// the frames before it open.
TEST_F(OpenDML_Test, StandardIndexPointingPastTheFileEndsTheIndexThere) {
    const OpenDML_Avi shape = five_frames();
    std::string bytes = opendml_avi(shape);
    // The last frame's entry of the second standard index: offset far beyond the file.
    const std::size_t ix2 = bytes.rfind("ix00");
    ASSERT_NE(ix2, std::string::npos);
    const std::size_t last_entry = ix2 + 8 + 24 + 8;
    bytes.replace(last_entry, 4, riff_builder::le32(0x7FFF0000));
    write_file(path("bad.avi"), bytes);
    prompts->answer_message(Answer::OK);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("bad.avi")));
    EXPECT_EQ(rec.num_frames(), 4);
    EXPECT_EQ(frame_read(rec, 4), shape.frames[3]);
    EXPECT_EQ(prompts->messages_shown().size(), 1u);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
