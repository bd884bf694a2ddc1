// Trace points of the recording object: the trace record at byte 48008 of every DV frame,
// changing a channel's point and writing the frame back (own container, AVI, raw DV), the
// records of all frames read in, the working record that follows the frame read last, and
// the header's trace records.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "header/Cls_XML_header.h"
#include "platform/vb_error.h"
#include "recording/DV_Extra_Data_Composite.h"
#include "recording/Trace_Data.h"
#include "recording/cls_AVI_handler.h"
#include "recording_test_support.h"

namespace {

using namespace recording_test;
using test_support::read_file;
using test_support::write_file;

constexpr std::size_t Trace_At = 48'008;
constexpr std::size_t Container_Frames_At = 100'005;

// A pattern frame with a capture record whose frame tick is `tick`.
Frame Traced_Frame(int frame, int32_t tick) {
    Frame bytes = pattern_frames()[static_cast<std::size_t>(frame - 1) % 10];
    DV_Extra_Data_Composite record = DV_Extra_Data_Composite::Fresh();
    record.set_int32(DV_Extra_Data_Composite::Frame_Tick, tick);
    std::copy(record.bytes.begin(), record.bytes.end(), bytes.begin() + 12'000);
    return bytes;
}

// The same frame carrying a trace record with channel 1 at (x, y) in field 1.
Frame With_Trace_Record(Frame bytes, int16_t x, int16_t y) {
    Trace_Data record;
    record.Mark_Written();
    record.set_point(1, 1, x, y);
    record.Into_Frame(bytes);
    return bytes;
}

using Trace_XY = std::pair<int16_t, int16_t>;

int16_t Trace_Le16(const std::string& bytes, std::size_t at) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint8_t>(bytes.at(at)) |
                                                      static_cast<uint8_t>(bytes.at(at + 1)) << 8));
}

// The number of bytes at which two texts of one length differ, and the first of them.
std::pair<std::size_t, std::size_t> Trace_Byte_Differences(const std::string& a,
                                                           const std::string& b) {
    std::size_t count = 0;
    std::size_t first = std::string::npos;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            ++count;
            if (first == std::string::npos) first = i;
        }
    }
    return {count, first};
}

int32_t Trace_Error_Of(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::VbError& e) {
        return e.number();
    }
    return 0;
}

class Trace_Points_Test : public Recording_Test {
  protected:
    // An own container of `frames` frames, made by `make(frame)`.
    std::string Container(const std::string& name, const std::vector<Frame>& frames) {
        const std::string file = path(name);
        write_file(file, container_bytes(header_text([&](Cls_XML_header& h) {
                                             h.Frames_no(static_cast<int32_t>(frames.size()));
                                         }),
                                         frames));
        return file;
    }
    std::string Plain_Container(const std::string& name, int count) {
        std::vector<Frame> frames;
        for (int f = 1; f <= count; ++f) frames.push_back(Traced_Frame(f, 1000 + f));
        return Container(name, frames);
    }
};

TEST_F(Trace_Points_Test, UpdateWritesTheRecordIntoTheFrameAndTheFileOnly) {
    const std::string file = Plain_Container("heat.ve2", 3);
    const std::string before = read_file(file);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    rec.Set_Field_To_Show(4);  // frame 2, its second field
    rec.Read_Frame(2, 1);
    rec.Update_Trace_Data(3, 100, 200);
    rec.Close_File();

    const std::string after = read_file(file);
    ASSERT_EQ(after.size(), before.size());
    const std::size_t record = Container_Frames_At + 144'000 + Trace_At;
    EXPECT_EQ(after.substr(record, 4), "VETD");
    EXPECT_EQ(Trace_Le16(after, record + 4), 87);
    EXPECT_EQ(Trace_Le16(after, record + 18), 100);  // x of channel 3, field 2
    EXPECT_EQ(Trace_Le16(after, record + 58), 200);  // y of channel 3, field 2
    // Only the record's bytes changed; the other points of a frame without a record are 0.
    const auto [count, first] = Trace_Byte_Differences(before, after);
    EXPECT_GE(first, record);
    EXPECT_LE(count, Trace_Data::Size);
    // The picture and the capture record are untouched.
    const auto copy = home() / "before.ve2";
    write_file(copy, before);
    EXPECT_EQ(framemd5(file, Container_Frames_At), framemd5(copy, Container_Frames_At));
    ASSERT_TRUE(rec.Open_File(file));
    rec.Read_Frame(2, 1);
    EXPECT_EQ(rec.Timestamp_long(), 1002);
    EXPECT_EQ(rec.Trace_X(3), 100);
    EXPECT_EQ(rec.Trace_Y(3), 200);
}

