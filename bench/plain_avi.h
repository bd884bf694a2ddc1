#pragma once
// Plain AVI files (one RIFF list, no OpenDML index) whose idx1 index holds 90,000 frame
// entries, written directly in the temporary folder, for the benchmarks and soak runs that
// open them: frame chunks of a few bytes (a plain AVI stays below 4 GB) or real DV frames
// repeated, with a sound chunk behind each frame, JUNK behind every chunk, an entry lost or
// damaged, or no idx1 at all, as the shape says.
#include <cstdint>
#include <filesystem>
#include <string>

namespace bench_files {

// The frames the headers count, and the idx1 entries of the video stream.
constexpr int Frames = 90'000;

// How a plain AVI written here is laid out: its movi list holds frame chunks ("00dc"), each
// followed by a sound chunk ("01wb") where the file has a sound stream, and a JUNK chunk
// behind every chunk where it is padded; idx1 names the frame and sound chunks, entry i the
// frame chunk i % frame_chunks (a writer that repeats frames names a chunk more than once).
struct Plain_Avi_Shape {
    const char* file_name;  // in the temporary folder
    int frame_chunks;       // frame chunks the movi list holds
    int frame_bytes;        // of a frame chunk's data, a DV frame's start, when dv_frames is false
    bool dv_frames;         // real PAL DV frames made by ffmpeg, frame_chunks of them, cycled
    int sound_bytes;        // of the sound chunk behind every frame chunk; 0: no sound stream
    int junk_bytes;         // of the JUNK chunk behind every chunk; 0: none
    int lost_entry;         // the frame (from 0) whose idx1 entry is left out; -1: none
    uint32_t first_sound_entry_size;  // the size idx1 gives the first sound chunk; 0: its own
    bool without_index = false;       // no idx1: a capture that ended before writing it
};

// Writes the plain AVI of the shape: 90,000 frames of a 25 fps PAL DV stream as the headers
// count them, and a PCM sound stream of as many chunks where the shape has one.
std::filesystem::path Write_Plain_Avi(const Plain_Avi_Shape& shape);

// The plain AVI of the shape, written once a run.
template <const Plain_Avi_Shape& shape>
const std::filesystem::path& Plain_Avi() {
    static const std::filesystem::path file = Write_Plain_Avi(shape);
    return file;
}

// 16-byte frame chunks, as a writer of plain AVI files puts them, its idx1 on the movi
// list's base.
constexpr Plain_Avi_Shape Plain_Idx1{
    "kestrova-bench-idx1-90000.avi", Frames, 16, false, 0, 0, -1, 0};
// 100-byte frame chunks, each with a 52-byte sound chunk behind it, all named by idx1.
constexpr Plain_Avi_Shape Sound_Intact{
    "kestrova-bench-sound-intact.avi", Frames, 100, false, 52, 0, -1, 0};
// The same with the idx1 entry of frame 45,000 (counted from 1) left out; its chunk stays in
// the movi list and the headers still count 90,000 frames.
constexpr Plain_Avi_Shape Sound_Entry_Lost{
    "kestrova-bench-sound-entry-lost.avi", Frames, 100, false, 52, 0, 44'999, 0};
// The same as intact with a 504-byte JUNK chunk behind every chunk of the movi list.
constexpr Plain_Avi_Shape Sound_Junk{
    "kestrova-bench-sound-junk.avi", Frames, 100, false, 52, 504, -1, 0};
// The same with the idx1 entry of frame 45,000 (counted from 1) left out.
constexpr Plain_Avi_Shape Sound_Junk_Entry_Lost{
    "kestrova-bench-sound-junk-entry-lost.avi", Frames, 100, false, 52, 504, 44'999, 0};
// The same as intact with the size of the first sound entry damaged: idx1 gives 14,000,000
// bytes for the 52-byte chunk, a size that runs over most of the movi list.
constexpr Plain_Avi_Shape Sound_Size_Damaged{
    "kestrova-bench-sound-size-damaged.avi", Frames, 100, false, 52, 0, -1, 14'000'000};
// The same as intact without its idx1 index, as a capture that ended before writing it
// leaves the file: it opens by walking its movi list.
constexpr Plain_Avi_Shape Sound_No_Index{
    "kestrova-bench-sound-no-index.avi", Frames, 100, false, 52, 0, -1, 0, true};
// 250 real DV frames that idx1 names over and over, 90,000 entries, as a writer that
// repeats frames rather than writing them again puts them.
constexpr Plain_Avi_Shape Writers_Repeats{
    "kestrova-bench-writers-repeats.avi", 250, 0, true, 0, 0, -1, 0};

}  // namespace bench_files
