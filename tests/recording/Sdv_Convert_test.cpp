// Converting an old single-file recording into an own container: the frames behind the
// old header record, byte for byte and as ffmpeg decodes them, and the header values the
// old record carries, read back by opening the converted recording.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/Module_vek_Globals.h"
#include "platform/vb_error.h"
#include "recording/Sdv_Convert.h"
#include "recording/Sdv_Convert_Record.h"
#include "recording/cls_AVI_handler.h"
#include "recording/recording_test_support.h"

namespace {

namespace fs = std::filesystem;
using recording_test::Frame;
using test_support::read_file;
namespace rt = recording_test;

// The old header record, its members placed where old recordings keep them.
struct Old_Header {
    // Where the frames begin. The value is stored at byte 4 and also sets the length of the record
    // that bytes() returns, so frames appended behind it start exactly there.
    int32_t data_offset = 21'974;
    std::string creation_date = "2009-06-07 10:11:12";
    // In the order x1, y1, x2, y2, the one Get_Goalline fills.
    std::array<int32_t, 4> goal{301, 12, 305, 560};
    std::string event_name = "Nordic Sprint";
    bool lanes_flipped = true;
    int16_t lane_count = 3;
    // Milliseconds since midnight: 10:15:30.500 gives 36,000,000 + 900,000 + 30,500 = 36,930,500.
    int32_t heat_start = 10 * 3'600'000 + 15 * 60'000 + 30'500;

