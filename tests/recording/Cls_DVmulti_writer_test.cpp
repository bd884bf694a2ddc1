// The multi-stream DV writer: frames of several capture objects interleaved frame by frame
// into a raw DV file or an old single-file recording (checked with FFmpeg and with the
// recording object), appending, the progress event, the header record's marks and heat
// slots, and what happens when a capture object falls short or a frame has no capture
// record.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/Module_vek_Globals.h"
#include "platform/clock.h"
#include "platform/vb_error.h"
#include "recording/Cls_DVmulti_writer.h"
#include "recording/DV_Extra_Data_Composite.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

using namespace recording_test;
using test_support::read_file;
using test_support::write_file;
using Capture_Record = DV_Extra_Data_Composite;

constexpr std::size_t Frame_Bytes = 144'000;
constexpr std::size_t Record_Bytes = 21'974;

// Pattern frame p (0 to 9) with a capture record carrying the hit and first-boat marks.
Frame Captured_Frame(int p, int16_t hit = 0, int16_t first_boat = 0) {
    Frame bytes = pattern_frames()[static_cast<std::size_t>(p)];
    Capture_Record record = Capture_Record::Fresh();
    record.set_int16(Capture_Record::Hit, hit);
    record.set_int16(Capture_Record::First_Boat, first_boat);
    std::copy(record.bytes.begin(), record.bytes.end(), bytes.begin() + 12'000);
    return bytes;
}

// A capture object holding frames; it hands out nothing for a frame it does not hold.
class Fake_Capture final : public Capture_Frame_Source {
  public:
    explicit Fake_Capture(std::vector<Frame> frames) : frames_(std::move(frames)) {}
    int32_t Buff_num() override { return static_cast<int32_t>(frames_.size()); }
    std::span<const uint8_t> get_Buffaddr(int32_t n) override {
        asked.push_back(n);
        if (n < 1 || static_cast<std::size_t>(n) > frames_.size()) return {};
        return frames_[static_cast<std::size_t>(n - 1)];
    }
    std::vector<int32_t> asked;

  private:
    std::vector<Frame> frames_;
};

// The same frame, `count` times, without copying it.
class Repeating_Capture final : public Capture_Frame_Source {
  public:
    Repeating_Capture(Frame frame, int32_t count) : frame_(std::move(frame)), count_(count) {}
    int32_t Buff_num() override { return count_; }
    std::span<const uint8_t> get_Buffaddr(int32_t) override { return frame_; }

  private:
    Frame frame_;
    int32_t count_;
};

std::string Bytes_Of(const std::vector<Frame>& frames) {
    std::string bytes;
    for (const Frame& f : frames) bytes.append(f.begin(), f.end());
    return bytes;
}

int32_t Le32(const std::string& bytes, std::size_t at) {
    return le32(bytes, at);
}

int16_t Le16(const std::string& bytes, std::size_t at) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(bytes.at(at)) |
                                                      static_cast<uint8_t>(bytes.at(at + 1)) << 8));
}

int32_t Writer_Error_Of(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::VbError& e) {
        return e.number();
    }
    return 0;
}

class DVmulti_Writer_Test : public Recording_Test {
  protected:
    void SetUp() override {
        Recording_Test::SetUp();
        Module_vek_Globals::g_DV_Extra_Offset = 12'000;
    }

