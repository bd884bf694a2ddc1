#pragma once
// The capture component in its deterministic test mode, and the reading of the frame
// number that the test-pattern camera draws into its pictures.
#include <cstdint>
#include <filesystem>
#include <span>

namespace test_support {

// While it lives: frames come only from platform::capture_device::test::pump(), no
// device is looked for, and the DV-file camera is the given file (none when empty). The
// test-pattern camera is listed. Everything goes back to the start when it ends.
class Capture_Test_Mode {
  public:
    explicit Capture_Test_Mode(const std::filesystem::path& dv_file_camera = {});
    ~Capture_Test_Mode();
    Capture_Test_Mode(const Capture_Test_Mode&) = delete;
    Capture_Test_Mode& operator=(const Capture_Test_Mode&) = delete;
};

// The frame number the test-pattern camera drew into a PAL DV frame (its sixteen blocks,
// read from the decoded picture); -1 when the frame cannot be decoded.
int32_t test_pattern_number(std::span<const uint8_t> dv_frame);

}  // namespace test_support
