// Opening a 60-minute PAL DV AVI as ffmpeg writes it (OpenDML, 90,000 frames, 13 GB, with
// audio), by the recording object and, as the anchor, by libavformat's own open of the
// same file. The file is made once with ffmpeg (one second of test picture and tone,
// looped without re-encoding) and kept for later runs: KESTROVA_BENCH_AVI names it,
// by default "kestrova-bench-60min.avi" in the temporary folder.
//
// The same opens of plain AVI files (one RIFF list, no OpenDML index) whose idx1 index holds
// 90,000 frame entries (plain_avi.h): frame chunks of 16 bytes; frame chunks of 100 bytes each
// with a sound chunk behind it, whole, with one frame's entry lost, with a JUNK chunk behind
// every chunk, or with the first sound entry's size damaged; and 250 real DV frames (made with
// ffmpeg) that the index names over and over.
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
#include "plain_avi.h"
#include "recording/cls_AVI_handler.h"

namespace {

namespace fs = std::filesystem;
using namespace bench_files;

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
        {"sound_no_index", Plain_Avi<Sound_No_Index>},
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
