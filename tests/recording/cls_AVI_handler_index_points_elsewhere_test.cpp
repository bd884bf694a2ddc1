// AVI files whose idx1 entries point where the file holds no frame chunk (offset 0, an
// audio chunk, a few bytes off): the offset base is settled by the first entry that
// points at a frame, every other frame is read at its own place, and the frame of an
// entry written wrong is told as unreadable when it is read. An index that points at no
// frame at all leaves the recording without frames, and is said. The index's offsets are
// on the base of the file's own movi list, not of one that bytes behind the end of its
// RIFF list seem to hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avi_edits.h"
#include "opendml_avi.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"
#include "small_avi.h"

namespace {

using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

constexpr int Elsewhere_Frames = 10;

class Index_Points_Elsewhere_Test : public Recording_Test {
  protected:
    std::string unreadable(int frame, const std::string& file) const {
        return "Frame " + std::to_string(frame) +
               " cannot be read: the file holds no frame where its index points! " + file;
    }
};

// The file with every video entry of its idx1 index changed by `change`.
template <class Change>
std::string every_entry_moved(std::string bytes, Change change) {
    for (std::size_t frame = 1; frame <= avi_layout(bytes).video_entries.size(); ++frame) {
        bytes = avi_entry_moved(bytes, frame, change(avi_entry_offset(bytes, frame)));
    }
    return bytes;
}

// An entry that points at no frame chunk takes the whole frame chunk standing at its place;
// where none stands there, it is told and every other frame is read at its place.
TEST_F(Index_Points_Elsewhere_Test, EntryAtNoFrameTakesTheChunkAtItsPlaceOrIsTold) {
    const std::string whole = read_file(dv_avi("pal", Elsewhere_Frames));
    const std::vector<std::string> original = framemd5(dv_avi("pal", Elsewhere_Frames), 0, "avi");
    ASSERT_EQ(original.size(), static_cast<std::size_t>(Elsewhere_Frames));
    const Avi_Layout layout = avi_layout(whole);
    const uint32_t audio = avi_u32(whole, layout.audio_entries.at(0) + 8);
    struct Shape {
        const char* name;
        std::string bytes;
        int bad;  // the frame whose entry points at no frame
    };
    std::size_t told = 0;
    for (const Shape& shape : {
             Shape{"entry 1 at offset 0", avi_entry_moved(whole, 1, 0), 1},
             Shape{"entry 1 at an audio chunk", avi_entry_moved(whole, 1, audio), 1},
             Shape{"entry 1 two bytes off",
                   avi_entry_moved(whole, 1, avi_entry_offset(whole, 1) + 2), 1},
             Shape{"entry 5 at an audio chunk", avi_entry_moved(whole, 5, audio), 5},
         }) {
        for (const bool chunk_there : {true, false}) {
            const std::string name =
                std::string(shape.name) + (chunk_there ? "" : ", no frame chunk at its place");
            write_file(path("wrong.avi"),
                       chunk_there ? shape.bytes : avi_chunk_id(shape.bytes, shape.bad, "JUNK"));
            cls_AVI_handler rec;
            ASSERT_TRUE(rec.Open_File(path("wrong.avi"))) << name;
            // ffmpeg's offsets count from the movi list.
            EXPECT_TRUE(rec.Index_Found()) << name;
            EXPECT_TRUE(rec.Index_Relative()) << name;
            EXPECT_EQ(rec.num_frames(), Elsewhere_Frames) << name;
            EXPECT_EQ(rec.Frames_missing(), 0) << name;
            std::vector<Frame> frames;
            for (int32_t frame = 1; frame <= Elsewhere_Frames; ++frame) {
                const int32_t before = rec.Frame_in_store();
                if (frame == shape.bad && !chunk_there) {
                    prompts->answer_message(Answer::OK);
                    rec.Read_Frame(frame, 1);
                    ++told;
                    EXPECT_EQ(prompts->messages_shown().back(),
                              unreadable(frame, path("wrong.avi")))
                        << name;
                    // The frame read before stays.
                    EXPECT_EQ(rec.Frame_in_store(), before) << name;
                    continue;
                }
                rec.Read_Frame(frame, 1);
                EXPECT_EQ(rec.Frame_in_store(), frame) << name;
                const auto data = rec.Frame_address();
                frames.emplace_back(data.begin(), data.end());
            }
            test_support::dv_fixtures::write_frames(path("read.dv"), frames);
            std::vector<std::string> expected = original;
            if (!chunk_there) expected.erase(expected.begin() + (shape.bad - 1));
            EXPECT_EQ(framemd5(path("read.dv")), expected) << name;
            EXPECT_EQ(prompts->shown().size(), told) << name;
        }
    }
    EXPECT_TRUE(reports.empty());
}

// The entries after a wrong first one settle the base on each of its kinds.
TEST_F(Index_Points_Elsewhere_Test, LaterEntrySettlesEachKindOfOffsetBase) {
    struct Case {
        Base base;
        bool found, relative, movi4;
    };
    for (const Case c :
         {Case{Base::Relative, true, true, false}, Case{Base::Absolute, true, false, false},
          Case{Base::Movi4, false, false, true}}) {
        Small_Avi shape;
        shape.base = c.base;
        const std::string bytes = small_avi(shape);
        write_file(path("small.avi"), avi_entry_moved(bytes, 1, avi_entry_offset(bytes, 1) + 2));
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("small.avi")));
        EXPECT_EQ(rec.Index_Found(), c.found);
        EXPECT_EQ(rec.Index_Relative(), c.relative);
        EXPECT_EQ(rec.Index_Movi4(), c.movi4);
        EXPECT_EQ(rec.num_frames(), 3);
        // The first frame's chunk, whole at its place, is its frame.
        for (const int frame : {3, 2, 1}) {
            rec.Read_Frame(frame, 1);
            const auto data = rec.Frame_address();
            EXPECT_EQ(std::string(data.begin(), data.end()), shape.frames[frame - 1]);
        }
        EXPECT_TRUE(prompts->shown().empty());
    }
    EXPECT_TRUE(reports.empty());
}

