#pragma once
// The seed corpus of the fuzz targets: a few small files of each kind, made the way a
// timing station meets them (FFmpeg's DV and DV AVI, a heat written by this program's own
// recording writer, its header, settings, marathon and result files), so that a fuzz run
// starts from inputs that pass every reader's first checks instead of from nothing.
//
// Each file stays well under the 400,000 bytes a fuzz run takes at most ("make fuzz":
// -max_len), so no seed is cut; a DV file or heat holds one or two frames.
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz_targets {

// The FFmpeg-made files the seeds are made from.
struct Seed_Material {
    std::filesystem::path pal_dv;    // raw DV, "-target pal-dv", 2 frames or more
    std::filesystem::path ntsc_dv;   // raw DV, "-target ntsc-dv", 2 frames or more
    std::filesystem::path pal_avi;   // a DV AVI (video and PCM audio), PAL, 2 frames
    std::filesystem::path ntsc_avi;  // the same, NTSC, 1 frame
};

// The fuzz targets' names as "make fuzz" and the seed folders call them.
const std::vector<std::string>& Target_Names();

// Writes the seeds of every target into `folder`/<target name>/, replacing the folder.
// Scratch files go to `folder`/scratch, which is removed again. A step that fails throws
// (the program's run-time errors included: the caller runs with failures let through);
// a message the program shows on the way is the caller's to notice.
void Write_Seeds(const std::filesystem::path& folder, const Seed_Material& material);

}  // namespace fuzz_targets