    // Builds the record over zero bytes, so whatever is not placed here reads as zero or as an
    // empty text.
    std::string bytes() const {
        // At least 13,957 bytes while filling, so that the fixed offsets below stay inside the
        // buffer even for a small data_offset; the resize at the end brings it to the real length.
        std::string b(static_cast<std::size_t>(std::max<int32_t>(data_offset, 13'957)), '\0');
        // Copied with memcpy because some members stand at odd offsets, such as 3975 and 4345.
        auto put32 = [&](std::size_t at, int32_t v) { std::memcpy(b.data() + at, &v, 4); };
        auto put16 = [&](std::size_t at, int16_t v) { std::memcpy(b.data() + at, &v, 2); };
        b.replace(0, 4, "VODV");
        put32(4, data_offset);
        // As many bytes are replaced as are put in, so nothing behind the text shifts.
        b.replace(8, creation_date.size(), creation_date);
        for (std::size_t i = 0; i < 4; ++i) put32(40 + 4 * i, goal[i]);
        b.replace(56, event_name.size(), event_name);
        // A Visual Basic Boolean: 16 bits, with -1 for True.
        put16(166, lanes_flipped ? -1 : 0);
        // Lane i of the table at x = 100 i, y = 40 + i; lane 0 of the old table has none.
        for (int i = 1; i <= 10; ++i) {
            // Each lane takes 22 bytes. Lane 3 starts at 168 + 44 = 212: x = 300 there, y = 43 at
            // 216, "L3" at 220. Lane 10 is named "L0", which keeps every name at two characters.
            put32(168 + 22 * (i - 1), 100 * i);
            put32(168 + 22 * (i - 1) + 4, 40 + i);
            b.replace(168 + 22 * (i - 1) + 8, 2, "L" + std::to_string(i % 10));
        }
        put16(3975, lane_count);
        put32(4345, heat_start);
        b.resize(static_cast<std::size_t>(data_offset), '\0');
        return b;
    }
};

// Joins the frames with nothing between them, as they stand behind the old record.
std::string frames_bytes(const std::vector<Frame>& frames) {
    std::string bytes;
    for (const Frame& f : frames) bytes.append(reinterpret_cast<const char*>(f.data()), f.size());
    return bytes;
}

class Sdv_Convert_Test : public rt::Recording_Test {};

TEST_F(Sdv_Convert_Test, ConvertedRecordingOpensWithTheSameFramesAndHeaderValues) {
    const std::vector<Frame> frames(rt::pattern_frames().begin(), rt::pattern_frames().begin() + 4);
    const Old_Header old;
    test_support::write_file(path("heat12.sdv"), old.bytes() + frames_bytes(frames));

    const std::string target = Sdv_Convert::Target_Path(path("heat12.sdv"));
    EXPECT_EQ(target, path("heat12.ve2"));
    EXPECT_EQ(Sdv_Convert::Convert(path("heat12.sdv"), target), 4);

    cls_AVI_handler r;
    ASSERT_TRUE(r.Open_File(target));
    EXPECT_EQ(r.num_frames(), 4);
    // Frames count from 1 in the handler and from 0 in the vector. The std::equal with four
    // iterators also fails when the lengths differ.
    for (int32_t f = 1; f <= 4; ++f) {
        r.Read_Frame(f, 1);
        const auto data = r.Frame_address();
        EXPECT_TRUE(
            std::equal(data.begin(), data.end(), frames[f - 1].begin(), frames[f - 1].end()))
            << "frame " << f;
    }
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    r.Get_Goalline(x1, y1, x2, y2);
    EXPECT_EQ((std::array<int32_t, 4>{x1, y1, x2, y2}), old.goal);
    // Old_Header places no value of its own for rotated, Show_goalline or Lanes_locked, yet the
    // converted recording has to report all three as set.
    EXPECT_TRUE(r.rotated());
    EXPECT_TRUE(r.Show_goalline());
    EXPECT_TRUE(r.Lanes_flipped());
    EXPECT_TRUE(r.Lanes_locked());
    EXPECT_EQ(r.Lane_count(), 3);
    EXPECT_EQ(r.Start_local_mill(1), old.heat_start);
    // The old record built here holds no heat id and the file is named heat12, so "h99" comes from
    // neither.
    EXPECT_EQ(r.Heat_ID(1), "h99");
    EXPECT_EQ(r.Event_name(), "Nordic Sprint");
    EXPECT_EQ(r.Creation_Date(), "2009-06-07 10:11:12");
    for (int16_t lane = 1; lane <= 3; ++lane) {
        EXPECT_EQ(r.LaneX(lane), 100 * lane);
        EXPECT_EQ(r.LaneY(lane), 40 + lane);
    }
    // The old table does hold x = 400 for lane 4, so a zero shows that copying stopped at the lane
    // count of 3.
    EXPECT_EQ(r.LaneX(4), 0) << "only the lane count's lanes are copied";
    r.Close_File();

    // ffmpeg decodes the same pictures from the converted file as from the old one.
    EXPECT_EQ(rt::framemd5(target, 100'005), rt::framemd5(path("heat12.sdv"), old.data_offset));
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(Module_vek_Globals::b_Emergency_Stop);
}

TEST_F(Sdv_Convert_Test, LastPartFrameIsDroppedAndNoFrameGivesAnEmptyRecording) {
    const Old_Header old;
    const Frame& one = rt::pattern_frames()[0];
    // One whole frame and 1000 bytes of a second: only the whole one counts.
    test_support::write_file(path("short.sdv"),
                             old.bytes() + frames_bytes({one}) + std::string(1000, '\x1f'));
    EXPECT_EQ(Sdv_Convert::Convert(path("short.sdv"), path("short.ve2")), 1);

    // One byte less than a DV frame of 144,000 bytes, the largest remainder that still gives no
    // frame.
    test_support::write_file(path("none.sdv"), old.bytes() + std::string(143'999, '\0'));
    EXPECT_EQ(Sdv_Convert::Convert(path("none.sdv"), path("none.ve2")), 0);
    cls_AVI_handler r;
    ASSERT_TRUE(r.Open_File(path("none.ve2")));
    EXPECT_EQ(r.num_frames(), 0);
    EXPECT_EQ(r.Heat_ID(1), "h99");
    r.Close_File();
}

TEST_F(Sdv_Convert_Test, LaneCountAboveTheOldTableCopiesItsTenLanes) {
    Old_Header old;
    // The count is carried over as 12 although the table has places for ten lanes; lanes 11 and 12
    // stay at 0.
    old.lane_count = 12;
    test_support::write_file(path("wide.sdv"), old.bytes());
    EXPECT_EQ(Sdv_Convert::Convert(path("wide.sdv"), path("wide.ve2")), 0);
    cls_AVI_handler r;
    ASSERT_TRUE(r.Open_File(path("wide.ve2")));
    EXPECT_EQ(r.Lane_count(), 12);
    EXPECT_EQ(r.LaneX(10), 1000);
    EXPECT_EQ(r.LaneX(11), 0);
    r.Close_File();
}

TEST_F(Sdv_Convert_Test, FrameWithoutDvHeaderIdRaisesTheEmergencyStopAndIsKept) {
    Frame odd = rt::pattern_frames()[0];
    // A DV frame begins with the byte 0x1f; with a zero there the frame is no longer recognised,
    // but it is still converted and counted.
    odd[0] = 0;
    test_support::write_file(path("odd.sdv"), Old_Header{}.bytes() + frames_bytes({odd}));
    EXPECT_EQ(Sdv_Convert::Convert(path("odd.sdv"), path("odd.ve2")), 1);
    EXPECT_TRUE(Module_vek_Globals::b_Emergency_Stop);
}

TEST_F(Sdv_Convert_Test, RefusedFileLeavesTheExistingTargetAndNoWorkFile) {
    // A known text in the target shows whether a failed conversion wrote over it.
    test_support::write_file(path("keep.ve2"), "an earlier recording");
    struct Bad {
        const char* name;
        std::string bytes;
    };
    Old_Header beyond;
    const std::string beyond_bytes = [&] {
        std::string b = beyond.bytes();
        // Patched into the finished bytes, because setting data_offset itself would make bytes()
        // build a record of 50 MB that really reaches that far.
        const int32_t far = 50'000'000;
        std::memcpy(b.data() + 4, &far, 4);
        return b;
    }();
    for (const Bad& bad : {Bad{"short header", std::string(5000, 'x')},
                           Bad{"frames beyond the end", beyond_bytes}}) {
        SCOPED_TRACE(bad.name);
        test_support::write_file(path("bad.sdv"), bad.bytes);
        try {
            Sdv_Convert::Convert(path("bad.sdv"), path("keep.ve2"));
            // Reached only when Convert returns normally. It records the failure without leaving
            // the test, so the checks below still run.
            ADD_FAILURE() << "no failure raised";
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.number(), platform::vb_err::Input_past_end_of_file);
        }
        EXPECT_EQ(read_file(path("keep.ve2")), "an earlier recording");
        // A work file left behind would show by "converting" in its name.
        for (const auto& entry : fs::directory_iterator(home())) {
            EXPECT_EQ(entry.path().filename().string().find("converting"), std::string::npos);
        }
    }
}

TEST(Sdv_Convert_Target, SuffixOfTheFileNameBecomesVe2) {
    // The dot in the folder name race.2013 must not be taken for the start of the suffix; a name
    // without a suffix gets one added, and of several only the last is replaced, in capitals too.
    EXPECT_EQ(Sdv_Convert::Target_Path("/races/race.2013/heat1.sdv"), "/races/race.2013/heat1.ve2");
    EXPECT_EQ(Sdv_Convert::Target_Path("/races/race.2013/heat1"), "/races/race.2013/heat1.ve2");
    EXPECT_EQ(Sdv_Convert::Target_Path("/r/heat.final.SDV"), "/r/heat.final.ve2");
}

}  // namespace
