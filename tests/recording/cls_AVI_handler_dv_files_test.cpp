// Raw DV files and old single-file recordings: opening, geometry and times, frames read
// by their position, the header record written back, and hostile header counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "recording/Module_recording_globals.h"
#include "recording/Sdv_Header_Record.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Answer = test_support::Scripted_Prompts::Answer;
namespace dv = test_support::dv_fixtures;

// Copies the bytes of a frame out of the recording object. A span has no comparison of its own, so
// the copy is what lets a frame be compared with the vectors of the fixtures.
std::vector<uint8_t> bytes_of(std::span<const uint8_t> s) {
    return {s.begin(), s.end()};
}

class Dv_Files_Test : public Recording_Test {};

TEST_F(Dv_Files_Test, RawPalAndNtscFilesOpenWithTheirGeometryAndTimes) {
    struct Case {
        fs::path file;
        bool ntsc;
        int height, frame_size, rate, ms;
    };
    // Frame sizes and times are exact: 25 frames a second give 40 ms, while 30 give 33 ms, since
    // the length is counted in whole milliseconds. Ten NTSC frames therefore last 330 ms, not 333.
    for (const Case& c : {Case{dv::pal_test_pattern(), false, 576, 144'000, 25, 40},
                          Case{dv::ntsc_test_pattern(), true, 480, 120'000, 30, 33}}) {
        // Both cases use the same name, so without overwriting the second copy would throw.
        fs::copy_file(c.file, path("clip.dv"), fs::copy_options::overwrite_existing);
        const std::vector<Frame> frames =
            dv::read_frames(c.file, static_cast<std::size_t>(c.frame_size));
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("clip.dv")));
        EXPECT_EQ(rec.NTSC(), c.ntsc);
        EXPECT_EQ(rec.Width(), 720);
        EXPECT_EQ(rec.Height(), c.height);
        EXPECT_EQ(rec.Frame_Rate(), c.rate);
        EXPECT_EQ(rec.num_frames(), static_cast<int32_t>(frames.size()));
        EXPECT_EQ(rec.Clip_length(), c.ms * static_cast<int32_t>(frames.size()));
        // The order jumps back and forth, so a frame has to be found from its number and not from
        // where the last read ended. Frame 11 lies past the end and gives the last one: min(11,
        // 10) is 10, which is index 9 of the expected frames.
        for (const int frame : {10, 1, 5, 11}) {
            rec.Read_Frame(frame, 1);
            const int expected = std::min(frame, 10);
            EXPECT_TRUE(bytes_of(rec.Frame_address()) ==
                        frames[static_cast<std::size_t>(expected - 1)])
                << frame;
        }
    }
}

TEST_F(Dv_Files_Test, RawFrameCountTakesWholeFramesOnly) {
    const std::string whole = read_file(dv::pal_test_pattern());
    // Half a frame is added each time: 3 x 144,000 + 72,000 = 504,000 bytes are 3.5 frames and
    // count as 3.
    for (const auto& [frames_and_half, expected] : {std::pair{3, 3}, std::pair{2, 2}}) {
        write_file(path("part.dv"), whole.substr(0, frames_and_half * 144'000 + 72'000));
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(path("part.dv")));
        EXPECT_EQ(rec.num_frames(), expected);
        // A number far past the end is brought back to the last whole frame, so the half frame
        // behind it is not read.
        rec.Read_Frame(99, 1);
        EXPECT_EQ(rec.Frame_in_store(), expected);
    }
    // Less than one frame is no recording.
    write_file(path("short.dv"), whole.substr(0, 100'000));
    // The answer has to be waiting before the call that shows the message.
    prompts->answer_message(Answer::OK);
    cls_AVI_handler rec;
    EXPECT_FALSE(rec.Open_File(path("short.dv")));
    EXPECT_EQ(prompts->messages_shown().back(), "Corrupt file, (Invalid file length)");
}

TEST_F(Dv_Files_Test, SingleFileRecordingOpensAndReadsTheFirstStreamOfAGroup) {
    const std::vector<Frame>& f = pattern_frames();
    // Two streams, three frame groups: (f1, f2), (f3, f4), (f5, f6).
    write_file(path("old.sdv"), sdv_bytes(2, 3, {f[0], f[1], f[2], f[3], f[4], f[5]}, true));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("old.sdv")));
    EXPECT_EQ(Module_recording::g_Open_File_Kind[0], Module_recording::Open_Single_File);
    EXPECT_EQ(rec.num_frames(), 3);
    EXPECT_EQ(rec.Num_Video_streams(), 2);
    EXPECT_EQ(rec.Width(), 720);
    EXPECT_EQ(rec.Height(), 576);
    EXPECT_EQ(rec.Clip_length(), 120);
    EXPECT_TRUE(rec.Has_Model());
    EXPECT_TRUE(rec.is_DV());
    // Groups lie one after another, so group 2 starts at index (2 - 1) x 2 = 2. Asking for stream
    // 2 gives that same frame, not its neighbour f[3].
    for (const int16_t stream : {int16_t{1}, int16_t{2}}) {
        rec.Read_Frame(2, stream);
        EXPECT_TRUE(bytes_of(rec.Frame_address()) == f[2]);
    }
}

