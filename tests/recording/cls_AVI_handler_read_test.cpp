// Reading frames of an own container: interleaved positions, the capture record and its
// comment, reads beyond the file's end, the frame-start check, the raw DV start offset.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Module_vek_Globals.h"
#include "header/Cls_XML_header.h"
#include "platform/vb_error.h"
#include "recording/DV_Extra_Data_Composite.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Record = DV_Extra_Data_Composite;

// A pattern frame carrying a capture record at `offset` whose frame tick tells frame and
// stream apart (frame × 10 + stream).
Frame stamped(int frame, int stream, int32_t capture_tick = 1'000'019,
              std::size_t offset = 12'000) {
    // Frame numbers count from 1 and the patterns from 0, so frame 1 takes pattern 0 and frame 11
    // takes pattern 0 again. Streams of one frame share the picture and differ only in the
    // record's tick.
    Frame bytes = pattern_frames()[static_cast<std::size_t>(frame - 1) % 10];
    Record record = Record::Fresh();
    // Frame 2 of stream 1 gives 21. The value is unique as long as stream numbers stay below 10.
    record.set_int32(Record::Frame_Tick, frame * 10 + stream);
    record.set_int32(Record::Capture_Tick, capture_tick);
    // The record overwrites frame bytes in place, so the frame keeps its size. std::copy checks no
    // bounds: `offset` plus the record's length must stay within the frame.
    std::copy(record.bytes.begin(), record.bytes.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

class Read_Frame_Test : public Recording_Test {
  protected:
    // An own container with `streams` streams of `count` frames each, frames as made by
    // `make(frame, stream)`, interleaved stream 1 first.
    template <class Make>
    std::string container(const std::string& name, int streams, int count, Make make) {
        std::vector<Frame> frames;
        // The loop over frames is the outer one, which gives the interleaving: with two streams
        // the file holds 1/1, 1/2, 2/1, 2/2 (frame/stream).
        for (int f = 1; f <= count; ++f) {
            for (int s = 1; s <= streams; ++s) frames.push_back(make(f, s));
        }
        const std::string file = path(name);
        // The header must name the same counts as the loops above wrote, since the header and the
        // frames are built apart and nothing here compares them.
        write_file(file, container_bytes(header_text([&](Cls_XML_header& h) {
                                             h.Frames_no(count);
                                             h.Streams_no(streams);
                                         }),
                                         frames));
        return file;
    }
    // Shorthand for tests that need no special frames: each frame carries a record at 12,000 with
    // its own frame tick.
    std::string container(const std::string& name, int streams, int count) {
        return container(name, streams, count, [](int f, int s) { return stamped(f, s); });
    }
};

TEST_F(Read_Frame_Test, InterleavedFramePositionsForOneTwoAndThreeStreams) {
    for (int streams = 1; streams <= 3; ++streams) {
        const std::string file = container("s" + std::to_string(streams) + ".ve2", streams, 3);
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(file)) << streams;
        for (int f = 1; f <= 3; ++f) {
            for (int s = 1; s <= streams; ++s) {
                rec.Read_Frame(f, static_cast<int16_t>(s));
                // The header space takes 100'005 bytes, and positions count from 1, hence the + 1.
                // With two streams, frame 2 of stream 1 has two frames before it: 100'005 +
                // 288'000 + 1 = 388'006.
                const int64_t expected = 100'005 + 144'000LL * ((s - 1) + streams * (f - 1)) + 1;
                EXPECT_EQ(rec.Frame_Pos(), expected) << streams << " " << f << " " << s;
                EXPECT_EQ(rec.Timestamp_long(), f * 10 + s);
                EXPECT_EQ(rec.Frame_in_store(), f);
                EXPECT_EQ(rec.Current_Stream(), s);
                const auto data = rec.Frame_address();
                ASSERT_EQ(data.size(), 144'000u);
                // The whole frame is compared, record included, so the reader must hand out the
                // bytes as they stand in the file.
                EXPECT_EQ(Frame(data.begin(), data.end()), stamped(f, s));
            }
        }
        // A number above the frame count reads the last frame.
        rec.Read_Frame(99, 1);
        EXPECT_EQ(rec.Frame_in_store(), 3);
        // 31 is the tick of frame 3, stream 1. It shows that the data of the last frame was read,
        // not merely that the number was limited.
        EXPECT_EQ(rec.Timestamp_long(), 31);
    }
}

TEST_F(Read_Frame_Test, RecordFoundOnceAtItsOffsetAndCopiedFromEveryFrame) {
    const std::string file =
        container("heat.ve2", 1, 3, [](int f, int s) { return stamped(f, s, 1'000'000 + 40 * f); });
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    rec.Read_Frame(2, 1);
    EXPECT_EQ(rec.Extra_Offset(), 12'000);
    EXPECT_TRUE(rec.Has_Capture_Record());
    // The expected stamp lies 10 below the capture tick in the record: frame 2 carries 1'000'000 +
    // 40 * 2 = 1'000'080, which gives 1'000'070. Frame 3 carries 1'000'120 and gives 1'000'110.
    EXPECT_EQ(rec.Frame_stamp(), 1'000'070);
    rec.Read_Frame(3, 1);
    EXPECT_EQ(rec.Frame_stamp(), 1'000'110);
    EXPECT_TRUE(rec.Linear_buffer() == false);
}

// One handler opens all three recordings in turn, so a record kept from an earlier one would show
// up in the later checks.
TEST_F(Read_Frame_Test, FramesWithoutRecordGiveNoTime) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(container("stamped.ve2", 1, 2)));
    rec.Read_Frame(1, 1);
    // Makes sure that the handler does hold a time before the next opening. Without this, the
    // missing time below would prove nothing.
    ASSERT_TRUE(rec.Multi_TimeStamp(1).has_value());

    // Another recording without records: no time, nothing of the earlier one.
    const std::string plain = container("plain.ve2", 1, 2, [](int f, int) {
        return pattern_frames()[static_cast<std::size_t>(f - 1)];
    });
    ASSERT_TRUE(rec.Open_File(plain));
    rec.Read_Frame(1, 1);
    EXPECT_FALSE(rec.Has_Capture_Record());
    EXPECT_EQ(rec.Multi_TimeStamp(1), std::nullopt);
    // The plain number getters have no empty value, so they answer 0 where Multi_TimeStamp answers
    // nullopt.
    EXPECT_EQ(rec.Frame_stamp(), 0);
    EXPECT_EQ(rec.Timestamp_long(), 0);

    // A recording whose second frame lost its record: that frame has no time.
    const std::string mixed = container("mixed.ve2", 1, 2, [](int f, int s) {
        // Frame 1 is read first and has a record, so the record held from it must be dropped when
        // frame 2 turns out to have none.
        return f == 2 ? pattern_frames()[1] : stamped(f, s);
    });
    ASSERT_TRUE(rec.Open_File(mixed));
    rec.Read_Frame(1, 1);
    EXPECT_TRUE(rec.Has_Capture_Record());
    rec.Read_Frame(2, 1);
    EXPECT_FALSE(rec.Has_Capture_Record());
    EXPECT_EQ(rec.Multi_TimeStamp(1), std::nullopt);
}

// Finding a record and taking over its contents are checked apart: at 12'000 both succeed, at
// 20'000 only the offset is known and the frame counts as having no record.
TEST_F(Read_Frame_Test, RecordBeyond15000IsFoundButNotCopied) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(
        container("far.ve2", 1, 1, [](int f, int s) { return stamped(f, s, 1'000'019, 20'000); })));
    rec.Read_Frame(1, 1);
    EXPECT_EQ(rec.Extra_Offset(), 20'000);
    EXPECT_FALSE(rec.Has_Capture_Record());
}

TEST_F(Read_Frame_Test, CommentIsWrittenBackOverTheRecordOfTheFrameReadLast) {
    const std::string file = container("heat.ve2", 2, 2);
    {
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(file));
        // Write_comment takes no frame number. This read decides which frame in the file gets the
        // comment.
        rec.Read_Frame(2, 1);
        EXPECT_EQ(rec.Read_Comment(), "");
        rec.Write_comment("Photo finish lane 3");
        rec.Close_File();
    }
    const std::string bytes = read_file(file);
    // Counted from 0 for substr: two frames lie before it, so it starts at 388'005, one less than
    // the position Frame_Pos would give.
    const std::size_t frame_at = 100'005 + 144'000 * 2;  // frame 2, stream 1
    // The comment starts 82 bytes into the record, here at byte 400'087 of the file. The text has
    // 19 characters and the twentieth byte is the closing zero; the explicit length keeps that
    // zero in the expected string.
    EXPECT_EQ(bytes.substr(frame_at + 12'000 + 82, 20), std::string("Photo finish lane 3\0", 20));
    EXPECT_EQ(static_cast<uint8_t>(bytes[frame_at]), 0x1F) << "the frame start is untouched";

    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    // The other stream of the same frame is read first: it must have stayed without a comment, and
    // the read after it must replace the empty comment with the stored one.
    rec.Read_Frame(2, 2);
    EXPECT_EQ(rec.Read_Comment(), "");
    rec.Read_Frame(2, 1);
    EXPECT_EQ(rec.Read_Comment(), "Photo finish lane 3");
}

TEST_F(Read_Frame_Test, NoWriteBackIntoAFrameWithoutRecord) {
    const std::string file = container("plain.ve2", 1, 1, [](int f, int) {
        return pattern_frames()[static_cast<std::size_t>(f - 1)];
    });
    const std::string before = read_file(file);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    rec.Read_Frame(1, 1);
    EXPECT_THROW(rec.Write_comment("lost"), platform::VbError);
    EXPECT_THROW(rec.Rewrite_DV_Extra_data(), platform::VbError);
    // Closed before comparing, so that a write held back until closing would be noticed as well.
    rec.Close_File();
    EXPECT_EQ(read_file(file), before);
}

TEST_F(Read_Frame_Test, ReadBeyondTheEndOfTheFileFailsWithAMessage) {
    const std::string file = container("cut.ve2", 1, 3);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    rec.Read_Frame(1, 1);
    // The file is cut while the recording is open, after its frame count was taken. It now ends at
    // byte 244'505, while frame 3 would start at 388'005, so none of that frame is left.
    std::filesystem::resize_file(file, 100'005 + 144'000 + 500);
    prompts->answer_message(test_support::Scripted_Prompts::Answer::OK);
    rec.Read_Frame(3, 1);
    ASSERT_EQ(prompts->messages_shown().size(), 1u);
    // rfind with position 0 tests only the start of the text; what follows in the message is left
    // open.
    EXPECT_EQ(prompts->messages_shown()[0].rfind("Frame 3 lies beyond the end of the file!", 0),
              0u);
    EXPECT_EQ(rec.Frame_in_store(), 1) << "the frame read before stays";
    // But no time of it is given for frame 3: none could be attached to a lane there.
    EXPECT_FALSE(rec.Frame_Read());
    EXPECT_FALSE(rec.Has_Capture_Record());
    EXPECT_EQ(rec.Multi_TimeStamp(1), std::nullopt);
    // Frame 1 had the tick 11. Its bytes are still in store, yet its tick must not be given out
    // after the failed read.
    EXPECT_EQ(rec.Timestamp_long(), 0);
}

TEST_F(Read_Frame_Test, BadFrameStartDoesNotStopTheCapture) {
    // The flag is global, so the test sets it itself before the frame is read.
    Module_vek_Globals::b_Compiled = false;
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(container("bad.ve2", 1, 1, [](int f, int s) {
        Frame frame = stamped(f, s);
        // Only the second byte of the frame is changed, after stamping, so the record at 12'000
        // stays intact and must still be found.
        frame[1] = 0x06;
        return frame;
    })));
    rec.Read_Frame(1, 1);
    EXPECT_FALSE(Module_vek_Globals::b_Emergency_Stop);
    EXPECT_TRUE(rec.Has_Capture_Record());
}

TEST_F(Read_Frame_Test, FramesFromMemoryEqualFramesFromTheFile) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(container("mem.ve2", 2, 2)));
    rec.Read_File_to_Memory();
    // The last of the four frames is read, so a copy in memory that ended a frame early would be
    // noticed.
    rec.Read_Frame(2, 2);
    const auto data = rec.Frame_address();
    EXPECT_EQ(Frame(data.begin(), data.end()), stamped(2, 2));
    EXPECT_EQ(rec.Timestamp_long(), 22);
}

TEST_F(Read_Frame_Test, RawDVStartOffset) {
    const Frame& frame = pattern_frames()[0];
    const std::string shifted = path("shifted.dv");
    // Three zero bytes before the first frame move its start to offset 3. The fixture without them
    // must give 0.
    write_file(shifted, std::string(3, '\0') + std::string(frame.begin(), frame.end()));
    cls_AVI_handler rec;
    EXPECT_EQ(rec.find_DV_offset(shifted), 3);
    EXPECT_EQ(rec.find_DV_offset(test_support::dv_fixtures::pal_test_pattern().string()), 0);

    const std::string zeros = path("zeros.dv");
    write_file(zeros, std::string(2000, '\0'));
    // Without any frame start the search raises an error. Returning 0 would look the same as a
    // file whose first frame starts at once.
    EXPECT_THROW(rec.find_DV_offset(zeros), platform::VbError);
}

}  // namespace