TEST_F(Trace_Points_Test, EachFrameKeepsItsOwnPoints) {
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(Plain_Container("heat.ve2", 3)));
    rec.Set_Field_To_Show(1);
    rec.Read_Frame(1, 1);
    rec.Update_Trace_Data(1, 11, 12);
    rec.Read_Frame(2, 1);
    // The point of frame 1 is not carried into frame 2.
    EXPECT_EQ(rec.Trace_X(1), 0);
    rec.Update_Trace_Data(2, 21, 22);
    rec.Read_Frame(1, 1);
    EXPECT_EQ(rec.Trace_X(1), 11);
    EXPECT_EQ(rec.Trace_X(2), 0);
    // Another point in frame 1 keeps the first one.
    rec.Update_Trace_Data(5, 51, 52);

    // After reading the records in, a change shows when going back to its frame.
    rec.Read_Trace_Array();
    rec.Read_Frame(2, 1);
    rec.Update_Trace_Data(3, 31, 32);
    rec.Read_Frame(3, 1);
    rec.Read_Frame(2, 1);
    EXPECT_EQ(rec.Trace_X(2), 21);
    EXPECT_EQ(rec.Trace_X(3), 31);

    int16_t x = 0, y = 0;
    rec.Trace_Array_Coords(1, 1, x, y);
    EXPECT_EQ(std::pair(x, y), Trace_XY(11, 12));
    rec.Trace_Array_Coords(5, 1, x, y);
    EXPECT_EQ(std::pair(x, y), Trace_XY(51, 52));
    rec.Trace_Array_Coords(3, 3, x, y);
    EXPECT_EQ(std::pair(x, y), Trace_XY(31, 32));
}

TEST_F(Trace_Points_Test, RecordsReadInFromEveryFrame) {
    const std::vector<Frame> frames = {
        With_Trace_Record(Traced_Frame(1, 1), 10, 20),
        Traced_Frame(2, 2),
        With_Trace_Record(Traced_Frame(3, 3), 30, 40),
    };
    const std::string file = Container("heat.ve2", frames);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    rec.Read_Trace_Array();
    ASSERT_EQ(rec.Trace_Array().size(), 3u);
    // The DV bytes at 48008 of a frame without a record are no points.
    EXPECT_EQ(rec.Trace_Array()[1], Trace_Data{});

    int16_t x = -1, y = -1;
    rec.Trace_Array_Coords(1, 5, x, y);  // field 5: frame 3, first field
    EXPECT_EQ(std::pair(x, y), Trace_XY(30, 40));
    rec.Trace_Array_Coords(1, 6, x, y);  // its second field
    EXPECT_EQ(std::pair(x, y), Trace_XY(0, 0));
    rec.Trace_Array_Coords(1, 1, x, y);
    EXPECT_EQ(std::pair(x, y), Trace_XY(10, 20));

    // Past the frames read in, or a channel outside 1 to 10: subscript failures that leave
    // the outputs as they were.
    x = y = 7;
    EXPECT_EQ(Trace_Error_Of([&] { rec.Trace_Array_Coords(1, 7, x, y); }), 9);
    EXPECT_EQ(Trace_Error_Of([&] { rec.Trace_Array_Coords(1, 0, x, y); }), 9);
    EXPECT_EQ(Trace_Error_Of([&] { rec.Trace_Array_Coords(11, 1, x, y); }), 9);
    EXPECT_EQ(std::pair(x, y), Trace_XY(7, 7));

    // Every frame read loads the record of that frame.
    rec.Read_Frame(3, 1);
    EXPECT_EQ(rec.Trace_Record(), rec.Trace_Array()[2]);
    rec.Read_Frame(1, 1);
    EXPECT_EQ(rec.Trace_Record(), rec.Trace_Array()[0]);

    // Closing drops them: another recording starts with none.
    ASSERT_TRUE(rec.Open_File(Plain_Container("other.ve2", 2)));
    EXPECT_TRUE(rec.Trace_Array().empty());
    EXPECT_EQ(Trace_Error_Of([&] { rec.Trace_Array_Coords(1, 1, x, y); }), 9);
}

