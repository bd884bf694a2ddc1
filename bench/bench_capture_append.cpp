// The release of a capture: 250 kept frames (ten seconds) appended to a heat recording and
// its header brought up to date, as the capture window does it (groups of 25 frames, one
// gathered write each; the header rewrite's syncs left to the background), beside writing
// the same 36,000,000 bytes to a file with one write call. The release should take at
// most 1.2 times the one write. Like for like, the release until everything is on the
// disk is set beside the one write followed by fsync. The release as it was before (one
// write per frame, the header rewrite synced before it returns) is measured as well.
// The ratios are printed after the table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>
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

// The empty recording again for the next round (its count included), once the last
// round's background work is done.
void reset_recording(const std::string& path, std::uintmax_t header_bytes) {
    cls_AVI_handler::Make_Durable(path);
    std::filesystem::resize_file(path, header_bytes);
    cls_AVI_handler reset;
    reset.Open_File(path);
    reset.Set_Frames_no(0);
    reset.Close_File();
}

// The window's release: groups of 25 frames, each one gathered write, then the header.
void release_as_the_window_does(const std::string& path) {
    constexpr std::size_t Frames_Per_Write = 25;
    const auto& frames = kept_frames();
    cls_AVI_handler file;
    file.File_name(path);
    file.Defer_Header_Sync(true);
    std::vector<std::span<const uint8_t>> group;
    for (std::size_t first = 0; first < frames.size(); first += Frames_Per_Write) {
        group.assign(frames.begin() + static_cast<std::ptrdiff_t>(first),
                     frames.begin() + static_cast<std::ptrdiff_t>(
                                          std::min(frames.size(), first + Frames_Per_Write)));
        file.Append_DV_frames(group);
    }
    file.Last_Capture_time("12:00:00");
    file.Close_File();
}

// The release returns with frames and header in the system's cache; the syncs run on.
void BM_Release_append_250_frames(benchmark::State& state) {
    kept_frames();
    const std::string path = new_recording();
    const auto header_bytes = std::filesystem::file_size(path);
    for (auto _ : state) {
        release_as_the_window_does(path);
        state.PauseTiming();
        reset_recording(path, header_bytes);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * Frames * static_cast<int64_t>(Frame_Bytes));
}
BENCHMARK(BM_Release_append_250_frames)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same release until its frames and header are on the disk (as Finish waits for it).
void BM_Release_until_on_the_disk(benchmark::State& state) {
    kept_frames();
    const std::string path = new_recording();
    const auto header_bytes = std::filesystem::file_size(path);
    for (auto _ : state) {
        release_as_the_window_does(path);
        cls_AVI_handler::Make_Durable(path);
        state.PauseTiming();
        reset_recording(path, header_bytes);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * Frames * static_cast<int64_t>(Frame_Bytes));
}
BENCHMARK(BM_Release_until_on_the_disk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The release as it was: one write per frame, the header rewrite synced before it returns.
void BM_Release_synced_frame_by_frame(benchmark::State& state) {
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
        reset_recording(path, header_bytes);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * Frames * static_cast<int64_t>(Frame_Bytes));
}
BENCHMARK(BM_Release_synced_frame_by_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The kept frames written with one write call, made durable with fsync when `durable`.
// Only the write (and the fsync) is timed; each round starts, like the release's, with
// the disk idle (the last round's bytes synced) and an empty file open.
void one_write(benchmark::State& state, const char* name, bool durable) {
    // Made once and kept, as the kept frames are: a new block of this size costs its first
    // touches (page faults, expensive on a virtual machine) inside the write.
    static const std::vector<uint8_t> block = [] {
        std::vector<uint8_t> bytes;
        for (const auto& frame : kept_frames())
            bytes.insert(bytes.end(), frame.begin(), frame.end());
        return bytes;
    }();
    const std::string path = (bench_folder() / name).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (auto _ : state) {
        const ssize_t written = ::pwrite(fd, block.data(), block.size(), 0);
        if (durable) ::fsync(fd);
        state.PauseTiming();
        if (written != static_cast<ssize_t>(block.size())) state.SkipWithError("short write");
        ::fdatasync(fd);
        if (::ftruncate(fd, 0) != 0) state.SkipWithError("cannot empty the file");
        ::fdatasync(fd);
        state.ResumeTiming();
    }
    ::close(fd);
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
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (auto _ : state) {
        off_t at = 0;
        for (const auto& frame : frames) {
            if (::pwrite(fd, frame.data(), frame.size(), at) != static_cast<ssize_t>(frame.size()))
                state.SkipWithError("short write");
            at += static_cast<off_t>(frame.size());
        }
        state.PauseTiming();
        ::fdatasync(fd);
        if (::ftruncate(fd, 0) != 0) state.SkipWithError("cannot empty the file");
        ::fdatasync(fd);
        state.ResumeTiming();
    }
    ::close(fd);
    state.SetBytesProcessed(state.iterations() * Frames * static_cast<int64_t>(Frame_Bytes));
}
BENCHMARK(BM_Plain_writes_of_250_frames)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's real time, then prints the release's ratios.
class Release_Ratio_Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions their median counts (a shared machine has rare rounds many times
        // as long, which a mean follows), else the one run.
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times_[name] = run.GetAdjustedRealTime();
                from_median_[name] = true;
            } else if (run.run_type == Run::RT_Iteration && run.iterations > 0 &&
                       !from_median_[name]) {
                times_[name] = run.GetAdjustedRealTime();
            }
        }
    }
    void Print_Ratios() const {
        std::printf("\nRatios of the real times (medians of the repetitions):\n");
        Print("release / one write", "BM_Release_append_250_frames",
              "BM_One_write_of_the_same_bytes");
        Print("release until on the disk / one write then fsync", "BM_Release_until_on_the_disk",
              "BM_One_write_then_fsync");
        Print("release as it was / one write", "BM_Release_synced_frame_by_frame",
              "BM_One_write_of_the_same_bytes");
        Print("release as it was / one write then fsync", "BM_Release_synced_frame_by_frame",
              "BM_One_write_then_fsync");
    }

  private:
    void Print(const char* what, const std::string& measured, const std::string& against) const {
        const auto m = times_.find(measured);
        const auto a = times_.find(against);
        if (m == times_.end() || a == times_.end() || a->second <= 0) return;
        std::printf("  %-50s %.2f  (%.1f ms / %.1f ms)\n", what, m->second / a->second, m->second,
                    a->second);
    }

    std::map<std::string, double> times_;
    std::map<std::string, bool> from_median_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Release_Ratio_Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Print_Ratios();
    benchmark::Shutdown();
    return 0;
}
