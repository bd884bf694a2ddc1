// idx1 entries that are sound but unusual: an empty entry (AVI's mark of a frame the
// camera dropped) is told when its frame is read, the frame read before staying; entries
// in another order than the chunks in the file give the frame order. An index that skips
// a frame chunk (its entry lost, under another id, or a copy of another entry) leaves no
// frame out: the chunk takes its own place, and every frame behind it keeps its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avi_edits.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

constexpr int Entries_Frames = 6;

class Index_Entries_Test : public Recording_Test {
  protected:
    // The picture hash of each frame read in turn; "told" for one told as unreadable
    // (answered) whose read leaves the frame read before.
    std::vector<std::string> pictures_read(cls_AVI_handler& rec,
                                           const std::vector<int32_t>& to_tell) {
        std::vector<std::string> read;
        for (int32_t frame = 1; frame <= rec.num_frames(); ++frame) {
            const bool tell = std::find(to_tell.begin(), to_tell.end(), frame) != to_tell.end();
            if (tell) prompts->answer_message(Answer::OK);
            const std::size_t before = prompts->messages_shown().size();
            rec.Read_Frame(frame, 1);
            if (prompts->messages_shown().size() > before) {
                EXPECT_NE(rec.Frame_in_store(), frame);
                read.push_back("told: " + prompts->messages_shown().back());
                continue;
            }
            EXPECT_EQ(rec.Frame_in_store(), frame);
            const auto data = rec.Frame_address();
            test_support::dv_fixtures::write_frames(path("one.dv"),
                                                    std::vector<Frame>{{data.begin(), data.end()}});
            read.push_back(framemd5(path("one.dv")).at(0));
        }
        return read;
    }
};

// The file with the length of the idx1 entry of frame `frame` (from 1) set to 0.
std::string entry_emptied(std::string bytes, std::size_t frame) {
    const Avi_Layout layout = avi_layout(bytes);
    bytes.replace(layout.video_entries.at(frame - 1) + 12, 4, riff_builder::le32(0));
    return bytes;
}

// The file with the idx1 entries of frames `a` and `b` (from 1) swapped.
std::string entries_swapped(std::string bytes, std::size_t a, std::size_t b) {
    const Avi_Layout layout = avi_layout(bytes);
    const std::size_t at_a = layout.video_entries.at(a - 1);
    const std::size_t at_b = layout.video_entries.at(b - 1);
    const std::string entry_a = bytes.substr(at_a, 16);
    bytes.replace(at_a, 16, bytes.substr(at_b, 16));
    bytes.replace(at_b, 16, entry_a);
    return bytes;
}