TEST_F(Trace_Points_Test, RecordsReadInAreThoseOfStreamOne) {
    const std::string file = path("two.ve2");
    write_file(file, container_bytes(header_text([](Cls_XML_header& h) {
                                         h.Frames_no(1);
                                         h.Streams_no(2);
                                     }),
                                     {With_Trace_Record(Traced_Frame(1, 11), 10, 20),
                                      With_Trace_Record(Traced_Frame(2, 12), 70, 80)}));
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    rec.Read_Trace_Array();
    rec.Set_Field_To_Show(1);
    rec.Read_Frame(1, 2);
    EXPECT_EQ(rec.Trace_X(1), 70);  // stream 2's own record
    rec.Update_Trace_Data(2, 1, 2);
    rec.Read_Frame(1, 1);
    EXPECT_EQ(rec.Trace_X(1), 10);
    EXPECT_EQ(rec.Trace_X(2), 0);
    rec.Read_Frame(1, 2);
    EXPECT_EQ(rec.Trace_X(1), 70);
    EXPECT_EQ(rec.Trace_X(2), 1);
}

TEST_F(Trace_Points_Test, ReadTraceDataFindsTheTagAndCopiesTheBytesAt48008) {
    const std::vector<Frame> frames = {Traced_Frame(1, 1),
                                       With_Trace_Record(Traced_Frame(2, 2), 5, 6)};
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(Container("heat.ve2", frames)));
    rec.Read_Frame(1, 1);
    rec.Read_Trace_Data();
    EXPECT_EQ(rec.Trace_Tag_Pos(), 0);
    EXPECT_TRUE(std::equal(rec.Trace_Read_Record().bytes.begin(),
                           rec.Trace_Read_Record().bytes.end(), frames[0].begin() + Trace_At));
    rec.Read_Frame(2, 1);
    rec.Read_Trace_Data();
    EXPECT_EQ(rec.Trace_Tag_Pos(), static_cast<int32_t>(Trace_At) + 1);
    EXPECT_EQ(rec.Trace_Read_Record().x(1, 1), 5);
}

TEST_F(Trace_Points_Test, BadChannelsAndFieldsChangeNothing) {
    const std::string file = Plain_Container("heat.ve2", 2);
    const std::string before = read_file(file);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    rec.Read_Frame(1, 1);
    // No field drawn yet.
    EXPECT_EQ(Trace_Error_Of([&] { rec.Trace_X(1); }), 9);
    EXPECT_EQ(Trace_Error_Of([&] { rec.Update_Trace_Data(1, 1, 1); }), 9);
    rec.Set_Field_To_Show(1);
    EXPECT_EQ(Trace_Error_Of([&] { rec.Trace_X(11); }), 9);
    EXPECT_EQ(Trace_Error_Of([&] { rec.Trace_Y(0); }), 9);
    EXPECT_EQ(Trace_Error_Of([&] { rec.Update_Trace_Data(11, 1, 1); }), 9);
    EXPECT_EQ(rec.Trace_Record(), Trace_Data{});
    rec.Close_File();
    EXPECT_EQ(read_file(file), before);

    // Nothing read: no frame to change.
    cls_AVI_handler closed;
    closed.Set_Field_To_Show(1);
    EXPECT_EQ(Trace_Error_Of([&] { closed.Update_Trace_Data(1, 1, 1); }), 9);
}

TEST_F(Trace_Points_Test, ClearAllTracesZeroesEveryPointAndKeepsThePictures) {
    const std::vector<Frame> frames = {With_Trace_Record(Traced_Frame(1, 1), 10, 20),
                                       With_Trace_Record(Traced_Frame(2, 2), 30, 40)};
    const std::string file = Container("heat.ve2", frames);
    const std::vector<std::string> pictures = framemd5(file, Container_Frames_At);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    rec.Clear_all_Traces();
    rec.Close_File();

    const std::string after = read_file(file);
    for (std::size_t f = 0; f < 2; ++f) {
        const std::size_t record = Container_Frames_At + f * 144'000 + Trace_At;
        EXPECT_EQ(after.substr(record, 4), "VETD") << f;  // the tag stays
        EXPECT_EQ(Trace_Le16(after, record + 8), 0) << f;
        EXPECT_EQ(Trace_Le16(after, record + 48), 0) << f;
    }
    EXPECT_EQ(framemd5(file, Container_Frames_At), pictures);
}

TEST_F(Trace_Points_Test, ReadOnlyRecordingRefusesTheRewrite) {
    const std::string file = Plain_Container("heat.ve2", 2);
    const std::string before = read_file(file);
    std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    ASSERT_TRUE(rec.Read_only());
    rec.Set_Field_To_Show(1);
    rec.Read_Frame(1, 1);
    EXPECT_NE(Trace_Error_Of([&] { rec.Update_Trace_Data(1, 3, 4); }), 0);
    rec.Close_File();
    EXPECT_EQ(read_file(file), before);
}