    // Two capture objects of three frames: object 1 holds pattern frames 0-2, object 2
    // frames 3-5; frame 2 of object 2 and frame 3 of object 1 carry a hit, frames 1 and 3
    // of object 2 the first-boat mark.
    void Two_Objects() {
        one = std::make_unique<Fake_Capture>(
            std::vector<Frame>{Captured_Frame(0), Captured_Frame(1), Captured_Frame(2, 1)});
        two = std::make_unique<Fake_Capture>(std::vector<Frame>{
            Captured_Frame(3, 0, -1), Captured_Frame(4, 1), Captured_Frame(5, 0, -1)});
        objects = {one.get(), two.get()};
    }
    // The frames in the order they belong in the file.
    std::vector<Frame> Interleaved() const {
        return {Captured_Frame(0),    Captured_Frame(3, 0, -1), Captured_Frame(1),
                Captured_Frame(4, 1), Captured_Frame(2, 1),     Captured_Frame(5, 0, -1)};
    }
    // FFmpeg's hashes of the decoded pattern frames in the interleaved order.
    static std::vector<std::string> Interleaved_Pictures() {
        const std::vector<std::string> pattern =
            framemd5(test_support::dv_fixtures::pal_test_pattern());
        return {pattern[0], pattern[3], pattern[1], pattern[4], pattern[2], pattern[5]};
    }

    std::unique_ptr<Fake_Capture> one, two;
    std::vector<Capture_Frame_Source*> objects;
};

