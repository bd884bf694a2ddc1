// Writes a heat file the way the capture window does, for the kill test: creates and
// initiates it, then appends DV frames one by one and rewrites the header (a heat ID of
// changing length) every few frames, until killed or `frames` are written. Each step is
// reported on standard output as soon as it returned:
//   "ready"           the file is created and its first header written
//   "begin <heat>"    a header rewrite with that heat ID is about to start
//   "done <heat>"     it returned
//   "appended <n>"    the n-th append returned
// With "background" the header rewrites leave their syncs to the background and the
// frames go through the gathered append, as in the capture window's release.
// Usage: recording_kill_writer <recording.ve2> <raw PAL DV file> [frames [background]]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "platform/prompts.h"
#include "recording/cls_AVI_handler.h"

namespace {

constexpr std::size_t PAL_Frame = 144'000;

void Report(const std::string& line) {
    const std::string text = line + "\n";
    // Unbuffered: what was reported was done, whenever the kill comes.
    if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) std::_Exit(3);
}

// Any prompt is a failure of the writer: it is printed and the writer ends.
struct Failing_Prompts : platform::prompts::Backend {
    platform::prompts::Answer message_box(const platform::prompts::Message& message) override {
        std::fprintf(stderr, "message: %s\n", message.text.c_str());
        std::_Exit(2);
    }
    std::optional<std::string> input_box(const std::string&, const std::string&,
                                         const std::string&) override {
        std::_Exit(2);
    }
    std::optional<std::string> open_file(const platform::prompts::File_Request&) override {
        std::_Exit(2);
    }
    std::optional<std::string> save_file(const platform::prompts::File_Request&) override {
        std::_Exit(2);
    }
    std::optional<std::string> choose_folder(const platform::prompts::File_Request&) override {
        std::_Exit(2);
    }
};

// A heat ID whose length changes from rewrite to rewrite, so that rewrites grow and
// shrink the header text.
std::string Heat_Name(int rewrite) {
    return "H" + std::to_string(rewrite) +
           std::string(static_cast<std::size_t>((rewrite * 37) % 400), 'x');
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <recording.ve2> <raw PAL DV file> [frames [background]]\n",
                     argv[0]);
        return 1;
    }
    const std::string recording = argv[1];
    const int frames_wanted = argc > 3 ? std::atoi(argv[3]) : 1'000'000;
    const bool background = argc > 4 && std::string(argv[4]) == "background";
    std::ifstream in(argv[2], std::ios::binary);
    const std::string dv{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::vector<uint8_t>> frames;
    for (std::size_t at = 0; at + PAL_Frame <= dv.size(); at += PAL_Frame)
        frames.emplace_back(dv.begin() + static_cast<std::ptrdiff_t>(at),
                            dv.begin() + static_cast<std::ptrdiff_t>(at + PAL_Frame));
    if (frames.empty()) {
        std::fprintf(stderr, "no PAL DV frames in %s\n", argv[2]);
        return 1;
    }

    // Failures are raised, not reported in windows.
    Module_vek_Globals::b_Compiled = false;
    platform::prompts::set_backend(std::make_unique<Failing_Prompts>());

    cls_AVI_handler rec;
    rec.File_name(recording);
    rec.Create_File();
    rec.Initiate_file();
    rec.Num_write_streams(1);
    rec.Write_XML_header();
    rec.Close_File();
    Report("ready");
    rec.Defer_Header_Sync(background);
    int rewrite = 0;
    for (int n = 1; n <= frames_wanted; ++n) {
        if (n % 4 == 1) {
            const std::string heat = Heat_Name(++rewrite);
            Report("begin " + heat);
            rec.Heat_ID(1, heat);
            rec.Write_XML_header();
            Report("done " + heat);
        }
        const auto frame_of = [&](int k) -> const std::vector<uint8_t>& {
            return frames[static_cast<std::size_t>(k - 1) % frames.size()];
        };
        const std::vector<uint8_t>& frame = frame_of(n);
        if (background) {
            const std::span<const uint8_t> group[] = {frame, frame_of(n + 1)};
            // Two frames in one gathered write, every other frame.
            if (n % 2 == 1 && n < frames_wanted) {
                rec.Append_DV_frames(group);
                Report("appended " + std::to_string(n));
                ++n;
            } else {
                rec.Append_DV_frames(std::span(group).first(1));
            }
        } else {
            rec.Append_DV_frame(frame);
        }
        Report("appended " + std::to_string(n));
    }
    rec.Close_File();
    return 0;
}
