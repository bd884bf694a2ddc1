// Whole frame chunks that the idx1 index does not name where they stand, whatever the
// index and the header's counts say: each is shown at its own place, a place is told only
// where the file holds no frame for it, and the opening counts only the frames the file
// does not hold. Small AVIs with a sound chunk behind every frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avi_edits.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"
#include "small_avi.h"

namespace {

using namespace recording_test;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

constexpr int Skipped_Frames = 6;
constexpr int Skipped_Told_Damaged = 0;   // a place told as damaged
constexpr int Skipped_Told_Dropped = -1;  // a place told as a frame the camera dropped

class Skipped_Chunks_Test : public Recording_Test {
  protected:
    static Small_Avi six_frames() {
        Small_Avi shape;
        shape.with_audio = true;
        shape.frames.clear();
        for (int i = 1; i <= Skipped_Frames; ++i) {
            std::string frame = "frame " + std::to_string(i) + " ";
            frame.resize(40, static_cast<char>('a' + i));
            shape.frames.push_back(frame);
        }
        return shape;
    }
};

TEST_F(Skipped_Chunks_Test, EveryWholeFrameChunkIsShownAtItsOwnPlace) {
    const Small_Avi shape = six_frames();
    const std::string whole = small_avi(shape);
    const auto beyond = [&](std::string bytes, std::initializer_list<std::size_t> frames) {
        for (const std::size_t frame : frames)
            bytes = avi_entry_moved(bytes, frame, static_cast<uint32_t>(2 * whole.size()));
        return bytes;
    };
    // Frame 2 a frame the camera dropped (an empty chunk), chunk 4's id damaged and its
    // entry lost, the header counting two frames more than the file holds.
    Small_Avi dropped = shape;
    dropped.frames[1].clear();
    const std::string dropped_and_damaged = avi_frame_counts(
        avi_chunk_id(avi_entry_removed(small_avi(dropped), 4), 4, std::string(4, '\0')), 8);
    // A writer that repeats frame 2 for a frame it never wrote: five chunks, six entries
    // (1, 2, 2, 3, 4, 5), and then the entry of chunk 3 lost.
    Small_Avi five = shape;
    five.frames.pop_back();
    const std::string repeat_beside_lost =
        avi_frame_counts(avi_entry_copied(small_avi(five), 3, 2), 6);
    Small_Avi unpadded = shape;
    unpadded.audio_unpadded = true;
    // Filler behind every chunk, as writers that align their chunks leave it; every frame
    // with its sound in a "rec " list.
    Small_Avi padded = shape;
    padded.junk_after = true;
    Small_Avi in_lists = shape;
    in_lists.rec_lists = true;
    const std::vector<int> every{1, 2, 3, 4, 5, 6};
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> frames;  // the chunk shown at each place (from 1), or how it is told
        std::vector<std::string> said = {};
    };
    for (const Case& c : {
             Case{"entry 3 removed, the counts one less",
                  avi_frame_counts(avi_entry_removed(whole, 3), Skipped_Frames - 1), every},
             Case{"entry 3 removed, the main header counting none",
                  [&] {
                      std::string bytes = avi_entry_removed(whole, 3);
                      bytes.replace(48, 4, riff_builder::le32(0));
                      return bytes;
                  }(),
                  every},
             Case{"entry 3 under a sound id, the counts one less",
                  avi_frame_counts(avi_entry_id(whole, 3, "01wb"), Skipped_Frames - 1), every},
             Case{"the last entry removed", avi_entry_removed(whole, 6), every},
             Case{"entries 5 and 6 beyond the end", beyond(whole, {5, 6}), every},
             Case{"entry 3 beyond the end", beyond(whole, {3}), every},
             Case{"entry 3 eight bytes off",
                  avi_entry_moved(whole, 3, avi_entry_offset(whole, 3) + 8), every},
             Case{"frame 2 dropped, chunk 4 damaged and its entry lost, 8 counted",
                  dropped_and_damaged,
                  {1, Skipped_Told_Dropped, 3, Skipped_Told_Damaged, 5, 6},
                  {"The index of this AVI file reaches 6 of its 8 frames; only those can be "
                   "shown."}},
             Case{"a writer's repeat beside a lost entry", repeat_beside_lost, {1, 2, 2, 3, 4, 5}},
             Case{"sound chunks without their pad bytes, entry 3 removed",
                  avi_entry_removed(small_avi(unpadded), 3), every},
             Case{"filler behind every chunk", small_avi(padded), every},
             Case{"filler behind every chunk, entry 3 removed",
                  avi_entry_removed(small_avi(padded), 3), every},
             Case{"filler behind every chunk, the last entry removed",
                  avi_entry_removed(small_avi(padded), Skipped_Frames), every},
             Case{"rec lists", small_avi(in_lists), every},
             Case{"rec lists, entry 3 removed", avi_entry_removed(small_avi(in_lists), 3), every},
             Case{"rec lists, entry 3 a copy of entry 2's, the counts agreeing",
                  avi_entry_copied(small_avi(in_lists), 3, 2), every},
         }) {
        SCOPED_TRACE(c.name);
        write_file(path("skips.avi"), c.bytes);
        if (!c.said.empty()) prompts->answer_message(Answer::OK);
        const std::size_t before = prompts->messages_shown().size();
        cls_AVI_handler rec;
        if (!rec.Open_File(path("skips.avi"))) {
            ADD_FAILURE() << "not opened";
            continue;
        }
        const std::vector<std::string> messages = prompts->messages_shown();
        EXPECT_EQ(std::vector<std::string>(messages.begin() + static_cast<std::ptrdiff_t>(before),
                                           messages.end()),
                  c.said);
        EXPECT_EQ(rec.num_frames(), static_cast<int32_t>(c.frames.size()));
        EXPECT_EQ(rec.Frames_missing(), 0);
        for (int32_t frame = 1; frame <= std::min<int32_t>(rec.num_frames(), c.frames.size());
             ++frame) {
            const int expected = c.frames[static_cast<std::size_t>(frame - 1)];
            const std::size_t told = prompts->messages_shown().size();
            if (expected <= 0) prompts->answer_message(Answer::OK);
            rec.Read_Frame(frame, 1);
            const std::vector<std::string> now = prompts->messages_shown();
            if (expected <= 0) {
                if (now.size() != told + 1) {
                    ADD_FAILURE() << "frame " << frame << " not told";
                    continue;
                }
                const std::string why = expected == Skipped_Told_Damaged
                                            ? " cannot be read: the file is damaged at its place! "
                                            : " cannot be shown: the camera dropped it, the file "
                                              "holds no picture for it! ";
                EXPECT_EQ(now.back(), "Frame " + std::to_string(frame) + why + path("skips.avi"));
                continue;
            }
            EXPECT_EQ(now.size(), told) << "frame " << frame << " told: " << now.back();
            const auto data = rec.Frame_address();
            EXPECT_EQ(std::string(data.begin(), data.end()),
                      shape.frames[static_cast<std::size_t>(expected - 1)])
                << "frame " << frame;
        }
    }
    EXPECT_TRUE(reports.empty());
}

}  // namespace
