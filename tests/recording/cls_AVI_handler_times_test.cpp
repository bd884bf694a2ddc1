// Frame and field times: the frame stamp's grid, heat-relative field times with the
// goal offset and the heat start, counter wrap, the field mapping and the small getters.
#include <gtest/gtest.h>

#include <climits>

#include "header/Cls_XML_header.h"
#include "recording/DV_Extra_Data_Composite.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

using namespace recording_test;
using test_support::write_file;
using Record = DV_Extra_Data_Composite;

// The expected stamps fit rounding the tick to the nearest multiple of 40, with halves going to
// the even multiple, and then taking off 10. Tick 1'000'020 is 25'000.5 steps and drops to 25'000,
// giving 999'990, while 1'000'060 is 25'001.5 steps and rises to 25'002, giving 1'000'070.
TEST(Frame_stamp, FrameIsPlacedOnThe40msGridLess10) {
    struct Case {
        int32_t tick, stamp;
    };
    for (const Case c :
         {Case{1'000'019, 999'990}, Case{1'000'020, 999'990}, Case{1'000'060, 1'000'070},
          Case{1'000'021, 1'000'030}, Case{0, -10}, Case{INT32_MAX, 2'147'483'630}}) {
        EXPECT_EQ(cls_AVI_handler::Frame_stamp_of(c.tick), c.stamp) << c.tick;
    }
}

TEST(Field_of, FieldsMapToFramesAndTheirTwoFields) {
    struct Case {
        int32_t field, frame, which;
    };
    // Odd fields are the first of their frame and even ones the second, so the frame is (field +
    // 1) / 2. The last two cases go past the 16-bit limits for the frame and the field number.
    for (const Case c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{3, 2, 1}, Case{65'534, 32'767, 2},
                         Case{200'001, 100'001, 1}}) {
        const auto at = cls_AVI_handler::Field_of(c.field);
        EXPECT_EQ(at.frame, c.frame) << c.field;
        EXPECT_EQ(at.field, c.which) << c.field;
    }
}

class Times_Test : public Recording_Test {
  protected:
    // An own container of one frame whose record holds the capture tick, heat start and
    // goal offset; the header's heat 1 start tick is `header_start`.
    void open(int32_t capture_tick, int32_t record_start, int16_t goal, int32_t header_start) {
        Frame frame = pattern_frames()[0];
        Record record = Record::Fresh();
        record.set_int32(Record::Capture_Tick, capture_tick);
        record.set_int32(Record::Heat_Start_Tick, record_start);
        record.set_int16(Record::Goal_Offset, goal);
        std::copy(record.bytes.begin(), record.bytes.end(), frame.begin() + 12'000);
        const std::string file = path("heat.ve2");
        write_file(file, container_bytes(header_text([&](Cls_XML_header& h) {
                                             h.Frames_no(1);
                                             h.Start_PC_mill(1, header_start);
                                         }),
                                         {frame}));
        // A fatal assertion leaves only this helper, so a test that calls it still runs on after a
        // failed opening.
        ASSERT_TRUE(rec.Open_File(file));
        rec.Read_Frame(1, 1);
    }
    // The field set here stays set on `rec`, so a check that needs no field drawn has to come
    // before the first call.
    int32_t time_of_field(int32_t field) {
        rec.Set_Field_To_Show(field);
        return rec.Multi_TimeStamp(1).value();
    }
    cls_AVI_handler rec;
};

TEST_F(Times_Test, SecondFieldIs20msAfterTheFirst) {
    // Tick 1'000'019 has the stamp 999'990, which lies 9'990 ms after the start at 990'000.
    open(1'000'019, 0, 0, 990'000);
    EXPECT_EQ(rec.Multi_TimeStamp(1), 9'990) << "no field drawn yet: no 20 ms added";
    EXPECT_EQ(time_of_field(1), 9'990);
    EXPECT_EQ(time_of_field(2), 10'010);
    EXPECT_EQ(rec.eff_frameno(), 1);
    EXPECT_EQ(rec.Field_To_Show(), 2);
}

TEST_F(Times_Test, GoalOffsetRule) {
    struct Case {
        int16_t goal;
        int32_t time;
    };
    // The offset is subtracted from 9'990, so a negative one makes the time later. 499 still
    // counts (9'491), but from 500 on the offset is ignored.
    for (const Case c : {Case{0, 9'990}, Case{40, 9'950}, Case{-20, 10'010}, Case{499, 9'491},
                         Case{500, 9'990}, Case{32'000, 9'990}}) {
        open(1'000'019, 0, c.goal, 990'000);
        EXPECT_EQ(time_of_field(1), c.time) << c.goal;
    }
}

TEST_F(Times_Test, HeaderStartWinsAndZeroFallsBackToTheRecord) {
    open(1'000'019, 995'000, 0, 990'000);
    EXPECT_EQ(time_of_field(1), 9'990);
    // With 0 in the header the record's start counts: 999'990 - 995'000 = 4'990.
    open(1'000'019, 995'000, 0, 0);
    EXPECT_EQ(time_of_field(1), 4'990);
    open(1'000'019, 0, 0, 0);
    EXPECT_EQ(time_of_field(1), 999'990) << "no start at all: the frame stamp itself";
}

TEST_F(Times_Test, HeatAcrossTheCounterWrapStillGetsTimes) {
    // Started 1 s before the counter passed from its highest value to its lowest.
    const int32_t start = INT32_MAX - 999;
    const int32_t tick = INT32_MIN + 9'019;  // 10,019 ms after the start
    open(tick, 0, 0, start);
    // Stamp minus tick is taken first, as it is a small number even next to the wrap. Here it is
    // -21, so the time is 9'998.
    EXPECT_EQ(time_of_field(1), rec.Frame_stamp() - tick + 10'019);
    EXPECT_NEAR(time_of_field(1), 10'000, 40);
    EXPECT_EQ(time_of_field(2), time_of_field(1) + 20);
}

TEST_F(Times_Test, RecordFieldsAndTexts) {
    open(1'000'019, 990'000, 0, 0);
    EXPECT_EQ(rec.Old_HeatStart(), 990'000);
    // `open` sets the capture tick but not the record's `Frame_Tick`, so this text shows 0
    // although the frame has a time.
    EXPECT_EQ(rec.Timestamp_string(), "\r\nDV frame timestamp = 0");
    EXPECT_EQ(rec.mill_per_frame(), 20);
    const std::string tc = rec.Timecode_string();
    EXPECT_EQ(tc.rfind("\r\nRec. date ", 0), 0u) << tc;
    EXPECT_NE(tc.find("\r\nTimecode: "), std::string::npos);
    EXPECT_NE(tc.find("\r\nZoom = "), std::string::npos);
}

TEST_F(Times_Test, SecondsAndSynchModel) {
    struct Case {
        int32_t frames, seconds;
    };
    // At 25 frames a second, 37 frames are 1.48 s and round to 1, and 38 are 1.52 s and round to
    // 2.
    for (const Case c : {Case{37, 1}, Case{38, 2}, Case{62, 2}, Case{1'250, 50}}) {
        cls_AVI_handler fresh;
        fresh.XML_Header_string(header_text([&](Cls_XML_header& h) { h.Frames_no(c.frames); }));
        EXPECT_EQ(fresh.Seconds(), c.seconds) << c.frames;
    }
    open(1'000'019, 0, 0, 0);
    rec.Video_Offset(5);
    // Results are held within the recording's frames, from 1 to the last one.
    EXPECT_EQ(rec.Synch_model(-10), 1);
    EXPECT_EQ(rec.Synch_model(100), rec.num_frames());
}

TEST_F(Times_Test, SynchronisationFindsTheFieldOfATime) {
    open(1'000'019, 0, 0, 0);
    // 100 ms are five fields of 20 ms, and counting from 1 gives field 6. The container has only
    // two fields, so the result is not held to its length.
    EXPECT_EQ(rec.Synch_time(100.0F), 6);
    EXPECT_EQ(rec.Synch_time(110.0F), 6) << "5.5 + 1 rounds to the even 6";
    rec.Trimmed_Start(10);
    // A trimmed start of 10 makes field 10 the one at time 0, so 100 ms is field 15.
    EXPECT_EQ(rec.Synch_time(100.0F), 15);
    // The percentage is taken of the two fields of the single frame, and the trimmed start still
    // set does not shift it.
    EXPECT_EQ(rec.Synch_percentage(50), 1);
    EXPECT_EQ(rec.Synch_percentage(100), 2);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
