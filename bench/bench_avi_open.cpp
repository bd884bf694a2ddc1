// Opening a 60-minute PAL DV AVI as ffmpeg writes it (OpenDML, 90,000 frames, 13 GB, with
// audio), by the recording object and, as the anchor, by libavformat's own open of the
// same file. The file is made once with ffmpeg (one second of test picture and tone,
// looped without re-encoding) and kept for later runs: KESTROVA_BENCH_AVI names it,
// by default "kestrova-bench-60min.avi" in the temporary folder.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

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

void Open_By_Recording_Object(benchmark::State& state) {
    Module_vek_Globals::b_Compiled = true;
    const std::string path = Long_Avi().string();
    cls_AVI_handler rec;
    for (auto _ : state) {
        if (!rec.Open_File(path)) state.SkipWithError("the recording did not open");
        benchmark::DoNotOptimize(rec.num_frames());
        rec.Close_File();
    }
    rec.Open_File(path);
    state.counters["frames"] = rec.num_frames();
}
BENCHMARK(Open_By_Recording_Object)->Unit(benchmark::kMillisecond);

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

void Open_By_Libavformat(benchmark::State& state) {
    const std::string path = Long_Avi().string();
    for (auto _ : state) {
        if (!open_by_libavformat(path, state)) break;
    }
}
BENCHMARK(Open_By_Libavformat)->Unit(benchmark::kMillisecond);

// Both opens in the same rounds, one after the other: the ratio of the recording object's
// time to libavformat's, on a machine whose load changes from round to round.
void Open_Side_By_Side(benchmark::State& state) {
    Module_vek_Globals::b_Compiled = true;
    const std::string path = Long_Avi().string();
    cls_AVI_handler rec;
    using Clock = std::chrono::steady_clock;
    Clock::duration own{};
    Clock::duration anchor{};
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!rec.Open_File(path)) state.SkipWithError("the recording did not open");
        benchmark::DoNotOptimize(rec.num_frames());
        rec.Close_File();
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
BENCHMARK(Open_Side_By_Side)->Unit(benchmark::kMillisecond);

}  // namespace
