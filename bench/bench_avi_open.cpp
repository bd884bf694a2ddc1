// Opening a 60-minute PAL DV AVI as ffmpeg writes it (OpenDML, 90,000 frames, 13 GB, with
// audio), by the recording object and, as the anchor, by libavformat's own open of the
// same file. The file is made once with ffmpeg (one second of test picture and tone,
// looped without re-encoding) and kept for later runs: KESTROVA_BENCH_AVI names it,
// by default "kestrova-bench-60min.avi" in the temporary folder.
//
// The same opens of a plain AVI (one RIFF list, no OpenDML index) whose idx1 index holds
// 90,000 frame entries: its frame chunks are small (a plain AVI stays below 4 GB), so the
// file is written here directly, in the temporary folder.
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

// A plain AVI of 90,000 frames of a 25 fps PAL DV stream, each frame chunk 16 bytes, with
// an idx1 index on the movi list's base, as a writer of plain AVI files puts it.
const fs::path& Plain_Idx1_Avi() {
    static const fs::path file = [] {
        const fs::path path = fs::temp_directory_path() / "kestrova-bench-idx1-90000.avi";
        std::string avih = Le32(40000) + Le32(0) + Le32(0) + Le32(0x10) + Le32(Frames) + Le32(0) +
                           Le32(1) + Le32(0) + Le32(720) + Le32(576);
        avih.resize(56, '\0');
        std::string strh =
            "vidsdvsd" + Le32(0) + Le32(0) + Le32(0) + Le32(1) + Le32(25) + Le32(0) + Le32(Frames);
        strh.resize(56, '\0');
        const std::string strf = Le32(40) + Le32(720) + Le32(576) + std::string("\1\0\x18\0", 4) +
                                 "dvsd" + Le32(144'000) + std::string(16, '\0');
        const std::string hdrl = List(
            "hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)));
        const std::string frame =
            Chunk("00dc", std::string("\x1f\x07\0\x3f", 4) + std::string(12, '\0'));
        std::string movi = "movi";
        std::string idx1;
        movi.reserve(4 + frame.size() * Frames);
        idx1.reserve(16 * std::size_t{Frames});
        for (int i = 0; i < Frames; ++i) {
            idx1 += "00dc" + Le32(0x10) + Le32(static_cast<uint32_t>(movi.size())) + Le32(16);
            movi += frame;
        }
        const std::string body = "AVI " + hdrl + "LIST" + Le32(static_cast<uint32_t>(movi.size())) +
                                 movi + Chunk("idx1", idx1);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "RIFF" << Le32(static_cast<uint32_t>(body.size())) << body;
        if (!out) throw std::runtime_error("could not write " + path.string());
        return path;
    }();
    return file;
}

using Bench_File = const fs::path& (*)();

void Open_By_Recording_Object(benchmark::State& state, Bench_File bench_file) {
    Module_vek_Globals::b_Compiled = true;
    const std::string path = bench_file().string();
    cls_AVI_handler rec;
    for (auto _ : state) {
        if (!rec.Open_File(path)) state.SkipWithError("the recording did not open");
        benchmark::DoNotOptimize(rec.num_frames());
        rec.Close_File();
    }
    rec.Open_File(path);
    state.counters["frames"] = rec.num_frames();
}
BENCHMARK_CAPTURE(Open_By_Recording_Object, opendml, Long_Avi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open_By_Recording_Object, plain_idx1, Plain_Idx1_Avi)
    ->Unit(benchmark::kMillisecond);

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
BENCHMARK_CAPTURE(Open_By_Libavformat, opendml, Long_Avi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open_By_Libavformat, plain_idx1, Plain_Idx1_Avi)->Unit(benchmark::kMillisecond);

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
BENCHMARK_CAPTURE(Open_Side_By_Side, opendml, Long_Avi)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Open_Side_By_Side, plain_idx1, Plain_Idx1_Avi)->Unit(benchmark::kMillisecond);

}  // namespace
