// OpenDML AVI files (ffmpeg writes one past 1 GB): every frame is reached through the
// super index and the standard indexes of every RIFF list, not only the frames of the
// first RIFF that its idx1 index lists; an index that reaches fewer frames than the file
// counts is said; frames the indexes name beyond the end of the file are missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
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

// A damaged file and the frames of the whole file it lists at each place (0: told).
struct Places_Case {
    const char* name;
    std::string bytes;
    std::vector<int> frames;
};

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

    // Reads every frame the recording lists: each is the frame of `whole` whose number
    // (from 1) `places` gives at its place, or, where that is 0, it is told as one whose
    // entry points beyond the end of `file` and nothing is read (nothing of the frame
    // before is taken for it); where it is -1, as one at a damaged place of the file. The
    // recording notes those frames as unreadable, or as damaged. A frame
    // that is not as expected fails its own check only, and no data is looked at unless
    // the frame was read.
    void expect_frames_at_places(cls_AVI_handler& rec, const std::vector<std::string>& whole,
                                 const std::vector<int>& places, const std::string& file,
                                 const std::string& name) {
        std::vector<int32_t> told;
        std::vector<int32_t> damaged;
        for (int32_t frame = 1; frame <= static_cast<int32_t>(places.size()); ++frame) {
            SCOPED_TRACE(name + ", frame " + std::to_string(frame));
            const int whole_frame = places[static_cast<std::size_t>(frame - 1)];
            ASSERT_GE(whole_frame, -1);
            ASSERT_LE(whole_frame, static_cast<int>(whole.size()));
            if (whole_frame == 0) {
                told.push_back(frame);
                expect_told(rec, frame, file);
            } else if (whole_frame < 0) {
                damaged.push_back(frame);
                expect_told(rec, frame, file, "the file is damaged at its place! ");
            } else {
                expect_whole(rec, frame, whole[static_cast<std::size_t>(whole_frame - 1)]);
            }
        }
        EXPECT_EQ(rec.Frames_unreadable(), told) << name;
        EXPECT_EQ(rec.Frames_damaged(), damaged) << name;
    }

    // Reads `frame` as one whose index entry points beyond the end of `file` (or for the
    // reason `why`): one message says so, and no frame is left read.
    void expect_told(cls_AVI_handler& rec, int32_t frame, const std::string& file,
                     const std::string& why =
                         "its index entry points beyond the end of the "
                         "file! ") {
        const std::size_t shown = prompts->messages_shown().size();
        prompts->answer_message(Answer::OK);
        rec.Read_Frame(frame, 1);
        EXPECT_FALSE(rec.Frame_Read()) << "frame " << frame << " was read, not told";
        EXPECT_TRUE(rec.Frame_address().empty()) << "frame " << frame << " left data behind";
        const std::vector<std::string> messages = prompts->messages_shown();
        ASSERT_EQ(messages.size(), shown + 1) << "frame " << frame << " was not told once";
        EXPECT_EQ(messages.back(),
                  "Frame " + std::to_string(frame) + " cannot be read: " + why + file);
    }

    // Reads `frame` as one the file holds whole: it is read with no message, and its data
    // is `data`.
    void expect_whole(cls_AVI_handler& rec, int32_t frame, const std::string& data) {
        const std::size_t shown = prompts->messages_shown().size();
        rec.Read_Frame(frame, 1);
        const std::vector<std::string> messages = prompts->messages_shown();
        ASSERT_EQ(messages.size(), shown) << "frame " << frame << " was told instead of read: "
                                          << (messages.empty() ? std::string() : messages.back());
        ASSERT_TRUE(rec.Frame_Read()) << "frame " << frame << " was not read";
        ASSERT_EQ(rec.Frame_in_store(), frame) << "another frame was read for frame " << frame;
        const std::span<const uint8_t> read = rec.Frame_address();
        ASSERT_FALSE(read.empty()) << "frame " << frame << " was read without data";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.data()), read.size()), data)
            << "frame " << frame;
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

