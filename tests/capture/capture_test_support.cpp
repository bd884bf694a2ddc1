/*
 * Puts each capture test into a known state, with a fake clock, a capture component in test mode
 * and error reports gathered in a list, and undoes it afterwards. A test makes a running capture
 * object, then moves time and frames on together through deliver, so nothing depends on real time.
 * The byte helpers split a frame into the 192-byte record and the rest, so that the two can be
 * checked apart.
 */
#include "capture_test_support.h"

#include <algorithm>
#include <sstream>

#include "capture/Module_capture_globals.h"
#include "core/Module_vek_Globals.h"
#include "platform/capture_device.h"
#include "platform/clock.h"
#include "support/run_tool.h"

namespace capture_test {

namespace clock = platform::clock;

void Capture_Test::SetUp() {
    Temp_Home_Test::SetUp();
    clock::use_fake(Start_Tick, clock::Date_Time{2026, 6, 1, 10, 0, 0, 0});
    mode_.emplace();
    Module_capture::Reset_Capture_Globals();
    // Puts the record at byte 12,000 of a frame, where record_bytes and without_record look for
    // it.
    Module_vek_Globals::g_DV_Extra_Offset = Record_Offset;
    Set_Error_Reporter([this](const Error_Report_Call& call) { reports.push_back(call); });
}

void Capture_Test::TearDown() {
    Module_capture::Reset_Capture_Globals();
    Module_vek_Globals::Reset_Globals();  // drops the global capture object first
    // The test mode ends only after the globals have let go of their capture object, which was
    // made under it.
    mode_.reset();
    Temp_Home_Test::TearDown();
}

void Capture_Test::use_dv_file_camera(const std::filesystem::path& file) {
    // The old mode is ended before the new one begins, so its clean-up cannot undo the new set-up.
    mode_.reset();
    mode_.emplace(file);
}

std::shared_ptr<cls_Capture> Capture_Test::running_capture(int16_t target, int16_t source) {
    auto capture = std::make_shared<cls_Capture>();
    capture->Event_Target(target);
    EXPECT_TRUE(capture->Set_Video_Source(source, false));
    capture->MaxFrames(1);
    capture->Capture_Run();
    EXPECT_TRUE(capture->Running());
    return capture;
}

void Capture_Test::deliver(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the frame comes: from tick 100,000 the first frame arrives at
        // 100,040 and the third at 100,120.
        clock::advance(40);
        platform::capture_device::test::pump(1);
    }
}

void Capture_Test::store_every_frame(cls_Capture& capture) {
    capture.Event_Target(cls_Capture::Target_Capture_Window);
    // The handler keeps a reference and no share in the object, so the capture must outlive every
    // frame delivered while this handler is set.
    Module_capture::Capture_Window_DV_event = [&capture] { capture.Store_Buffer(); };
}

std::vector<std::string> Capture_Test::report_locations() const {
    std::vector<std::string> locations;
    for (const auto& r : reports) locations.push_back(r.errproc);
    return locations;
}

Frame bytes_of(std::span<const uint8_t> frame) {
    return Frame(frame.begin(), frame.end());
}

Frame record_bytes(std::span<const uint8_t> frame) {
    // There is no length check: the frame must hold at least 12,192 bytes.
    const auto start = frame.begin() + Record_Offset;
    return Frame(start, start + 192);
}

Frame without_record(std::span<const uint8_t> frame, std::span<const uint8_t> original) {
    // Works on a copy, so the result equals the original exactly when the two frames differ
    // nowhere outside the record.
    Frame result = bytes_of(frame);
    std::copy_n(original.begin() + Record_Offset, 192, result.begin() + Record_Offset);
    return result;
}

}  // namespace capture_test
