#pragma once
// DV material for tests: short raw DV files made with FFmpeg's own tools at test time
// (made once and kept in the build folder), the real camcorder samples, and FFmpeg's own
// decode of a file to compare with. A fixture that cannot be made throws, which fails the
// test with FFmpeg's message.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace test_support::dv_fixtures {

using Frame = std::vector<uint8_t>;

inline constexpr int Test_pattern_frames = 10;

// FFmpeg's moving test picture, Test_pattern_frames frames, "-target pal-dv":
// 720 × 576, 25 frames a second, 144,000-byte frames.
const std::filesystem::path& pal_test_pattern();
// The same moving picture with `frames` frames (made once per count).
std::filesystem::path pal_test_pattern(int frames);

// The same, "-target ntsc-dv": 720 × 480, 29.97 frames a second, 120,000-byte frames.
const std::filesystem::path& ntsc_test_pattern();

// `frames` PAL frames, each one plain colour of its own: one blue turned round the colour
// circle in equal steps, so no two frames alike and none near white or black.
std::filesystem::path pal_colour_steps(int frames);

// Two PAL frames, each interlaced from a white and a black picture 20 ms apart with the
// white one first in time: the field first in time (bottom field, rows 1, 3, 5, ...)
// is white, the other one black.
const std::filesystem::path& pal_white_first_field();

// The whole frames of a raw DV file of `frame_size`-byte frames (a last part-frame is
// left out).
std::vector<Frame> read_frames(const std::filesystem::path& file, std::size_t frame_size);

// Writes frames back to back as a raw DV file.
void write_frames(const std::filesystem::path& file, std::span<const Frame> frames);

// FFmpeg's own decode of a raw DV file: "ffmpeg -f dv -i file -pix_fmt rgb24 -f rawvideo",
// every frame's RGB bytes back to back.
std::string ffmpeg_rgb24(const std::filesystem::path& file);

// FFmpeg's framemd5 hashes of the decoded video of a raw DV stream starting `skip` bytes
// into the file, one per frame; `format` names another container.
std::vector<std::string> framemd5(const std::filesystem::path& file, int64_t skip = 0,
                                  const std::string& format = "dv");

// A sample recorded by a real camcorder (see the README beside them), or an empty path
// when the samples are not on this machine.
std::filesystem::path camera_sample(std::string_view name);

}  // namespace test_support::dv_fixtures