// The video stream need not be the first: its chunks carry its own number.
TEST_F(OpenDML_Test, FramesOfAVideoStreamAfterTheFirstAreRead) {
    OpenDML_Avi shape = five_frames();
    shape.with_idx1 = false;
    shape.chunk_id = "01dc";
    write_file(path("second.avi"), opendml_avi(shape));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("second.avi")));
    EXPECT_EQ(rec.num_frames(), 5);
    for (const int32_t frame : {5, 1, 3}) {
        EXPECT_EQ(frame_read(rec, frame), shape.frames[static_cast<std::size_t>(frame - 1)]);
    }
    EXPECT_TRUE(prompts->shown().empty());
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

// Frames the OpenDML indexes name beyond the end of the file at the end of the list are
// missing; a bad entry with frames behind it keeps its place and is told when read; every
// frame the file holds stays readable at its own place, also the frames of a movi list
// whose standard index was lost with the end of the file (found by walking the list).
TEST_F(OpenDML_Test, FramesBeyondTheEndAreMissingAndEveryFrameInTheFileIsRead) {
    const OpenDML_Avi shape = five_frames();
    OpenDML_Avi without_idx1 = shape;
    without_idx1.with_idx1 = false;
    const std::string whole = opendml_avi(shape);
    // Where a frame's chunk begins and ends, and an entry of a standard index moved
    // beyond the end of the file.
    const auto chunk_start = [&](int frame) {
        return whole.find("frame " + std::to_string(frame)) - 8;
    };
    const auto chunk_end = [&](int frame) {
        const std::size_t size = shape.frames[static_cast<std::size_t>(frame - 1)].size();
        return chunk_start(frame) + 8 + size + size % 2;
    };
    const auto entry_moved = [](std::string bytes, bool second_index, int entry) {
        const std::size_t index = second_index ? bytes.rfind("ix00") : bytes.find("ix00");
        bytes.replace(index + 8 + 24 + 8 * static_cast<std::size_t>(entry - 1), 4,
                      riff_builder::le32(0x7FFF0000));
        return bytes;
    };
    // The file with the chunk of frame `frame` no frame chunk.
    const auto no_chunk_at = [](std::string bytes, int frame) {
        bytes.replace(bytes.find("frame " + std::to_string(frame)) - 8, 4, "JUNK");
        return bytes;
    };
    for (const Places_Case& c : {
             // An entry beyond the end takes the whole frame chunk standing at its place;
             // with none there, it keeps its place and is told.
             Places_Case{"entry of frame 2 beyond the end",
                         entry_moved(opendml_avi(without_idx1), false, 2),
                         {1, 2, 3, 4, 5}},
             Places_Case{"entry of frame 2 beyond the end, no chunk at its place",
                         no_chunk_at(entry_moved(opendml_avi(without_idx1), false, 2), 2),
                         {1, 0, 3, 4, 5}},
             Places_Case{"entry of the last frame beyond the end",
                         entry_moved(opendml_avi(without_idx1), true, 2),
                         {1, 2, 3, 4, 5}},
             Places_Case{"entry of the last frame beyond the end, no chunk at its place",
                         no_chunk_at(entry_moved(opendml_avi(without_idx1), true, 2), 5),
                         {1, 2, 3, 4}},
             Places_Case{
                 "cut short in the second RIFF", whole.substr(0, chunk_end(4)), {1, 2, 3, 4}},
             Places_Case{"cut short in the first RIFF", whole.substr(0, chunk_end(2)), {1, 2}},
             Places_Case{"cut before the first frame", whole.substr(0, chunk_start(1)), {}},
         }) {
        write_file(path("damaged.avi"), c.bytes);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("damaged.avi"))) << c.name;
        const auto held = static_cast<int32_t>(c.frames.size());
        EXPECT_EQ(rec.num_frames(), held) << c.name;
        EXPECT_EQ(rec.Frames_missing(), 5 - held) << c.name;
        expect_frames_at_places(rec, shape.frames, c.frames, path("damaged.avi"), c.name);
    }
    // The recording object says nothing itself at opening: the opening tells the missing
    // frames.
    EXPECT_TRUE(reports.empty());
}

