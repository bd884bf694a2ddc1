// Opening a 60-minute PAL DV AVI as ffmpeg writes it (OpenDML, 90,000 frames, 13 GB, with
// audio), by the recording object and, as the anchor, by libavformat's own open of the
// same file. The file is made once with ffmpeg (one second of test picture and tone,
// looped without re-encoding) and kept for later runs: KESTROVA_BENCH_AVI names it,
// by default "kestrova-bench-60min.avi" in the temporary folder.
//
// The same opens of plain AVI files (one RIFF list, no OpenDML index) whose idx1 index holds
// 90,000 frame entries, written here directly, in the temporary folder: frame chunks of 16
// bytes; frame chunks of 100 bytes each with a sound chunk behind it, whole, with one frame's
// entry lost, with a JUNK chunk behind every chunk, or with the first sound entry's size
// damaged; and 250 real DV frames (made with ffmpeg) that the index names over and over. Their
// frame chunks are small (a plain AVI stays below 4 GB) or repeated.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "recording/cls_AVI_handler.h"

namespace {

namespace fs = std::filesystem;

constexpr int Frames = 90'000;

int Run(const std::string& command) {
    return std::system(command.c_str());
}

const fs::path& Long_Avi() {
    static const fs::path file = [] {
        const char* named = std::getenv("KESTROVA_BENCH_AVI");
        const fs::path path =
            named ? fs::path(named) : fs::temp_directory_path() / "kestrova-bench-60min.avi";
        if (fs::exists(path)) return path;
        const fs::path second = fs::temp_directory_path() / "kestrova-bench-1s.avi";
        const std::string quiet = "ffmpeg -nostdin -v error -y ";
        if (Run(quiet +
                "-f lavfi -i testsrc=size=720x576:rate=25 -f lavfi -i sine=r=48000 -t 1 "
                "-target pal-dv -c:v dvvideo -c:a pcm_s16le -ac 2 -f avi '" +
                second.string() + "'") != 0 ||
            Run(quiet + "-stream_loop 3599 -i '" + second.string() + "' -c copy -frames:v " +
                std::to_string(Frames) + " -f avi '" + path.string() + "'") != 0) {
            throw std::runtime_error("ffmpeg could not make " + path.string());
        }
        fs::remove(second);
        return path;
    }();
    return file;
}

std::string Le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string Chunk(const std::string& id, const std::string& data) {
    return id + Le32(static_cast<uint32_t>(data.size())) + data + (data.size() % 2 ? "\0" : "");
}

std::string List(const std::string& type, const std::string& data) {
    return "LIST" + Le32(static_cast<uint32_t>(data.size() + 4)) + type + data;
}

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
};

// A DV frame's first bytes (its header block's id), the rest of the data zero.
std::string Dv_Frame_Start(int bytes) {
    std::string data(static_cast<std::size_t>(bytes), '\0');
    data.replace(0, 4, std::string("\x1f\x07\0\x3f", 4));
    return data;
}

// That many frames of 25 fps PAL DV test picture, made with ffmpeg, each 144,000 bytes.
std::vector<std::string> Pal_Dv_Frames(int count) {
    constexpr std::size_t Dv_Frame_Bytes = 144'000;
    const fs::path dv = fs::temp_directory_path() / "kestrova-bench-frames.dv";
    if (Run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=720x576:rate=25 -frames:v " +
            std::to_string(count) + " -target pal-dv -f dv '" + dv.string() + "'") != 0) {
        throw std::runtime_error("ffmpeg could not make " + dv.string());
    }
    std::ifstream in(dv, std::ios::binary);
    std::vector<std::string> frames(static_cast<std::size_t>(count),
                                    std::string(Dv_Frame_Bytes, '\0'));
    for (std::string& frame : frames) in.read(frame.data(), Dv_Frame_Bytes);
    if (!in) throw std::runtime_error("ffmpeg made too few frames in " + dv.string());
    fs::remove(dv);
    return frames;
}