TEST_F(DVmulti_Writer_Test, RawDvFileHoldsTheFramesInterleaved) {
    Two_Objects();
    const std::string file = path("heat.dv");
    write_file(file, "an older file of that name");
    Cls_DVmulti_writer writer;
    writer.fileName(file);
    writer.Write_DV_streams2(objects, false);

    EXPECT_EQ(read_file(file), Bytes_Of(Interleaved()));
    EXPECT_EQ(framemd5(file), Interleaved_Pictures());
    EXPECT_EQ(one->asked, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(two->asked, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(writer.File_num(), 0);
    EXPECT_EQ(writer.File_size(), static_cast<int64_t>(6 * Frame_Bytes));
    // The marks are kept in the record, which a raw DV file cannot hold.
    EXPECT_EQ(writer.Header_Record().first_hit_field(), 4);
    EXPECT_EQ(writer.Header_Record().first_boat_field(), 6);
    EXPECT_TRUE(reports.empty());
}

TEST_F(DVmulti_Writer_Test, SingleFileRecordingLeadsWithItsRecord) {
    Two_Objects();
    const std::string file = path("heat.SDV");
    Cls_DVmulti_writer writer;
    writer.fileName(file);
    writer.Heat_ID(0, "Heat 7");
    writer.Heat_Start(0, 36'000'123);
    writer.Write_DV_streams2(objects, false);

    const std::string bytes = read_file(file);
    ASSERT_EQ(bytes.size(), Record_Bytes + 6 * Frame_Bytes);
    EXPECT_EQ(bytes.substr(0, 4), "VODV");
    EXPECT_EQ(Le32(bytes, 4), 21'974);  // data offset
    EXPECT_EQ(Le32(bytes, 28), 2);      // streams
    EXPECT_EQ(Le32(bytes, 32), 3);      // frames
    EXPECT_EQ(Le32(bytes, 6462), 4);    // first hit: frame 2
    EXPECT_EQ(Le16(bytes, 6466), 6);    // first boat: the last marked frame, 3
    EXPECT_EQ(bytes.substr(6468, 4), "HEID");
    EXPECT_EQ(bytes.substr(6472, 10), std::string("Heat 7\0\0\0\0", 10));
    EXPECT_EQ(Le32(bytes, 6472 + 22), 36'000'123);
    EXPECT_EQ(bytes.substr(Record_Bytes), Bytes_Of(Interleaved()));
    EXPECT_EQ(framemd5(file, Record_Bytes), Interleaved_Pictures());

    // The recording object reads it as an old single-file recording.
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    EXPECT_EQ(rec.num_frames(), 3);
    EXPECT_EQ(rec.Num_Video_streams(), 2);
    rec.Read_Frame(2, 1);
    const auto data = rec.Frame_address();
    EXPECT_EQ(Frame(data.begin(), data.end()), Captured_Frame(1));
    EXPECT_TRUE(reports.empty());
}

TEST_F(DVmulti_Writer_Test, SingleFileWithoutMarksStillOpens) {
    Fake_Capture only({Captured_Frame(0), Captured_Frame(1)});
    const std::vector<Capture_Frame_Source*> single = {&only};
    const std::string file = path("plain.sdv");
    Cls_DVmulti_writer writer;
    writer.fileName(file);
    writer.Write_DV_streams2(single, false);
    const std::string bytes = read_file(file);
    EXPECT_EQ(Le32(bytes, 6462), 0);
    EXPECT_EQ(Le16(bytes, 6466), 0);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    EXPECT_EQ(rec.num_frames(), 2);
}

TEST_F(DVmulti_Writer_Test, AppendGoesBehindTheFileAndLeavesTheRecord) {
    Two_Objects();
    const std::string raw = path("heat.dv");
    const std::string first_part = Bytes_Of({Captured_Frame(9)});
    write_file(raw, first_part);
    Cls_DVmulti_writer writer;
    writer.fileName(raw);
    writer.Write_DV_streams2(objects, true);
    EXPECT_EQ(read_file(raw), first_part + Bytes_Of(Interleaved()));
    EXPECT_EQ(framemd5(raw).size(), 7u);

    // A single-file recording keeps its record as it was, marks or not.
    Two_Objects();
    const std::string sdv = path("heat.sdv");
    writer.fileName(sdv);
    writer.Write_DV_streams2(objects, false);
    const std::string before = read_file(sdv);
    Two_Objects();
    writer.Write_DV_streams2(objects, true);
    const std::string after = read_file(sdv);
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(after.substr(before.size()), Bytes_Of(Interleaved()));
    EXPECT_TRUE(reports.empty());
}

TEST_F(DVmulti_Writer_Test, PercentDoneAtEveryTenthOncePerObject) {
    const Frame frame = Captured_Frame(0);
    Repeating_Capture one_capture(frame, 50), two_capture(frame, 50);
    const std::vector<Capture_Frame_Source*> both = {&one_capture, &two_capture};
    std::vector<int16_t> events;
    Cls_DVmulti_writer writer;
    writer.fileName(path("long.dv"));
    writer.PercentDone([&](int16_t percent) { events.push_back(percent); });
    writer.Write_DV_streams2(both, false);
    std::vector<int16_t> expected;
    for (int16_t p = 10; p <= 100; p += 10) expected.insert(expected.end(), {p, p});
    EXPECT_EQ(events, expected);
    EXPECT_EQ(writer.File_size(), static_cast<int64_t>(100 * Frame_Bytes));

    // Three frames: 33 and 67 are no tenths.
    events.clear();
    Repeating_Capture short_capture(frame, 3);
    const std::vector<Capture_Frame_Source*> single = {&short_capture};
    writer.Write_DV_streams2(single, false);
    EXPECT_EQ(events, std::vector<int16_t>{100});
}

TEST_F(DVmulti_Writer_Test, ObjectHoldingFewerFramesEndsTheWriteWithAReport) {
    Fake_Capture longer({Captured_Frame(0), Captured_Frame(1), Captured_Frame(2)});
    Fake_Capture shorter({Captured_Frame(3), Captured_Frame(4)});
    const std::vector<Capture_Frame_Source*> both = {&longer, &shorter};
    const std::string file = path("heat.dv");
    Cls_DVmulti_writer writer;
    writer.fileName(file);
    writer.Write_DV_streams2(both, false);
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Write_DV_streams2 of Class Module Cls_DVmulti_writer"});
    EXPECT_EQ(reports.at(0).errnum, 9);
    // Left as written so far, and closed.
    EXPECT_EQ(read_file(file), Bytes_Of({Captured_Frame(0), Captured_Frame(3), Captured_Frame(1),
                                         Captured_Frame(4), Captured_Frame(2)}));
    EXPECT_EQ(writer.File_num(), 0);
}

TEST_F(DVmulti_Writer_Test, FrameWithoutCaptureRecordStopsCapturesAndIsWritten) {
    platform::clock::use_fake(1'000, {2024, 5, 1, 10, 0, 0, 0});
    prompts->answer_message(platform::prompts::Answer::OK);
    Frame bare = pattern_frames()[7];
    Fake_Capture capture({Captured_Frame(0), bare});
    const std::vector<Capture_Frame_Source*> single = {&capture};
    const std::string file = path("heat.dv");
    Cls_DVmulti_writer writer;
    writer.fileName(file);
    writer.Write_DV_streams2(single, false);
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"ZKCD fail"});
    EXPECT_TRUE(Module_vek_Globals::b_Emergency_Stop);
    EXPECT_EQ(read_file(file), Bytes_Of({Captured_Frame(0), bare}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(DVmulti_Writer_Test, HeatSlotsAndSettings) {
    Cls_DVmulti_writer writer;
    const Sdv_Header_Record& record = writer.Header_Record();
    EXPECT_EQ(record.heat_tag(), "HEID");
    writer.Heat_ID(1, "H1");
    writer.Heat_ID(1, "");  // an empty text leaves it
    EXPECT_EQ(std::string(record.heat_id(1).begin(), record.heat_id(1).end()),
              std::string("H1\0\0\0\0\0\0\0\0", 10));
    writer.Heat_ID(1, "ABCDEFGHIJK");  // eleven characters: all zero
    EXPECT_EQ(std::string(record.heat_id(1).begin(), record.heat_id(1).end()),
              std::string(10, '\0'));
    writer.Heat_ID(3, "ABCDEFGHIJ");
    EXPECT_EQ(std::string(record.heat_id(3).begin(), record.heat_id(3).end()), "ABCDEFGHIJ");
    writer.Heat_Start(3, -5);
    EXPECT_EQ(record.heat_start(3), -5);
    EXPECT_EQ(writer.Heat_Start_Correction(3), 0);

    EXPECT_EQ(Writer_Error_Of([&] { writer.Heat_ID(4, "x"); }), 9);
    EXPECT_EQ(Writer_Error_Of([&] { writer.Heat_Start(-1, 0); }), 9);
    EXPECT_EQ(Writer_Error_Of([&] { writer.Heat_Start_Correction(4); }), 9);
    EXPECT_EQ(Writer_Error_Of([&] { writer.goal_line(0, 0, 40'000, 0); }), 6);
    EXPECT_EQ(Writer_Error_Of([&] { writer.goal_line(10, 20, 700, 570); }), 0);
}

TEST_F(DVmulti_Writer_Test, NoObjectsOrNoFrames) {
    const std::string file = path("heat.dv");
    write_file(file, "old");
    Cls_DVmulti_writer writer;
    writer.fileName(file);
    // Without objects a new file is only begun: the old one is gone.
    writer.Write_DV_streams2({}, false);
    EXPECT_FALSE(std::filesystem::exists(file));

    // A first object without frames: the new file stays open until Close_File.
    Fake_Capture empty({});
    const std::vector<Capture_Frame_Source*> single = {&empty};
    writer.Write_DV_streams2(single, false);
    EXPECT_GT(writer.File_num(), 0);
    EXPECT_EQ(writer.File_size(), 0);
    writer.Close_File();
    EXPECT_EQ(writer.File_num(), 0);

    // A later write opens it afresh.
    writer.Write_DV_streams2(single, false);
    Fake_Capture frames({Captured_Frame(0)});
    const std::vector<Capture_Frame_Source*> with_frames = {&frames};
    writer.Write_DV_streams2(with_frames, false);
    EXPECT_EQ(writer.File_size(), static_cast<int64_t>(Frame_Bytes));
    EXPECT_TRUE(reports.empty());

    writer.fileName("");
    EXPECT_EQ(writer.File_size(), 0);
}

}  // namespace
