// The capture record in every kept frame: its bytes, its clock fields from the frame
// event, the marks that reach one frame only, and its reading back by the recording
// object from a heat recording made of captured frames, whose pictures stay unchanged.
#include <gtest/gtest.h>

#include "capture/cls_Capture.h"
#include "capture_test_support.h"
#include "core/Module_vek_Globals.h"
#include "platform/clock.h"
#include "platform/trace_channel.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "support/dv_fixtures.h"
#include "support/trace_listener.h"

namespace capture_record_test {

using namespace capture_test;
namespace clock = platform::clock;
namespace dv = test_support::dv_fixtures;
using Record = DV_Extra_Data_Composite;

class Capture_Record_Test : public Capture_Test {
  protected:
    // A capture on the DV-file camera that keeps every frame in its linear store.
    std::shared_ptr<cls_Capture> keeping_capture() {
        use_dv_file_camera(dv::pal_test_pattern());
        auto capture = running_capture();
        store_every_frame(*capture);
        capture->Post_linear(true);
        return capture;
    }
    static const std::vector<Frame>& file_frames() {
        static const auto frames = dv::read_frames(dv::pal_test_pattern(), 144'000);
        return frames;
    }
};

TEST_F(Capture_Record_Test, NewObjectHoldsTheTagsTheLengthAndTheEndMarker) {
    cls_Capture capture;
    const auto& bytes = capture.Write_Record().bytes;
    Frame expected(192, 0);
    const auto put = [&](std::size_t at, std::string_view text) {
        std::copy(text.begin(), text.end(), expected.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(0, "ZKCD");
    put(8, "CD01");
    put(74, "ZKFC");
    put(186, "ZKEM");
    expected[4] = 0xC0;  // the length, 192, little-endian
    EXPECT_EQ(Frame(bytes.begin(), bytes.end()), expected);
}

TEST_F(Capture_Record_Test, StoredFramesCarryTheClockValuesOfTheirOwnEvent) {
    auto capture = keeping_capture();
    capture->Heat_Start_Milltime(99'000);
    capture->Goal_offset(120);
    capture->Split_offset(-7);
    deliver(3);
    ASSERT_EQ(capture->Buff_num(), 3);
    for (int32_t n = 1; n <= 3; ++n) {
        const auto frame = capture->get_Buffaddr(n);
        const auto record = Record::From_Frame(frame, Record_Offset);
        ASSERT_TRUE(record && record->Has_Tag());
        EXPECT_EQ(record->capture_tick(), Start_Tick + 40 * n);
        EXPECT_EQ(record->frame_tick(), Start_Tick + 40 * n);
        EXPECT_EQ(record->local_time(), Start_Local + 40 * n);
        EXPECT_EQ(record->heat_start_tick(), 99'000);
        EXPECT_EQ(record->goal_offset(), 120);
        EXPECT_EQ(record->int16_at(Record::Split_Offset), -7);
        EXPECT_TRUE(record->linear());
        EXPECT_EQ(record->int16_at(Record::First_Boat), 0);
        EXPECT_EQ(record->int16_at(Record::Hit), 0);
        // Everything outside the record is the camera's frame, byte for byte.
        EXPECT_EQ(without_record(frame, file_frames()[n - 1]), file_frames()[n - 1]);
    }
    // The last stored frame's record is the object's write copy.
    const auto& copy = capture->Write_Record().bytes;
    EXPECT_EQ(record_bytes(capture->get_Buffaddr(3)), Frame(copy.begin(), copy.end()));
}

TEST_F(Capture_Record_Test, FieldsAreLittleEndian) {
    auto capture = keeping_capture();
    clock::use_fake(1'000'000 - 40, clock::Date_Time{2026, 6, 1, 10, 0, 0, 0});
    deliver(1);
    const Frame record = record_bytes(capture->get_Buffaddr(1));
    EXPECT_EQ(Frame(record.begin() + 4, record.begin() + 8), (Frame{0xC0, 0, 0, 0}));
    EXPECT_EQ(Frame(record.begin() + 12, record.begin() + 16), (Frame{0x40, 0x42, 0x0F, 0x00}));
}

TEST_F(Capture_Record_Test, MarksReachOneStoredFrameOnly) {
    auto capture = keeping_capture();
    capture->Mark_Hit_Detected();
    capture->model_Frame(5);
    deliver(2);
    capture->model_Frame(0);  // a later 0 leaves the last number
    capture->Is_Firstboat();
    capture->Event_Target(cls_Capture::Target_Nowhere);
    deliver(1);  // takes the first-boat mark, but is not stored
    store_every_frame(*capture);
    deliver(1);
    capture->Is_Firstboat();
    deliver(1);
    ASSERT_EQ(capture->Buff_num(), 4);
    const auto field = [&](int32_t n, std::size_t offset) {
        return Record::From_Frame(capture->get_Buffaddr(n), Record_Offset)->int16_at(offset);
    };
    EXPECT_EQ(field(1, Record::Hit), 1);
    EXPECT_EQ(field(2, Record::Hit), 0);
    for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(field(n, Record::Model_Frame), 5) << n;
    EXPECT_EQ(field(3, Record::First_Boat), 0);  // the mark went with the frame not kept
    EXPECT_EQ(field(4, Record::First_Boat), -1);
}

TEST_F(Capture_Record_Test, FirstBoatIsTraced) {
    auto capture = keeping_capture();
    // The viewer is looked for again at the next trace: only the frame's lines reach it.
    platform::trace_channel::reset();
    test_support::Trace_Listener viewer(platform::trace_channel::socket_path());
    capture->Is_Firstboat();
    deliver(1);
    std::vector<std::string> lines;
    while (auto line = viewer.receive(100)) {
        if (line->find("First_Boat") != std::string::npos ||
            line->find("Firstboat") != std::string::npos ||
            line->find("*Timestamp") != std::string::npos ||
            line->find("*frametime") != std::string::npos) {
            lines.push_back(line->substr(line->find('*')));
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "*m_Is_Firstboat true ++++++++++++++++++++++\t",
                         "*read_DV_extra.First_Boat = True +++++++++++++++++++++++++++++++++++\t",
                         "*Timestamp = \t" + std::to_string(Start_Tick + 40) + "\t",
                         "*frametime = \t" + std::to_string(Start_Local + 40) + "\t"}));
}

TEST_F(Capture_Record_Test, ModelFrameBeyondSixteenBitsFailsTheStore) {
    Module_vek_Globals::b_Compiled = true;
    auto capture = keeping_capture();
    capture->model_Frame(40'000);
    deliver(1);
    EXPECT_EQ(capture->Buff_num(), 0);
    EXPECT_TRUE(Module_vek_Globals::b_Emergency_Stop);
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Store_Buffer of Class Module cls_Capture"});
}

TEST_F(Capture_Record_Test, RecordNeedsRoomInTheFrame) {
    Module_vek_Globals::b_Compiled = true;
    auto capture = keeping_capture();
    Module_vek_Globals::g_DV_Extra_Offset = 144'000 - 191;
    deliver(1);
    EXPECT_EQ(capture->Buff_num(), 0);
    EXPECT_EQ(report_locations(),
              std::vector<std::string>{"Store_Buffer of Class Module cls_Capture"});
    Module_vek_Globals::g_DV_Extra_Offset = 144'000 - 192;  // the last place that fits
    reports.clear();
    Module_vek_Globals::b_Emergency_Stop = false;  // the failure stopped the capture
    capture->Capture_Run();
    deliver(1);
    EXPECT_EQ(capture->Buff_num(), 1);
    EXPECT_TRUE(reports.empty());
}

// Captured frames appended to a heat recording: the recording object finds every frame's
// record and its times, and FFmpeg decodes the same pictures as from the camera's file.
TEST_F(Capture_Record_Test, RecordingOfCapturedFramesReadsBackWithTheirTimes) {
    auto capture = keeping_capture();
    deliver(6);
    capture->Post_linear(false);
    const std::string file = (home() / "heat.ve2").string();
    {
        cls_AVI_handler heat;
        heat.File_name(file);
        heat.Create_File();
        heat.Initiate_file();
        heat.Close_File();
        heat.File_name(file);
        for (int32_t n = 1; n <= capture->Buff_num(); ++n)
            heat.Append_DV_frame(capture->get_Buffaddr(n));
        heat.Close_File();
    }
    cls_AVI_handler heat;
    ASSERT_TRUE(heat.Open_File(file));
    ASSERT_EQ(heat.num_frames(), 6);
    for (int32_t n : {4, 1, 6, 2}) {
        heat.Read_Frame(n, 1);
        ASSERT_TRUE(heat.Has_Capture_Record()) << n;
        EXPECT_EQ(heat.Extra_Offset(), Record_Offset);
        EXPECT_EQ(heat.Capture_mill_time(), Start_Tick + 40 * n);
        EXPECT_EQ(heat.Frame_time(), Start_Local + 40 * n);
        EXPECT_TRUE(heat.Linear_buffer());
    }
    heat.Close_File();

    const std::vector<std::string> camera = framemd5(dv::pal_test_pattern());
    EXPECT_EQ(framemd5(file, 100'005),
              std::vector<std::string>(camera.begin(), camera.begin() + 6));
    EXPECT_TRUE(reports.empty());
}

}  // namespace capture_record_test