// Writes the plain AVI of the shape: 90,000 frames of a 25 fps PAL DV stream as the headers
// count them, and a PCM sound stream of as many chunks where the shape has one.
fs::path Write_Plain_Avi(const Plain_Avi_Shape& shape) {
    const fs::path path = fs::temp_directory_path() / shape.file_name;
    const bool sound = shape.sound_bytes > 0;
    std::string avih = Le32(40000) + Le32(0) + Le32(0) + Le32(0x10) + Le32(Frames) + Le32(0) +
                       Le32(sound ? 2 : 1) + Le32(0) + Le32(720) + Le32(576);
    avih.resize(56, '\0');
    std::string strh =
        "vidsdvsd" + Le32(0) + Le32(0) + Le32(0) + Le32(1) + Le32(25) + Le32(0) + Le32(Frames);
    strh.resize(56, '\0');
    const std::string strf = Le32(40) + Le32(720) + Le32(576) + std::string("\1\0\x18\0", 4) +
                             "dvsd" + Le32(144'000) + std::string(16, '\0');
    std::string streams = List("strl", Chunk("strh", strh) + Chunk("strf", strf));
    if (sound) {
        // 16-bit mono PCM at the rate that fills one sound chunk per frame: its sample size
        // is the scale, its bytes per second the rate, its length counted in samples.
        const auto per_second = static_cast<uint32_t>(shape.sound_bytes * 25);
        std::string auds =
            "auds" + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(2) + Le32(per_second) + Le32(0) +
            Le32(static_cast<uint32_t>(Frames * (shape.sound_bytes / 2))) +
            Le32(static_cast<uint32_t>(shape.sound_bytes)) + Le32(0xFFFFFFFF) + Le32(2);
        auds.resize(56, '\0');
        const std::string wave = std::string("\1\0\1\0", 4) + Le32(per_second / 2) +
                                 Le32(per_second) + std::string("\2\0\x10\0\0\0", 6);
        streams += List("strl", Chunk("strh", auds) + Chunk("strf", wave));
    }
    const std::string hdrl = List("hdrl", Chunk("avih", avih) + streams);

    const std::vector<std::string> frames = shape.dv_frames
                                                ? Pal_Dv_Frames(shape.frame_chunks)
                                                : std::vector{Dv_Frame_Start(shape.frame_bytes)};
    const std::string sound_data(static_cast<std::size_t>(shape.sound_bytes), '\0');
    const std::string junk =
        shape.junk_bytes > 0
            ? Chunk("JUNK", std::string(static_cast<std::size_t>(shape.junk_bytes), '\0'))
            : "";
    std::string movi = "movi";
    // The idx1 entry of each frame chunk and of the sound chunk behind it.
    std::vector<std::string> frame_entries;
    std::vector<std::string> sound_entries;
    const auto put = [&](const std::string& id, const std::string& data,
                         std::vector<std::string>& entries) {
        entries.push_back(id + Le32(0x10) + Le32(static_cast<uint32_t>(movi.size())) +
                          Le32(static_cast<uint32_t>(data.size())));
        movi += Chunk(id, data);
        movi += junk;
    };
    for (int k = 0; k < shape.frame_chunks; ++k) {
        put("00dc", frames[static_cast<std::size_t>(k) % frames.size()], frame_entries);
        if (sound) put("01wb", sound_data, sound_entries);
    }
    std::string idx1;
    idx1.reserve((sound ? 32 : 16) * std::size_t{Frames});
    if (sound && shape.first_sound_entry_size > 0)
        sound_entries.front().replace(12, 4, Le32(shape.first_sound_entry_size));
    for (int i = 0; i < Frames; ++i) {
        const auto k = static_cast<std::size_t>(i % shape.frame_chunks);
        if (i != shape.lost_entry) idx1 += frame_entries[k];
        if (sound) idx1 += sound_entries[k];
    }
    const std::string tail = Chunk("idx1", idx1);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "RIFF" << Le32(static_cast<uint32_t>(4 + hdrl.size() + 8 + movi.size() + tail.size()))
        << "AVI " << hdrl << "LIST" << Le32(static_cast<uint32_t>(movi.size())) << movi << tail;
    if (!out) throw std::runtime_error("could not write " + path.string());
    return path;
}

// The plain AVI of the shape, written once a run.
template <const Plain_Avi_Shape& shape>
const fs::path& Plain_Avi() {
    static const fs::path file = Write_Plain_Avi(shape);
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
// The same as intact with the size of the first sound entry damaged: idx1 gives 14,000,000
// bytes for the 52-byte chunk, a size that runs over most of the movi list.
constexpr Plain_Avi_Shape Sound_Size_Damaged{
    "kestrova-bench-sound-size-damaged.avi", Frames, 100, false, 52, 0, -1, 14'000'000};
// 250 real DV frames that idx1 names over and over, 90,000 entries, as a writer that
// repeats frames rather than writing them again puts them.
constexpr Plain_Avi_Shape Writers_Repeats{
    "kestrova-bench-writers-repeats.avi", 250, 0, true, 0, 0, -1, 0};

using Bench_File = const fs::path& (*)();

// The recording object's open of the file; false (the run skipped) when it fails.
bool open_by_recording_object(cls_AVI_handler& rec, const std::string& path,
                              benchmark::State& state) {
    if (!rec.Open_File(path)) {
        state.SkipWithError("the recording did not open");
        return false;
    }
    benchmark::DoNotOptimize(rec.num_frames());
    rec.Close_File();
    return true;
}

void Open_By_Recording_Object(benchmark::State& state, Bench_File bench_file) {
    Module_vek_Globals::b_Compiled = true;
    const std::string path = bench_file().string();
    cls_AVI_handler rec;
    for (auto _ : state) {
        if (!open_by_recording_object(rec, path, state)) return;
    }
    rec.Open_File(path);
    state.counters["frames"] = rec.num_frames();
}

// libavformat's own open of the file, its index read; false (the run skipped) when it fails.
bool open_by_libavformat(const std::string& path, benchmark::State& state) {
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) != 0) {
        state.SkipWithError("libavformat did not open the file");
        return false;
    }
    benchmark::DoNotOptimize(avformat_index_get_entries_count(context->streams[0]));
    avformat_close_input(&context);
    return true;
}