// A writer may put a standard index behind every few frames. A file cut short inside one
// of them lists every frame it holds once, at its own place (the walk of the movi list
// and the indexes before the cut name the same frames), and tells the frames lost.
TEST_F(OpenDML_Test, SeveralStandardIndexesInARiffListCutShortListEveryFrameOnce) {
    OpenDML_Avi shape;
    for (int i = 1; i <= 8; ++i)
        shape.frames.push_back("frame " + std::to_string(i) + std::string(i, '.'));
    shape.in_first = 4;
    shape.per_index = 2;
    const std::string whole = opendml_avi(shape);
    // Inside the entries of the standard index `n` (from 1), and inside a frame's data.
    const auto in_index = [&](int n) {
        std::size_t at = std::string::npos;
        for (int i = 0; i < n; ++i) at = whole.find("ix00", at + 1);
        return whole.substr(0, at + 8 + 24 + 4);
    };
    const auto in_frame = [&](int frame) {
        return whole.substr(0, whole.find("frame " + std::to_string(frame)) + 3);
    };
    struct Case {
        const char* name;
        std::string bytes;
        int held;  // the first frames the file holds whole
    };
    for (const Case& c : {
             Case{"whole", whole, 8},
             Case{"cut in the first RIFF's second index", in_index(2), 4},
             Case{"cut in the second RIFF's first index", in_index(3), 6},
             Case{"cut in the second RIFF's second index", in_index(4), 8},
             Case{"cut in frame 4", in_frame(4), 3},
         }) {
        write_file(path("several.avi"), c.bytes);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("several.avi"))) << c.name;
        EXPECT_EQ(rec.num_frames(), c.held) << c.name;
        EXPECT_EQ(rec.Frames_missing(), 8 - c.held) << c.name;
        for (int32_t frame = c.held; frame >= 1; --frame) {
            EXPECT_EQ(frame_read(rec, frame), shape.frames[static_cast<std::size_t>(frame - 1)])
                << c.name << " frame " << frame;
        }
    }
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

// The super index may lose the entry of a RIFF list's standard index, or name a place
// beyond the end of the file for it, while naming the indexes behind it. The frames of
// that RIFF list are found by walking its movi list, each at its own place; where the
// lost index shares its RIFF list with others, its frames are the chunks of that list that
// no index names, at their places. The frames behind never move up into their places.
TEST_F(OpenDML_Test, FramesOfAnIndexTheSuperIndexLostKeepTheirPlaces) {
    OpenDML_Avi three_riffs;
    for (int i = 1; i <= 6; ++i)
        three_riffs.frames.push_back("frame " + std::to_string(i) + std::string(i, '.'));
    three_riffs.in_first = 2;
    three_riffs.more_riffs = {4};
    three_riffs.with_idx1 = false;
    OpenDML_Avi per_index = three_riffs;  // two RIFF lists, an index every two frames
    per_index.more_riffs = {};
    per_index.in_first = 4;
    per_index.per_index = 2;
    // The super index's entry `n` (from 0): its data, and the entry dropped from the list.
    const auto super_entry = [](const std::string& bytes, int n) {
        return bytes.find("indx") + 8 + 24 + 16 * static_cast<std::size_t>(n);
    };
    const auto moved_beyond = [&](std::string bytes, int n) {
        bytes.replace(super_entry(bytes, n), 8, le64(0x7F'0000'0000));
        return bytes;
    };
    const auto at_offset_0 = [&](std::string bytes, int n) {
        bytes.replace(super_entry(bytes, n), 8, le64(0));
        return bytes;
    };
    const auto lost = [&](std::string bytes, int n) {
        const std::size_t at = super_entry(bytes, n);
        const std::size_t in_use = bytes.find("indx") + 8 + 4;
        const auto count = static_cast<uint32_t>(le32(bytes, in_use));
        const std::size_t end = super_entry(bytes, static_cast<int>(count));
        bytes.replace(at, end - at, bytes.substr(at + 16, end - at - 16) + std::string(16, '\0'));
        bytes.replace(in_use, 4, riff_builder::le32(count - 1));
        return bytes;
    };
    for (const Places_Case& c : {
             Places_Case{"the second RIFF list's index lost",
                         lost(opendml_avi(three_riffs), 1),
                         {1, 2, 3, 4, 5, 6}},
             Places_Case{"the second RIFF list's index beyond the end",
                         moved_beyond(opendml_avi(three_riffs), 1),
                         {1, 2, 3, 4, 5, 6}},
             Places_Case{"the second of two indexes in one RIFF list beyond the end",
                         moved_beyond(opendml_avi(per_index), 1),
                         {1, 2, 3, 4, 5, 6}},
             Places_Case{"the last RIFF list's index lost",
                         lost(opendml_avi(three_riffs), 2),
                         {1, 2, 3, 4, 5, 6}},
             // Its frames are found by the walk, and are not counted missing as well.
             Places_Case{"the last RIFF list's index beyond the end",
                         moved_beyond(opendml_avi(three_riffs), 2),
                         {1, 2, 3, 4, 5, 6}},
             Places_Case{"the last RIFF list's index at offset 0",
                         at_offset_0(opendml_avi(three_riffs), 2),
                         {1, 2, 3, 4, 5, 6}},
         }) {
        write_file(path("lost.avi"), c.bytes);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("lost.avi"))) << c.name;
        const auto held = static_cast<int32_t>(c.frames.size());
        EXPECT_EQ(rec.num_frames(), held) << c.name;
        EXPECT_EQ(rec.Frames_missing(), 0) << c.name;
        expect_frames_at_places(rec, three_riffs.frames, c.frames, path("lost.avi"), c.name);
    }
    EXPECT_TRUE(prompts->all_answers_used());
    EXPECT_TRUE(reports.empty());
}

