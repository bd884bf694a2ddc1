// AVI files whose idx1 index names frames beyond the end of the file (a copy cut short
// with its index put back behind it, an entry written wrong): the entries at the end of
// the index that do are dropped and counted as missing frames, which the opening tells;
// one with sound entries behind it keeps its place and its frame is told as unreadable
// when read. Every frame the file holds stays readable at its own place.
#include <gtest/gtest.h>

#include <algorithm>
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
    // ffmpeg's hashes of the pictures of every frame the recording reads, in order; a
    // frame told as unreadable (the frame read before stays) is "told". The frames
    // `to_tell` are answered when they are told.
    std::vector<std::string> pictures_read(cls_AVI_handler& rec,
                                           const std::vector<int32_t>& to_tell = {}) {
        std::vector<Frame> frames;
        std::vector<int32_t> told;
        for (int32_t frame = 1; frame <= rec.num_frames(); ++frame) {
            const std::size_t messages = prompts->messages_shown().size();
            if (std::ranges::find(to_tell, frame) != to_tell.end())
                prompts->answer_message(Answer::OK);
            rec.Read_Frame(frame, 1);
            if (prompts->messages_shown().size() > messages) {
                EXPECT_NE(rec.Frame_in_store(), frame);
                EXPECT_EQ(prompts->messages_shown().back(),
                          "Frame " + std::to_string(frame) +
                              " cannot be read: its index entry points beyond the end of the "
                              "file! " +
                              rec.File_name());
                told.push_back(frame);
                continue;
            }
            EXPECT_EQ(rec.Frame_in_store(), frame);
            const auto data = rec.Frame_address();
            frames.emplace_back(data.begin(), data.end());
        }
        test_support::dv_fixtures::write_frames(path("read.dv"), frames);
        std::vector<std::string> read = framemd5(path("read.dv"));
        for (const int32_t frame : told) {
            read.insert(read.begin() + (frame - 1), "told");
        }
        return read;
    }
};

TEST_F(Index_Beyond_File_Test, EntriesBeyondTheEndAreMissingAtTheEndAndToldElsewhere) {
    const fs::path made = dv_avi("pal", Frames);
    const std::string whole = read_file(made);
    const std::vector<std::string> original = framemd5(made, 0, "avi");
    ASSERT_EQ(original.size(), static_cast<std::size_t>(Frames));
    const auto past_the_end = static_cast<uint32_t>(2 * whole.size());
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> frames;  // the frames of the whole file at each place; 0: told
        int missing;
    };
    const auto beyond = [&](std::string bytes, std::initializer_list<std::size_t> frames) {
        for (const std::size_t frame : frames) bytes = avi_entry_moved(bytes, frame, past_the_end);
        return bytes;
    };
    // The same with the chunks of those frames no frame chunk (from the last, so that the
    // frames before keep their numbers among the video chunks).
    const auto no_chunk = [&](std::initializer_list<std::size_t> frames) {
        std::string bytes = beyond(whole, frames);
        for (auto frame = std::rbegin(frames); frame != std::rend(frames); ++frame)
            bytes = avi_chunk_id(bytes, *frame, "JUNK");
        return bytes;
    };
    const std::vector<int> every{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (const Case& c : {
             Case{"cut short after frame 6", avi_cut_short(whole, 6), {1, 2, 3, 4, 5, 6}, 4},
             // An entry beyond the end takes the whole frame chunk standing at its place.
             Case{"entry of frame 4 beyond the end", beyond(whole, {4}), every, 0},
             Case{"entry of frame 1 beyond the end", beyond(whole, {1}), every, 0},
             Case{"entries of frames 3, 4 and 10 beyond the end", beyond(whole, {3, 4, 10}), every,
                  0},
             // Where no frame chunk stands there, it keeps its place and is told.
             Case{"entry of frame 4 beyond the end, no chunk at its place",
                  no_chunk({4}),
                  {1, 2, 3, 0, 5, 6, 7, 8, 9, 10},
                  0},
             // The first entry settles nothing: the next one settles the offset base.
             Case{"entry of frame 1 beyond the end, no chunk at its place",
                  no_chunk({1}),
                  {0, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                  0},
             Case{"entries of frames 3, 4 and 10 beyond the end, no chunks at their places",
                  no_chunk({3, 4, 10}),
                  {1, 2, 0, 0, 5, 6, 7, 8, 9},
                  1},
         }) {
        write_file(path("damaged.avi"), c.bytes);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("damaged.avi"))) << c.name;
        const auto held = static_cast<int32_t>(c.frames.size());
        EXPECT_EQ(rec.num_frames(), held) << c.name;
        EXPECT_EQ(rec.Index_Count(), held) << c.name;
        EXPECT_EQ(rec.Num_fields(), 2 * held) << c.name;
        EXPECT_EQ(rec.Frames_missing(), c.missing) << c.name;
        std::vector<std::string> expected;
        std::vector<int32_t> told;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            expected.push_back(c.frames[i] == 0 ? "told" : original[c.frames[i] - 1]);
            if (c.frames[i] == 0) told.push_back(static_cast<int32_t>(i + 1));
        }
        EXPECT_EQ(rec.Frames_unreadable(), told) << c.name;
        EXPECT_EQ(pictures_read(rec, told), expected) << c.name;
        // A number past the last frame reads the last one the file holds.
        rec.Read_Frame(Frames, 1);
        EXPECT_EQ(rec.Frame_in_store(), held) << c.name;
        EXPECT_EQ(rec.Frame_address().size(), 144'000u) << c.name;
    }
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
// frame, so that the frames after one told unreadable keep their own texts, and a frame
// whose entry points beyond the end but whose chunk stands whole at its place has its own.
TEST_F(Index_Beyond_File_Test, TextsStayWithTheirFrames) {
    Small_Avi shape;
    shape.with_text = true;
    const std::string moved = avi_entry_moved(small_avi(shape), 2, 1'000'000);
    for (const bool chunk_there : {true, false}) {
        write_file(path("text.avi"), chunk_there ? moved : avi_chunk_id(moved, 2, "JUNK"));
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("text.avi"))) << chunk_there;
        EXPECT_EQ(rec.num_frames(), 3) << chunk_there;
        EXPECT_EQ(rec.Frames_missing(), 0) << chunk_there;
        EXPECT_EQ(rec.Frames_unreadable(),
                  chunk_there ? std::vector<int32_t>{} : std::vector<int32_t>{2})
            << chunk_there;
        for (const int frame : {1, 2, 3}) {
            if (frame == 2 && !chunk_there) continue;
            rec.Read_Frame(frame, 1);
            const auto data = rec.Frame_address();
            EXPECT_EQ(std::string(data.begin(), data.end()), shape.frames[frame - 1]);
            const auto read = rec.text_adress();
            EXPECT_EQ(std::string(read.begin(), read.end()), "text " + std::to_string(frame));
        }
    }
    EXPECT_TRUE(prompts->shown().empty());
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
