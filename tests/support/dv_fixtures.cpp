/*
 * Produces DV files for tests by running ffmpeg, and reads, writes and decodes such files for
 * comparison. The fixture functions pass a name and a recipe to make_with_ffmpeg(), which hands
 * back the file in the fixture folder if it exists and otherwise makes it. The recipe's hash is
 * part of the file name, so files kept from earlier runs stay valid when a recipe changes.
 */
#include "support/dv_fixtures.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/run_tool.h"

namespace test_support::dv_fixtures {
namespace fs = std::filesystem;
namespace {

// A short stable name for a recipe, so that a changed recipe never reuses an old file.
std::string recipe_key(const std::vector<std::string>& args) {
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (const auto& a : args) {
        // The line end added to each argument keeps the boundaries in the hash: "ab", "c" and "a",
        // "bc" give different input.
        for (unsigned char c : a + '\n') hash = (hash ^ c) * 1099511628211ull;
    }
    // Sixteen hexadecimal digits and the closing null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

fs::path fixture_folder() {
    fs::path folder = KESTROVA_FIXTURE_DIR;
    fs::create_directories(folder);
    return folder;
}

// Makes a fixture with ffmpeg once per build folder. The file is written under a
// temporary name and renamed, so test processes running side by side never see half a
// file.
fs::path make_with_ffmpeg(const std::string& name, const std::vector<std::string>& recipe) {
    const fs::path file = fixture_folder() / (name + "-" + recipe_key(recipe) + ".dv");
    if (fs::exists(file)) return file;
    // The process id keeps parallel makers apart, and staying in the same folder lets the rename
    // replace the name in one step.
    const fs::path partial = file.string() + ".part-" + std::to_string(getpid());
    std::vector<std::string> argv{"ffmpeg", "-nostdin", "-v", "error", "-y"};
    argv.insert(argv.end(), recipe.begin(), recipe.end());
    // The format is named outright because ffmpeg cannot tell it from a name ending in ".part-"
    // and a number.
    argv.insert(argv.end(), {"-f", "dv", partial.string()});
    const Tool_Result made = run_tool(argv);
    if (!made.ok()) {
        // With an error code the removal cannot throw, so ffmpeg's own message is the one
        // reported.
        std::error_code ec;
        fs::remove(partial, ec);
        throw std::runtime_error("ffmpeg could not make the DV fixture " + name + ": " + made.err);
    }
    fs::rename(partial, file);
    return file;
}

}  // namespace

fs::path pal_test_pattern(int frames) {
    return make_with_ffmpeg("pal_test_pattern",
                            {"-f", "lavfi", "-i", "testsrc=size=720x576:rate=25", "-frames:v",
                             std::to_string(frames), "-target", "pal-dv"});
}

const fs::path& pal_test_pattern() {
    // Made on the first call in a process; if that throws, the next call tries again.
    static const fs::path file = pal_test_pattern(Test_pattern_frames);
    return file;
}

const fs::path& ntsc_test_pattern() {
    static const fs::path file =
        make_with_ffmpeg("ntsc_test_pattern",
                         {"-f", "lavfi", "-i", "testsrc=size=720x480:rate=30000/1001", "-frames:v",
                          std::to_string(Test_pattern_frames), "-target", "ntsc-dv"});
    return file;
}

fs::path pal_colour_steps(int frames) {
    // The hue turns by 360 / frames degrees a picture: with 10 frames it runs 0, 36, ... 324 and
    // stops before 360, which would repeat the first colour.
    return make_with_ffmpeg(
        "pal_colour_steps",
        {"-f", "lavfi", "-i",
         "color=c=0x3050c0:s=720x576:r=25,hue=h=360*n/" + std::to_string(frames), "-frames:v",
         std::to_string(frames), "-target", "pal-dv"});
}

// N counts the source pictures from 0: for even N mod gives 0 and the luma is 235 (white), for odd
// N it is 16 (black). Interlacing joins pictures 0 and 1 into the first frame and 2 and 3 into the
// second, which brings 50 a second down to PAL's 25. The low-pass filter is off because it would
// blend neighbouring lines and so mix white into the black field.
const fs::path& pal_white_first_field() {
    // 50 pictures a second, white and black in turn, white first; the interlace filter
    // puts the first of each pair into the odd lines (bottom field first).
    static const fs::path file = make_with_ffmpeg(
        "pal_white_first_field",
        {"-f", "lavfi", "-i",
         "color=c=black:s=720x576:r=50,format=yuv420p,"
         "geq=lum='if(mod(N\\,2)\\,16\\,235)':cb=128:cr=128,interlace=scan=bff:lowpass=off",
         "-frames:v", "2", "-target", "pal-dv", "-flags", "+ildct"});
    return file;
}

std::vector<Frame> read_frames(const fs::path& file, std::size_t frame_size) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::vector<Frame> frames;
    for (;;) {
        Frame frame(frame_size);
        in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame_size));
        // A short read means the end of the file or a part-frame, and neither is kept.
        if (static_cast<std::size_t>(in.gcount()) != frame_size) break;
        frames.push_back(std::move(frame));
    }
    return frames;
}

void write_frames(const fs::path& file, std::span<const Frame> frames) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const auto& frame : frames) {
        out.write(reinterpret_cast<const char*>(frame.data()),
                  static_cast<std::streamsize>(frame.size()));
    }
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::vector<std::string> framemd5(const fs::path& file, int64_t skip, const std::string& format) {
    // The skip and the format stand before "-i" because they are options of the input.
    const Tool_Result r =
        run_tool({"ffmpeg", "-nostdin", "-v", "error", "-skip_initial_bytes", std::to_string(skip),
                  "-f", format, "-i", file.string(), "-map", "0:v", "-f", "framemd5", "-"});
    // A failed run is recorded as a test failure but does not stop here, so the caller may get an
    // empty or short list.
    EXPECT_TRUE(r.ok()) << r.err;
    std::vector<std::string> hashes;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The hash is the last comma-separated field; the blank after that comma stays in the
        // text, which matters when comparing with a hash from elsewhere.
        hashes.push_back(line.substr(line.rfind(',') + 1));
    }
    return hashes;
}

std::string ffmpeg_rgb24(const fs::path& file) {
    const Tool_Result decoded =
        run_tool({"ffmpeg", "-nostdin", "-v", "error", "-f", "dv", "-i", file.string(), "-pix_fmt",
                  "rgb24", "-f", "rawvideo", "-"});
    if (!decoded.ok()) throw std::runtime_error("ffmpeg could not decode " + file.string());
    return decoded.out;
}

fs::path camera_sample(std::string_view name) {
    const char* folder = std::getenv("KESTROVA_DV_SAMPLES");
    // A non-empty environment variable takes precedence over the folder built in at compile time.
    const fs::path path = fs::path(folder && *folder ? folder : KESTROVA_DV_SAMPLES) / name;
    return fs::exists(path) ? path : fs::path{};
}

}  // namespace test_support::dv_fixtures