// An index that points at no frame at all leaves the recording without frames, and says
// that it reaches none of those the file counts (the viewer then refuses the file).
TEST_F(Index_Points_Elsewhere_Test, IndexThatPointsAtNoFrameGivesNoFrameAndIsSaid) {
    const std::string whole = read_file(dv_avi("pal", Elsewhere_Frames));
    const uint32_t audio = avi_u32(whole, avi_layout(whole).audio_entries.at(0) + 8);
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : {
             Case{"every entry at offset 0", every_entry_moved(whole, [](uint32_t) { return 0u; })},
             Case{"every entry at an audio chunk",
                  every_entry_moved(whole, [&](uint32_t) { return audio; })},
             Case{"every entry two bytes off",
                  every_entry_moved(whole, [](uint32_t offset) { return offset + 2; })},
         }) {
        write_file(path("nowhere.avi"), c.bytes);
        prompts->answer_message(Answer::OK);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("nowhere.avi"))) << c.name;
        EXPECT_EQ(rec.num_frames(), 0) << c.name;
        EXPECT_EQ(rec.Index_Count(), 0) << c.name;
        EXPECT_EQ(rec.Frames_missing(), 0) << c.name;
        EXPECT_EQ(prompts->messages_shown().back(),
                  "The index of this AVI file reaches 0 of its 10 frames; only those can be "
                  "shown.")
            << c.name;
    }
    EXPECT_EQ(prompts->shown().size(), 3u);
    EXPECT_TRUE(reports.empty());
}

// An OpenDML file reaches its frames through its own indexes: an idx1 index that points
// at no frame is passed over without a word.
TEST_F(Index_Points_Elsewhere_Test, OpenDmlFileOpensByItsOwnIndexes) {
    OpenDML_Avi shape;
    for (int i = 1; i <= 5; ++i) shape.frames.push_back("frame " + std::to_string(i));
    shape.in_first = 3;
    write_file(path("long.avi"),
               every_entry_moved(opendml_avi(shape), [](uint32_t offset) { return offset + 2; }));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("long.avi")));
    EXPECT_EQ(rec.num_frames(), 5);
    for (const int frame : {1, 5}) {
        rec.Read_Frame(frame, 1);
        const auto data = rec.Frame_address();
        EXPECT_EQ(std::string(data.begin(), data.end()), shape.frames[frame - 1]);
    }
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

// The remains of another file behind the end of the RIFF list (a copy written over a
// longer one): a movi list there with frames of the same sizes is none of the recording's.
TEST_F(Index_Points_Elsewhere_Test, MoviListBehindTheRiffListIsNotTheRecordings) {
    Small_Avi shape;
    shape.frames = {"frame one", "frame two", "frame six"};
    const std::string own = small_avi(shape);
    const std::string remains =
        riff_builder::list("movi", riff_builder::chunk("00dc", "other one") +
                                       riff_builder::chunk("00dc", "other two") +
                                       riff_builder::chunk("00dc", "other six"));
    write_file(path("remains.avi"), own + remains);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("remains.avi")));
    ASSERT_EQ(rec.num_frames(), 3);
    for (const int32_t frame : {3, 1, 2}) {
        rec.Read_Frame(frame, 1);
        const auto data = rec.Frame_address();
        EXPECT_EQ(std::string(data.begin(), data.end()),
                  shape.frames[static_cast<std::size_t>(frame - 1)]);
    }
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