void Open_By_Libavformat(benchmark::State& state, Bench_File bench_file) {
    const std::string path = bench_file().string();
    for (auto _ : state) {
        if (!open_by_libavformat(path, state)) break;
    }
}

// Both opens in the same rounds, one after the other: the ratio of the recording object's
// time to libavformat's, on a machine whose load changes from round to round.
void Open_Side_By_Side(benchmark::State& state, Bench_File bench_file) {
    Module_vek_Globals::b_Compiled = true;
    const std::string path = bench_file().string();
    cls_AVI_handler rec;
    using Clock = std::chrono::steady_clock;
    Clock::duration own{};
    Clock::duration anchor{};
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!open_by_recording_object(rec, path, state)) break;
        const auto middle = Clock::now();
        if (!open_by_libavformat(path, state)) break;
        own += middle - start;
        anchor += Clock::now() - middle;
    }
    const auto ms = [&](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() /
               static_cast<double>(state.iterations());
    };
    state.counters["own_ms"] = ms(own);
    state.counters["libavformat_ms"] = ms(anchor);
    state.counters["ratio"] = ms(own) / ms(anchor);
}

// Each opening on each file, as "opening/file".
const bool registered = [] {
    const std::pair<const char*, Bench_File> files[] = {
        {"opendml", Long_Avi},
        {"plain_idx1", Plain_Avi<Plain_Idx1>},
        {"sound_intact", Plain_Avi<Sound_Intact>},
        {"sound_entry_lost", Plain_Avi<Sound_Entry_Lost>},
        {"sound_junk", Plain_Avi<Sound_Junk>},
        {"sound_size_damaged", Plain_Avi<Sound_Size_Damaged>},
        {"writers_repeats", Plain_Avi<Writers_Repeats>},
    };
    const std::pair<const char*, void (*)(benchmark::State&, Bench_File)> openings[] = {
        {"Open_By_Recording_Object", Open_By_Recording_Object},
        {"Open_By_Libavformat", Open_By_Libavformat},
        {"Open_Side_By_Side", Open_Side_By_Side},
    };
    for (const auto& [opening, run] : openings) {
        for (const auto& [name, file] : files) {
            benchmark::RegisterBenchmark((std::string(opening) + "/" + name).c_str(), run, file)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace
