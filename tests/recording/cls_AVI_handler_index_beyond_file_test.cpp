// AVI files whose idx1 index names frames beyond the end of the file (a copy cut short
// with its index put back behind it, an entry written wrong): those entries are dropped
// when the index is read and counted as missing frames, which the opening tells; every
// frame the file holds stays readable, with its own picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "avi_edits.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"
#include "small_avi.h"

namespace {

namespace fs = std::filesystem;
using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

constexpr int Frames = 10;

class Index_Beyond_File_Test : public Recording_Test {
  protected:
    // ffmpeg's hashes of the pictures of every frame the recording reads, in order.
    std::vector<std::string> pictures_read(cls_AVI_handler& rec) {
        std::vector<Frame> frames;
        for (int32_t frame = 1; frame <= rec.num_frames(); ++frame) {
            rec.Read_Frame(frame, 1);
            EXPECT_EQ(rec.Frame_in_store(), frame);
            const auto data = rec.Frame_address();
            frames.emplace_back(data.begin(), data.end());
        }
        test_support::dv_fixtures::write_frames(path("read.dv"), frames);
        return framemd5(path("read.dv"));
    }
};

TEST_F(Index_Beyond_File_Test, EntriesBeyondTheEndAreMissingAndEveryFrameInTheFileIsRead) {
    const fs::path made = dv_avi("pal", Frames);
    const std::string whole = read_file(made);
    const std::vector<std::string> original = framemd5(made, 0, "avi");
    ASSERT_EQ(original.size(), static_cast<std::size_t>(Frames));
    const auto past_the_end = static_cast<uint32_t>(2 * whole.size());
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> frames;  // the frames of the whole file that it still holds
    };
    for (const Case& c : {
             Case{"cut short after frame 6", avi_cut_short(whole, 6), {1, 2, 3, 4, 5, 6}},
             Case{"entry of frame 4 beyond the end",
                  avi_entry_moved(whole, 4, past_the_end),
                  {1, 2, 3, 5, 6, 7, 8, 9, 10}},
             // The first entry settles nothing: the next one settles the offset base.
             Case{"entry of frame 1 beyond the end",
                  avi_entry_moved(whole, 1, past_the_end),
                  {2, 3, 4, 5, 6, 7, 8, 9, 10}},
         }) {
        write_file(path("damaged.avi"), c.bytes);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("damaged.avi"))) << c.name;
        const auto held = static_cast<int32_t>(c.frames.size());
        EXPECT_EQ(rec.num_frames(), held) << c.name;
        EXPECT_EQ(rec.Index_Count(), held) << c.name;
        EXPECT_EQ(rec.Num_fields(), 2 * held) << c.name;
        EXPECT_EQ(rec.Frames_missing(), Frames - held) << c.name;
        std::vector<std::string> expected;
        for (const int frame : c.frames) expected.push_back(original[frame - 1]);
        EXPECT_EQ(pictures_read(rec), expected) << c.name;
        // A number past the last frame reads the last one the file holds.
        rec.Read_Frame(Frames, 1);
        EXPECT_EQ(rec.Frame_in_store(), held) << c.name;
        EXPECT_EQ(rec.Frame_address().size(), 144'000u) << c.name;
    }
    // The recording object says nothing itself: the opening tells the missing frames.
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Index_Beyond_File_Test, FileThatHoldsNoneOfItsFramesOpensWithNoneAndAllMissing) {
    write_file(path("empty.avi"), avi_cut_short(read_file(dv_avi("pal", Frames)), 0));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("empty.avi")));
    EXPECT_EQ(rec.num_frames(), 0);
    EXPECT_EQ(rec.Frames_missing(), Frames);
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

// The text of a frame stands at the frame's place in the text index: it goes with its
// frame, so that the frames after a dropped one keep their own texts.
TEST_F(Index_Beyond_File_Test, TextsStayWithTheirFrames) {
    Small_Avi shape;
    shape.with_text = true;
    write_file(path("text.avi"), avi_entry_moved(small_avi(shape), 2, 1'000'000));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("text.avi")));
    EXPECT_EQ(rec.num_frames(), 2);
    EXPECT_EQ(rec.Frames_missing(), 1);
    for (const auto& [frame, picture, text] :
         {std::tuple{1, "frame one data", "text 1"}, std::tuple{2, "frame three", "text 3"}}) {
        rec.Read_Frame(frame, 1);
        const auto data = rec.Frame_address();
        EXPECT_EQ(std::string(data.begin(), data.end()), picture);
        const auto read = rec.text_adress();
        EXPECT_EQ(std::string(read.begin(), read.end()), text);
    }
}

// A file cut short while it is open: the frame beyond the end is told as an own
// container's is, and the frame shown before stays.
TEST_F(Index_Beyond_File_Test, FrameCutOffWhileOpenIsSaid) {
    fs::copy_file(dv_avi("pal", Frames), path("open.avi"));
    const Avi_Layout layout = avi_layout(read_file(path("open.avi")));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("open.avi")));
    rec.Read_Frame(2, 1);
    fs::resize_file(path("open.avi"), layout.video_chunks[7]);
    prompts->answer_message(Answer::OK);
    rec.Read_Frame(9, 1);
    EXPECT_EQ(
        prompts->messages_shown(),
        std::vector<std::string>{"Frame 9 lies beyond the end of the file! " + path("open.avi")});
    EXPECT_EQ(rec.Frame_in_store(), 2);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
