// The release of a capture: 250 kept frames (ten seconds) appended one by one to a heat
// recording and its header brought up to date, beside writing the same 36,000,000 bytes
// to a file with one write call (and with 250 plain writes of one frame each). The append
// should take at most 1.2 times the one write.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_frames.h"
#include "core/Module_vek_Globals.h"
#include "recording/cls_AVI_handler.h"

namespace {

constexpr int Frames = 250;
constexpr std::size_t Frame_Bytes = 144000;

std::filesystem::path bench_folder() {
    static const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/kestrova-bench-append-XXXXXX";
        return std::filesystem::path(mkdtemp(pattern));
    }();
    return folder;
}

// The 250 frames as the capture keeps them: one block of its own each.
const std::vector<std::vector<uint8_t>>& kept_frames() {
    static const std::vector<std::vector<uint8_t>> frames = [] {
        const auto& source = bench::bench_frames().frames;
        std::vector<std::vector<uint8_t>> result;
        for (int k = 0; k < Frames; ++k) {
            std::vector<uint8_t> frame = source[static_cast<std::size_t>(k) % source.size()];
            frame.resize(Frame_Bytes);
            result.push_back(std::move(frame));
        }
        return result;
    }();
    return frames;
}

// A new heat recording with its header, as New file makes it.
std::string new_recording() {
    Module_vek_Globals::g_DV_Extra_Offset = 12000;
    const std::string path = (bench_folder() / "heat.ve2").string();
    cls_AVI_handler file;
    file.File_name(path);
    file.Create_File();
    file.Initiate_file();
    file.Close_File();
    return path;
}

void BM_Release_append_250_frames(benchmark::State& state) {
    const auto& frames = kept_frames();
    const std::string path = new_recording();
    const auto header_bytes = std::filesystem::file_size(path);
    for (auto _ : state) {
        cls_AVI_handler file;
        file.File_name(path);
        for (const auto& frame : frames) file.Append_DV_frame(frame);
        file.Last_Capture_time("12:00:00");
        file.Close_File();
        state.PauseTiming();
        // Back to the empty recording for the next round (its count included).
        std::filesystem::resize_file(path, header_bytes);
        cls_AVI_handler reset;
        reset.Open_File(path);
        reset.Set_Frames_no(0);
        reset.Close_File();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * Frames * static_cast<int64_t>(Frame_Bytes));
}
BENCHMARK(BM_Release_append_250_frames)->Unit(benchmark::kMillisecond)->UseRealTime();

// The kept frames written with one write call, made durable with fsync when `durable`.
void one_write(benchmark::State& state, const char* name, bool durable) {
    std::vector<uint8_t> block;
    for (const auto& frame : kept_frames()) block.insert(block.end(), frame.begin(), frame.end());
    const std::string path = (bench_folder() / name).string();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        const ssize_t written = ::write(fd, block.data(), block.size());
        if (durable) ::fsync(fd);
        ::close(fd);
        if (written != static_cast<ssize_t>(block.size())) state.SkipWithError("short write");
        state.PauseTiming();
        std::filesystem::resize_file(path, 0);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}

void BM_One_write_of_the_same_bytes(benchmark::State& state) {
    one_write(state, "one_write.bin", false);
}
BENCHMARK(BM_One_write_of_the_same_bytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The recording layer makes the file durable (fsync) when it rewrites the header at the
// end of a release; this is the one write made durable the same way.
void BM_One_write_then_fsync(benchmark::State& state) {
    one_write(state, "one_write_fsync.bin", true);
}
BENCHMARK(BM_One_write_then_fsync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Plain_writes_of_250_frames(benchmark::State& state) {
    const auto& frames = kept_frames();
    const std::string path = (bench_folder() / "plain_writes.bin").string();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        for (const auto& frame : frames) {
            if (::write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size()))
                state.SkipWithError("short write");
        }
        ::close(fd);
        state.PauseTiming();
        std::filesystem::resize_file(path, 0);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * Frames * static_cast<int64_t>(Frame_Bytes));
}
BENCHMARK(BM_Plain_writes_of_250_frames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