TEST_F(Trace_Points_Test, AviChunkIsWrittenBackWithItsHeader) {
    const std::string file = path("clip.avi");
    std::filesystem::copy_file(dv_avi("pal", 3), file);
    const std::string before = read_file(file);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    rec.Set_Field_To_Show(3);
    rec.Read_Frame(2, 1);
    rec.Update_Trace_Data(2, 321, 123);
    rec.Close_File();

    const std::string after = read_file(file);
    const auto [count, first] = Trace_Byte_Differences(before, after);
    EXPECT_GT(count, 0u);
    EXPECT_LE(count, Trace_Data::Size);
    ASSERT_EQ(after.substr(first, 4), "VETD");
    // The record lies 48008 bytes into the frame's chunk data, behind its 8-byte header.
    const std::size_t chunk = first - Trace_At - 8;
    EXPECT_TRUE(after.substr(chunk, 4) == "00dc" || after.substr(chunk, 4) == "00db");

    ASSERT_TRUE(rec.Open_File(file));
    rec.Set_Field_To_Show(3);
    rec.Read_Frame(2, 1);
    EXPECT_EQ(rec.Trace_X(2), 321);
    EXPECT_EQ(rec.Trace_Y(2), 123);
}

TEST_F(Trace_Points_Test, RawDvFramesChangeOnlyInMemory) {
    const std::string file = path("clip.dv");
    std::filesystem::copy_file(test_support::dv_fixtures::pal_test_pattern(), file);
    const std::string before = read_file(file);
    cls_AVI_handler rec;
    ASSERT_TRUE(rec.Open_File(file));
    rec.Set_Field_To_Show(1);
    rec.Read_Frame(1, 1);
    rec.Update_Trace_Data(1, 8, 9);
    EXPECT_EQ(rec.Trace_X(1), 8);
    const auto data = rec.Frame_address();
    EXPECT_EQ(std::string(data.begin() + Trace_At, data.begin() + Trace_At + 4), "VETD");
    rec.Close_File();
    EXPECT_EQ(read_file(file), before);
}

TEST_F(Trace_Points_Test, HeaderTraceRecordsAreWrittenToTheFile) {
    const std::string file = Plain_Container("heat.ve2", 1);
    {
        cls_AVI_handler rec;
        ASSERT_TRUE(rec.Open_File(file));
        EXPECT_EQ(rec.Trace_Color(1), 0);
        EXPECT_EQ(rec.Trace_Name(1), "noname");
        EXPECT_FALSE(rec.Trace_Bezier(1));
        EXPECT_EQ(rec.Trace_Thickness(1), 1);
        rec.Trace_Color(2, 16'711'680);
        rec.Trace_Name(3, "left paw");
        rec.Trace_Bezier(4, true);
        rec.Trace_Thickness(5, 3);
        // A channel beyond the ten: the colour reads 0, the colour and width sets are
        // ignored, the name and curve sets fail.
        EXPECT_EQ(rec.Trace_Color(11), 0);
        EXPECT_EQ(rec.Trace_Thickness(11), 0);
        EXPECT_NO_THROW(rec.Trace_Color(11, 5));
        EXPECT_NO_THROW(rec.Trace_Thickness(11, 5));
        EXPECT_EQ(Trace_Error_Of([&] { rec.Trace_Name(11, "x"); }), 91);
        EXPECT_EQ(Trace_Error_Of([&] { rec.Trace_Bezier(11, true); }), 91);
        // The file holds the sets at once (the object is not closed).
        cls_AVI_handler second;
        ASSERT_TRUE(second.Open_File(file));
        EXPECT_EQ(second.Trace_Color(2), 16'711'680);
        EXPECT_EQ(second.Trace_Name(3), "left paw");
        EXPECT_TRUE(second.Trace_Bezier(4));
        EXPECT_EQ(second.Trace_Thickness(5), 3);
    }
    // A colour text that is no number reads 0.
    cls_AVI_handler rec;
    const std::string odd = Container("odd.ve2", {Traced_Frame(1, 1)});
    write_file(odd, container_bytes(header_text([](Cls_XML_header& h) {
                                        h.Frames_no(1);
                                        h.Trace_Color(1, "red");
                                    }),
                                    {Traced_Frame(1, 1)}));
    ASSERT_TRUE(rec.Open_File(odd));
    EXPECT_EQ(rec.Trace_Color(1), 0);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