TEST_F(Index_Entries_Test, EachFrameIsItsEntrysPictureOrIsTold) {
    const std::string whole = read_file(dv_avi("pal", Entries_Frames));
    const std::vector<std::string> original = framemd5(dv_avi("pal", Entries_Frames), 0, "avi");
    ASSERT_EQ(original.size(), static_cast<std::size_t>(Entries_Frames));
    const auto dropped = [&](int frame) {
        return "told: Frame " + std::to_string(frame) +
               " cannot be shown: the camera dropped it, the file holds no picture for it! " +
               path("entries.avi");
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> pictures;
    };
    const auto& o = original;
    for (const Case& c : {
             Case{"first entry empty",
                  entry_emptied(whole, 1),
                  {dropped(1), o[1], o[2], o[3], o[4], o[5]}},
             Case{"first and fourth entries empty",
                  entry_emptied(entry_emptied(whole, 1), 4),
                  {dropped(1), o[1], o[2], dropped(4), o[4], o[5]}},
             // The index's order is the frame order, whatever order the chunks stand in.
             Case{"entries of frames 2 and 5 swapped",
                  entries_swapped(whole, 2, 5),
                  {o[0], o[4], o[2], o[3], o[1], o[5]}},
             Case{"entries of frames 1 and 6 swapped",
                  entries_swapped(whole, 1, 6),
                  {o[5], o[1], o[2], o[3], o[4], o[0]}},
         }) {
        write_file(path("entries.avi"), c.bytes);
        cls_AVI_handler rec;
        if (!rec.Open_File(path("entries.avi"))) {
            ADD_FAILURE() << c.name << ": not opened";
            continue;
        }
        EXPECT_EQ(rec.num_frames(), Entries_Frames) << c.name;
        EXPECT_EQ(rec.Frames_missing(), 0) << c.name;
        std::vector<int32_t> to_tell;
        for (std::size_t i = 0; i < c.pictures.size(); ++i) {
            if (c.pictures[i].starts_with("told")) to_tell.push_back(static_cast<int32_t>(i + 1));
        }
        EXPECT_EQ(pictures_read(rec, to_tell), c.pictures) << c.name;
        // A dropped frame met again in the same opening is not told again, and still
        // gives no picture: nothing of the frame read before is taken for it.
        const std::size_t told = prompts->messages_shown().size();
        for (const int32_t frame : to_tell) {
            rec.Read_Frame(frame, 1);
            EXPECT_TRUE(rec.Frame_address().empty()) << c.name << ", frame " << frame;
        }
        EXPECT_EQ(prompts->messages_shown().size(), told) << c.name;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Index_Entries_Test, FrameChunkTheIndexSkipsTakesItsOwnPlace) {
    const std::string whole = read_file(dv_avi("pal", Entries_Frames));
    const std::vector<std::string> o = framemd5(dv_avi("pal", Entries_Frames), 0, "avi");
    ASSERT_EQ(o.size(), static_cast<std::size_t>(Entries_Frames));
    const std::vector<std::string> every = o;
    const auto damaged = [&](int frame) {
        return "told: Frame " + std::to_string(frame) +
               " cannot be read: the file is damaged at its place! " + path("entries.avi");
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> pictures;
    };
    for (const Case& c : {
             Case{"entry of frame 3 under an audio id", avi_entry_id(whole, 3, "01wb"), every},
             Case{"entry of frame 3 under a filler id", avi_entry_id(whole, 3, "JUNK"), every},
             Case{"entry of frame 3 removed", avi_entry_removed(whole, 3), every},
             Case{"entries of frames 3 and 4 removed",
                  avi_entry_removed(avi_entry_removed(whole, 4), 3), every},
             Case{"entry of frame 1 removed", avi_entry_removed(whole, 1), every},
             Case{"entry of frame 3 a copy of frame 2's", avi_entry_copied(whole, 3, 2), every},
             Case{"entry of frame 2 a copy of frame 3's", avi_entry_copied(whole, 2, 3), every},
             Case{"entry of frame 5 a copy of frame 1's", avi_entry_copied(whole, 5, 1), every},
             // The index's order stays where entries only change it.
             Case{"entries of frames 2 and 5 swapped, frame 4's removed",
                  avi_entry_removed(entries_swapped(whole, 2, 5), 4),
                  {o[0], o[4], o[2], o[3], o[1], o[5]}},
             // Where no chunk stands unnamed, a repeated entry is the writer's own repeat.
             Case{"entry of frame 3 a copy of frame 2's, chunk 3 no frame chunk",
                  avi_chunk_id(avi_entry_copied(whole, 3, 2), 3, "JUNK"),
                  {o[0], o[1], o[1], o[3], o[4], o[5]}},
             // Where the skipped chunk cannot be read, its place is kept and told.
             Case{"entry of frame 3 removed, chunk 3 damaged",
                  avi_chunk_id(avi_entry_removed(whole, 3), 3, std::string(4, '\0')),
                  {o[0], o[1], damaged(3), o[3], o[4], o[5]}},
             Case{"entries of frames 3 and 4 removed, chunks 3 and 4 damaged",
                  avi_chunk_id(avi_chunk_id(avi_entry_removed(avi_entry_removed(whole, 4), 3), 3,
                                            std::string(4, '\0')),
                               3, std::string(4, '\0')),
                  {o[0], o[1], damaged(3), damaged(4), o[4], o[5]}},
         }) {
        write_file(path("entries.avi"), c.bytes);
        cls_AVI_handler rec;
        const std::size_t before = prompts->messages_shown().size();
        // Each case is judged on its own: one that fails leaves the others to be seen.
        if (!rec.Open_File(path("entries.avi"))) {
            ADD_FAILURE() << c.name << ": not opened";
            continue;
        }
        if (prompts->messages_shown().size() != before) {
            ADD_FAILURE() << c.name << ": " << prompts->messages_shown().back();
            continue;
        }
        EXPECT_EQ(rec.num_frames(), Entries_Frames) << c.name;
        EXPECT_EQ(rec.Frames_missing(), 0) << c.name;
        std::vector<int32_t> to_tell;
        for (std::size_t i = 0; i < c.pictures.size(); ++i) {
            if (c.pictures[i].starts_with("told")) to_tell.push_back(static_cast<int32_t>(i + 1));
        }
        EXPECT_EQ(rec.Frames_damaged(), to_tell) << c.name;
        EXPECT_EQ(pictures_read(rec, to_tell), c.pictures) << c.name;
        EXPECT_EQ(prompts->messages_shown().size(), before + to_tell.size()) << c.name;
    }
    EXPECT_TRUE(reports.empty());
}

}  // namespace
