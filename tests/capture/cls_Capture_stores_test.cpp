// The frame stores: the linear store the capture window keeps a finish in, the circular
// store and its wrap-around, reading frames back by number (checked against the frame
// number the test-pattern camera drew into each picture), the kept frame object, and the
// multi-stream writer reading a capture object's frames.
#include <gtest/gtest.h>

#include <numeric>

#include "capture/CVideobuff.h"
#include "capture/cls_Capture.h"
#include "capture_test_support.h"
#include "core/Module_vek_Globals.h"
#include "platform/vb_error.h"
#include "recording/Cls_DVmulti_writer.h"
#include "support/capture_test_mode.h"
#include "support/dv_fixtures.h"

namespace capture_stores_test {

using namespace capture_test;
using Module_vek_Globals::b_Emergency_Stop;
using test_support::test_pattern_number;

class Capture_Stores_Test : public Capture_Test {
  protected:
    // The pattern numbers of frames 1 to Buff_num, read back in the given order.
    static std::vector<int32_t> numbers(cls_Capture& capture, const std::vector<int32_t>& order) {
        std::vector<int32_t> found;
        for (const int32_t n : order) found.push_back(test_pattern_number(capture.get_Buffaddr(n)));
        return found;
    }
};

TEST_F(Capture_Stores_Test, LinearStoreGivesItsFramesBackInOrder) {
    auto capture = running_capture();
    store_every_frame(*capture);
    capture->Post_linear(true);
    deliver(50);
    capture->Post_linear(false);
    ASSERT_EQ(capture->Buff_num(), 50);
    EXPECT_EQ(capture->Highest_Object(), 0);
    // Asked for in scrambled order, each is the frame stored as that number.
    const std::vector<int32_t> order = {1, 50, 15, 37, 2, 49, 26};
    std::vector<int32_t> expected;
    for (const int32_t n : order) expected.push_back(n - 1);
    EXPECT_EQ(numbers(*capture, order), expected);
    EXPECT_THROW(capture->get_Buffaddr(51), platform::VbError);
    EXPECT_THROW(capture->get_Buffaddr(0), platform::VbError);

    // A frame in the circular slot comes first, the linear store behind it.
    deliver(1);
    EXPECT_EQ(capture->Highest_Object(), 1);
    EXPECT_EQ(capture->Buff_num(), 51);
    EXPECT_EQ(numbers(*capture, {1, 2, 51}), (std::vector<int32_t>{50, 0, 49}));
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(b_Emergency_Stop);
}

TEST_F(Capture_Stores_Test, KeptFramesStayUntilTheNextCapturePress) {
    auto capture = running_capture();
    store_every_frame(*capture);
    capture->Post_linear(true);
    deliver(4);
    capture->Post_linear(false);
    deliver(2);
    EXPECT_EQ(capture->Buff_num(), 4 + capture->Highest_Object());
    EXPECT_EQ(capture->Linear_Length(), 4);
    capture->Post_linear(true);  // the next press empties the store
    EXPECT_EQ(capture->Linear_Length(), 0);
}

TEST_F(Capture_Stores_Test, CircularStoreWrapsAround) {
    auto capture = running_capture();
    store_every_frame(*capture);
    capture->MaxFrames(3);
    deliver(5);  // pattern frames 0 to 4
    EXPECT_EQ(capture->num_Buffers_stored(), 2);
    EXPECT_TRUE(capture->Buffer_Filled());
    EXPECT_EQ(capture->Oldest_video_object(), 3);
    EXPECT_EQ(capture->Highest_Object(), 3);
    EXPECT_EQ(capture->Highest_Video_object(), 3);
    EXPECT_EQ(capture->Buff_num(), 3);
    // Numbers 1, 2, 3 are slots 3, 1, 2: the oldest frame first.
    EXPECT_EQ(numbers(*capture, {1, 2, 3}), (std::vector<int32_t>{2, 3, 4}));
    const auto block = capture->Video_Array_Adress();
    EXPECT_EQ(block.size(), 3u * 144'000 + 1);
    EXPECT_EQ(capture->Video_Array_Len(), 3 * 144'000);
    EXPECT_EQ(test_pattern_number(block.subspan(0, 144'000)), 3);

    // Before the wrap the slots are read in the order written.
    capture->MaxFrames(4);
    deliver(2);
    EXPECT_FALSE(capture->Buffer_Filled());
    EXPECT_EQ(capture->Oldest_video_object(), 1);
    EXPECT_EQ(numbers(*capture, {1, 2}), (std::vector<int32_t>{5, 6}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Capture_Stores_Test, CircularStoreCopyAndRestore) {
    auto capture = running_capture();
    store_every_frame(*capture);
    capture->MaxFrames(2);
    capture->Restore_Circular_Buffer();  // no copy yet: nothing happens
    deliver(2);
    capture->Copy_Circular_Buffer();
    const int32_t oldest = capture->Oldest_video_object();
    deliver(3);
    capture->Restore_Circular_Buffer();
    EXPECT_EQ(capture->Oldest_video_object(), oldest);
    const auto block = capture->Video_Array_Adress();
    EXPECT_EQ(test_pattern_number(block.subspan(0, 144'000)), 0);
    EXPECT_EQ(test_pattern_number(block.subspan(144'000, 144'000)), 1);
    // A copy of another size is not restored.
    capture->Copy_Circular_Buffer();
    capture->MaxFrames(1);
    deliver(1);
    capture->Restore_Circular_Buffer();
    EXPECT_EQ(test_pattern_number(capture->Video_Array_Adress().subspan(0, 144'000)), 5);
}

TEST_F(Capture_Stores_Test, StoreRefusals) {
    Module_vek_Globals::b_Compiled = true;
    auto capture = running_capture();
    store_every_frame(*capture);

    // Before any frame event nothing is stored.
    auto quiet = std::make_shared<cls_Capture>();
    quiet->MaxFrames(1);
    quiet->Store_Buffer();
    EXPECT_EQ(quiet->Buff_num(), 0);

    // MaxFrames 0: nothing stored, emergency stop.
    capture->MaxFrames(0);
    EXPECT_EQ(capture->Video_Array_Adress().size(), 1u);
    capture->Post_linear(true);
    deliver(1);
    EXPECT_EQ(capture->Buff_num(), 0);
    EXPECT_TRUE(b_Emergency_Stop);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Capture_Stores_Test, MaxFramesBeyondTheLargestStoreFails) {
    Module_vek_Globals::b_Compiled = true;
    cls_Capture capture;
    capture.MaxFrames(2);
    capture.MaxFrames(14'914);
    EXPECT_TRUE(b_Emergency_Stop);
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"maxframes of Class Module cls_Capture"});
    EXPECT_EQ(capture.Video_Array_Adress().size(), 2u * 144'000 + 1);  // the old store stays
    EXPECT_THROW(capture.Validate_Array(), platform::VbError);
}

TEST_F(Capture_Stores_Test, CircularStoreLargerThanItsBytesIsNeverWrittenBeyondThem) {
    Module_vek_Globals::b_Compiled = true;
    cls_Capture capture;
    capture.Event_Target(cls_Capture::Target_Capture_Window);
    store_every_frame(capture);
    capture.MaxFrames(1);
    capture.Validate_Array();
    ASSERT_TRUE(capture.Set_Video_Source(1, true));  // MaxFrames 250, one slot of bytes
    EXPECT_THROW(capture.Validate_Array(), platform::VbError);
    capture.Capture_Run();
    deliver(2);  // the second frame's slot lies beyond the store
    EXPECT_EQ(capture.Highest_Object(), 1);
    EXPECT_TRUE(b_Emergency_Stop);
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Store_Buffer of Class Module cls_Capture"});
    EXPECT_EQ(test_pattern_number(capture.get_Buffaddr(1)), 0);
}

TEST_F(Capture_Stores_Test, StoredFrameRecordReadsBack) {
    auto capture = running_capture();
    store_every_frame(*capture);
    capture->Post_linear(true);
    capture->Mark_Hit_Detected();
    deliver(2);
    capture->get_Buffaddr(1);
    capture->Extract_DV_extra_data();
    EXPECT_TRUE(capture->Hit_Detected());
    EXPECT_EQ(capture->Read_Record().capture_tick(), Start_Tick + 40);
    capture->get_Buffaddr(2);
    capture->Extract_DV_extra_data();
    EXPECT_FALSE(capture->Hit_Detected());
    EXPECT_EQ(capture->Weight_low(), 0);
    EXPECT_EQ(capture->Weight_Quadrant(5), 0);
}

TEST_F(Capture_Stores_Test, FieldNumbersGiveFrameAndField) {
    cls_Capture capture;
    const struct {
        int16_t field;
        int32_t frame;
        int16_t half;
    } cases[] = {{0, 0, 2}, {1, 1, 1}, {2, 1, 2}, {3, 2, 1}, {4, 2, 2}, {101, 51, 1}};
    for (const auto& c : cases) {
        capture.Calculate_field(c.field);
        EXPECT_EQ(capture.Calculated_Frame(), c.frame) << c.field;
        EXPECT_EQ(capture.Calculated_Field(), c.half) << c.field;
    }
}

TEST_F(Capture_Stores_Test, TestMembersAndTheFrameObjectArray) {
    Module_vek_Globals::b_Compiled = true;  // the test pattern is no DV frame
    cls_Capture capture;
    capture.Test_Add_buffers();
    EXPECT_EQ(capture.Buff_num(), 100);
    EXPECT_EQ(capture.get_Buffaddr(100)[0], 23);
    capture.Test_Empty_collection();
    EXPECT_EQ(capture.Buff_num(), 0);

    const Frame frame(144'000, 0);
    EXPECT_THROW(capture.Copy_Into_Buffer(0, frame), platform::VbError);  // never made
    EXPECT_FALSE(b_Emergency_Stop);
    EXPECT_THROW(capture.Copy_Into_Buffer(3, frame), platform::VbError);
    EXPECT_TRUE(b_Emergency_Stop);
}

TEST(CVideobuff_Test, KeepsAFrameWithItsValues) {
    Module_vek_Globals::Reset_Globals();
    CVideobuff kept;
    kept.FillBuffer();
    EXPECT_FALSE(kept.Buffer_valid());
    EXPECT_FALSE(Module_vek_Globals::b_Emergency_Stop);

    Frame frame(144'000);
    std::iota(frame.begin(), frame.end(), uint8_t{0x1F});
    kept.FillData(frame);
    EXPECT_TRUE(kept.Buffer_valid());
    Frame copy(144'000);
    kept.GetData(copy);
    EXPECT_EQ(copy, frame);
    kept.PutTimestamp(-5);
    kept.model_Frame(12);
    kept.ID(7);
    EXPECT_EQ(kept.Get_Timestamp(), -5);
    EXPECT_EQ(kept.Get_model_frame(), 12);
    EXPECT_EQ(kept.ID(), 7);
    EXPECT_THROW(kept.FillData(std::span<const uint8_t>(frame).first(100)), platform::VbError);

    // A frame that is no DV frame sets the emergency stop in a development run.
    frame[0] = 0;
    kept.FillData(frame);
    EXPECT_TRUE(Module_vek_Globals::b_Emergency_Stop);
    Module_vek_Globals::Reset_Globals();
}

// The multi-stream writer reads the frames of capture objects through their stores.
TEST_F(Capture_Stores_Test, MultiStreamWriterWritesTheKeptFrames) {
    auto capture = running_capture();
    store_every_frame(*capture);
    capture->Post_linear(true);
    deliver(4);
    capture->Post_linear(false);

    Cls_DVmulti_writer writer;
    const auto file = home() / "heat.dv";
    writer.fileName(file.string());
    std::vector<Capture_Frame_Source*> objects{capture.get()};
    writer.Write_DV_streams2(objects, false);
    const auto written = test_support::dv_fixtures::read_frames(file, 144'000);
    ASSERT_EQ(written.size(), 4u);
    for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(written[n - 1], bytes_of(capture->get_Buffaddr(n)));
    EXPECT_EQ(framemd5(file).size(), 4u);
    EXPECT_TRUE(reports.empty());
}

}  // namespace capture_stores_test