TEST_F(Dv_Files_Test, SingleFileFrameCountIsBoundedByTheFile) {
    const std::vector<Frame>& f = pattern_frames();
    // The header claims 100 frames but two follow it; the count must come down to what the file
    // can hold.
    write_file(path("old.sdv"), sdv_bytes(1, 100, {f[0], f[1]}));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("old.sdv")));
    EXPECT_EQ(rec.num_frames(), 2);
}

TEST_F(Dv_Files_Test, RewritingTheHeaderRecordTouchesOnlyTheRecord) {
    const std::vector<Frame>& f = pattern_frames();
    write_file(path("old.sdv"), sdv_bytes(1, 2, {f[0], f[1]}));
    const std::string before = read_file(path("old.sdv"));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(path("old.sdv")));
    rec.sdv_Header().selection_start(7);
    rec.sdv_Header().selection_end(300);
    rec.Rewrite_DV_header();
    const std::string after = read_file(path("old.sdv"));
    // The sizes are compared first, so that a record written too long or a file cut short shows up
    // before the contents are compared.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(after.substr(Sdv_Header_Record::Size) == before.substr(Sdv_Header_Record::Size));
    // The two values are 16 bits wide and adjacent, low byte first. Reading four bytes at 3615
    // also takes in the 300 from 3617, giving 300 x 65,536 + 7, so the mask keeps the lower half.
    EXPECT_EQ(le32(after, 3615) & 0xFFFF, 7);
    EXPECT_EQ(le32(after, 3617) & 0xFFFF, 300);
}

TEST_F(Dv_Files_Test, HostileSingleFileHeadersFailWithAMessage) {
    const std::vector<Frame>& f = pattern_frames();
    struct Case {
        int32_t streams;
        std::string message;
    };
    // Zero, negative and too many streams are refused by a check of the count. 40,000 is also
    // beyond the 32,767 of a signed 16-bit number and ends in the general message instead.
    for (const Case& c :
         {Case{0, "Corrupt file, (Invalid number of streams)"},
          Case{-3, "Corrupt file, (Invalid number of streams)"},
          Case{5000, "Corrupt file, (Invalid number of streams)"}, Case{40'000, "Open error!"}}) {
        write_file(path("bad.sdv"), sdv_bytes(c.streams, 2, {f[0], f[1]}));
        prompts->answer_message(Answer::OK);
        cls_AVI_handler rec;
        EXPECT_FALSE(rec.Open_File(path("bad.sdv")));
        // A refused file must not leave the object half open.
        EXPECT_FALSE(rec.File_open());
        EXPECT_NE(prompts->messages_shown().back().find(c.message), std::string::npos)
            << c.streams << ": " << prompts->messages_shown().back();
    }
    // A file shorter than the header record.
    write_file(path("short.sdv"), std::string(5000, 'x'));
    // 5000 bytes do not fill the header record, so the length is refused before any count in it
    // matters.
    prompts->answer_message(Answer::OK);
    cls_AVI_handler rec;
    EXPECT_FALSE(rec.Open_File(path("short.sdv")));
    EXPECT_EQ(prompts->messages_shown().back(), "Corrupt file, (Invalid file length)");
}

}  // namespace