// A frame chunk that a standard index skips (its entry lost, or a copy of another entry)
// takes its own place: the frames behind it keep theirs, and nothing is said missing.
TEST_F(OpenDML_Test, FrameChunkAStandardIndexSkipsTakesItsOwnPlace) {
    OpenDML_Avi one_riff;
    for (int i = 1; i <= 6; ++i)
        one_riff.frames.push_back("frame " + std::to_string(i) + std::string(i, '.'));
    one_riff.in_first = 6;
    one_riff.per_index = 3;  // two standard indexes in the one RIFF list
    one_riff.with_idx1 = false;
    OpenDML_Avi two_riffs = one_riff;
    two_riffs.in_first = 3;
    two_riffs.per_index = 0;
    const std::string one = opendml_avi(one_riff);
    const std::string two = opendml_avi(two_riffs);
    // A repeated entry where no chunk stands unnamed is the writer's own repeat.
    std::string repeat = opendml_entry_copied(one, 1, 1, 0);
    repeat.replace(repeat.find("frame 5") - 8, 4, "JUNK");
    std::string damaged = opendml_entry_removed(one, 1, 1);
    damaged.replace(damaged.find("frame 5") - 8, 4, std::string(4, '\0'));
    for (const Places_Case& c : {
             Places_Case{
                 "entry of frame 5 removed", opendml_entry_removed(one, 1, 1), {1, 2, 3, 4, 5, 6}},
             Places_Case{"entry of frame 5 a copy of frame 4's",
                         opendml_entry_copied(one, 1, 1, 0),
                         {1, 2, 3, 4, 5, 6}},
             Places_Case{
                 "entry of frame 1 removed", opendml_entry_removed(one, 0, 0), {1, 2, 3, 4, 5, 6}},
             Places_Case{"entry of frame 4 removed, the first of the second index",
                         opendml_entry_removed(one, 1, 0),
                         {1, 2, 3, 4, 5, 6}},
             Places_Case{"entry of frame 5 removed in the AVIX list",
                         opendml_entry_removed(two, 1, 1),
                         {1, 2, 3, 4, 5, 6}},
             Places_Case{"entry of frame 5 a copy of frame 4's, chunk 5 no frame chunk",
                         repeat,
                         {1, 2, 3, 4, 4, 6}},
             // Where the skipped chunk cannot be read, its place is kept and told.
             Places_Case{"entry of frame 5 removed, chunk 5 damaged", damaged, {1, 2, 3, 4, -1, 6}},
         }) {
        write_file(path("skips.avi"), c.bytes);
        cls_AVI_handler rec;
        const std::size_t before = prompts->messages_shown().size();
        ASSERT_TRUE(rec.Open_File(path("skips.avi"))) << c.name;
        ASSERT_EQ(prompts->messages_shown().size(), before)
            << c.name << ": " << prompts->messages_shown().back();
        EXPECT_EQ(rec.num_frames(), 6) << c.name;
        EXPECT_EQ(rec.Frames_missing(), 0) << c.name;
        expect_frames_at_places(rec, one_riff.frames, c.frames, path("skips.avi"), c.name);
    }
    EXPECT_TRUE(reports.empty());
}

}  // namespace
