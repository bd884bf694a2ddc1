// Plain AVI files without their idx1 index (a copy cut short before it, a capture that
// ended without closing its file): they open with the frames their movi list holds whole,
// found by walking the list, and count the frames the header names beyond them as
// missing. A file whose movi list holds no frame is refused as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "avi_edits.h"
#include "core/Module_vek_Globals.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"
#include "small_avi.h"

namespace {

using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;

constexpr int Lost_Index_Frames = 10;

class Index_Lost_Test : public Recording_Test {};

// The file (laid out as `layout` says) as a capture leaves it that ended without closing
// it: the sizes of the RIFF and of the movi list not written yet.
std::string sizes_unwritten(std::string bytes, const Avi_Layout& layout) {
    bytes.replace(4, 4, std::string(4, '\0'));
    bytes.replace(layout.movi_list + 4, 4, std::string(4, '\0'));
    return bytes;
}

TEST_F(Index_Lost_Test, FramesOfTheMoviListAreReadAndThoseBeyondAreMissing) {
    const std::string whole = read_file(dv_avi("pal", Lost_Index_Frames));
    const std::vector<std::string> original = framemd5(dv_avi("pal", Lost_Index_Frames), 0, "avi");
    ASSERT_EQ(original.size(), static_cast<std::size_t>(Lost_Index_Frames));
    const Avi_Layout layout = avi_layout(whole);
    const std::string before_index = whole.substr(0, layout.idx1);
    struct Case {
        const char* name;
        std::string bytes;
        int held;  // the first frames the file holds whole
    };
    for (const Case& c : {
             Case{"cut before the index", before_index, Lost_Index_Frames},
             Case{"cut in frame 7", whole.substr(0, layout.video_chunks.at(6) + 1000), 6},
             Case{"capture not closed", sizes_unwritten(before_index, layout), Lost_Index_Frames},
             Case{"capture not closed, cut in frame 4",
                  sizes_unwritten(whole, layout).substr(0, layout.video_chunks.at(3) + 20), 3},
         }) {
        write_file(path("lost.avi"), c.bytes);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("lost.avi"))) << c.name;
        EXPECT_TRUE(rec.Index_lost()) << c.name;
        EXPECT_EQ(rec.num_frames(), c.held) << c.name;
        EXPECT_EQ(rec.Num_fields(), 2 * c.held) << c.name;
        // ffmpeg writes the frame count into the header when it closes the file.
        EXPECT_EQ(rec.Frames_missing(), Lost_Index_Frames - c.held) << c.name;
        std::vector<Frame> frames;
        for (int32_t frame = 1; frame <= c.held; ++frame) {
            rec.Read_Frame(frame, 1);
            EXPECT_EQ(rec.Frame_in_store(), frame) << c.name;
            const auto data = rec.Frame_address();
            frames.emplace_back(data.begin(), data.end());
        }
        test_support::dv_fixtures::write_frames(path("read.dv"), frames);
        EXPECT_EQ(framemd5(path("read.dv")),
                  std::vector<std::string>(original.begin(), original.begin() + c.held))
            << c.name;
    }
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Index_Lost_Test, TextsOfTheMoviListStayWithTheirFrames) {
    Small_Avi shape;
    shape.with_text = true;
    shape.with_audio = true;
    const std::string bytes = small_avi(shape);
    write_file(path("text.avi"), bytes.substr(0, avi_layout(bytes).idx1));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("text.avi")));
    EXPECT_EQ(rec.num_frames(), 3);
    EXPECT_TRUE(rec.Has_Text_Stream());
    for (const int frame : {3, 1, 2}) {
        rec.Read_Frame(frame, 1);
        const auto data = rec.Frame_address();
        EXPECT_EQ(std::string(data.begin(), data.end()), shape.frames[frame - 1]);
        const auto text = rec.text_adress();
        EXPECT_EQ(std::string(text.begin(), text.end()), "text " + std::to_string(frame));
    }
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Index_Lost_Test, FileWithoutIndexOrFrameChunkIsRefused) {
    const std::string whole = read_file(dv_avi("pal", Lost_Index_Frames));
    write_file(path("none.avi"), whole.substr(0, avi_layout(whole).video_chunks.at(0)));
    prompts->answer_message(Answer::OK);
    cls_AVI_handler rec;
    EXPECT_FALSE(rec.Open_File(path("none.avi")));
    EXPECT_EQ(
        prompts->messages_shown(),
        std::vector<std::string>{"File: " + path("none.avi") + Module_vek_Globals::g_Program_Name +
                                 "  found no AVI index! "});
    EXPECT_FALSE(rec.File_open());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
