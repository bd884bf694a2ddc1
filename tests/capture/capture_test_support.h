#pragma once
// Shared pieces of the capture tests: a fixture with a temporary home, the fake clock, the
// capture component in its test mode and the error reports collected, and helpers that
// make a running capture object and deliver frames to it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/cls_Capture.h"
#include "core/Error_Report_Call.h"
#include "support/capture_test_mode.h"
#include "support/dv_fixtures.h"
#include "support/temp_home.h"

namespace capture_test {

using Frame = std::vector<uint8_t>;

// The fake clock at the start of every test: tick 100,000 at 10:00:00.000 local time.
inline constexpr int32_t Start_Tick = 100'000;
inline constexpr int32_t Start_Local = 10 * 3'600'000;
inline constexpr int32_t Record_Offset = 12'000;

class Capture_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The DV-file camera replays this file from now on (objects made later see it).
    void use_dv_file_camera(const std::filesystem::path& file);
    // A capture object that runs on `source` with the event target given.
    std::shared_ptr<cls_Capture> running_capture(int16_t target = cls_Capture::Target_Nowhere,
                                                 int16_t source = 1);
    // Every running capture gets `frames` frames, the clock 40 ms later before each.
    static void deliver(int frames);
    // Has the capture window's frame handler store every frame of the object.
    static void store_every_frame(cls_Capture& capture);

    std::vector<std::string> report_locations() const;
    std::vector<Error_Report_Call> reports;

  private:
    std::optional<test_support::Capture_Test_Mode> mode_;
};

// The frame's bytes.
Frame bytes_of(std::span<const uint8_t> frame);
// The 192 bytes at the record's place in a frame.
Frame record_bytes(std::span<const uint8_t> frame);
// The frame with the record's 192 bytes put back from `original`.
Frame without_record(std::span<const uint8_t> frame, std::span<const uint8_t> original);

// FFmpeg's framemd5 hashes of a raw DV stream's pictures (tests/support).
using test_support::dv_fixtures::framemd5;

}  // namespace capture_test
