// A viewer step as the timekeeper sees it, set beside FFmpeg's own decode of the same PAL
// frame to RGB24 in the same run: the viewer (as the program installs it, offscreen)
// draws a field of a new frame, or the second field of the frame just decoded, with its
// readouts and the overlay of goal line and lane marks, upright and turned, and repaints
// its picture box. The ratios to the decode are printed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/Program_Installation.h"
#include "bench_frames.h"
#include "core/Module_vek_Globals.h"
#include "core/Window_Registry.h"
#include "platform/dv_codec.h"
#include "platform/picture_view.h"
#include "platform/prompts.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_overlay.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Overlay.h"

namespace {

// The bench frames as a raw DV file in the temporary folder.
std::string bench_file() {
    static const std::string path = bench::bench_dv_file("kestrova_bench_viewer.dv");
    return path;
}

// The viewer with the bench recording open, its overlay holding a goal line and eight
// lane marks.
Frm_kanot_2& viewer_on_bench_file(bool rotated) {
    Frm_kanot_2& form = Window_Registry::Show<Frm_kanot_2>();
    form.Handle_Open_File(bench_file());
    form.m_Rotated = rotated;
    form.Arrange_layout(rotated);
    Module_canoe::b_Draw_Goalline = true;
    Module_canoe::b_Draw_Lanes = true;
    Module_canoe::g_View_Goal_X1 = 100;
    Module_canoe::g_View_Goal_Y1 = 300;
    Module_canoe::g_View_Goal_X2 = 500;
    Module_canoe::g_View_Goal_Y2 = 310;
    form.item_test_lane->trigger();
    return form;
}

// Milliseconds, and besides the mean and median of the repetitions their least time: the
// run least disturbed by the rest of a shared machine.
void timed(benchmark::internal::Benchmark* bench) {
    bench->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", [](const std::vector<double>& v) {
            return *std::min_element(v.begin(), v.end());
        });
}

void BM_FFmpeg_decode_to_RGB24(benchmark::State& state) {
    namespace dv = platform::dv_codec;
    const auto& input = bench::bench_frames();
    dv::DV_Decoder decoder;
    QImage picture(720, 576, QImage::Format_RGB888);
    const platform::Picture_View target = platform::picture_view(picture);
    std::size_t next = 0;
    for (auto _ : state) {
        decoder.decode(input.frames[next], target);
        next = (next + 1) % input.frames.size();
    }
}
BENCHMARK(BM_FFmpeg_decode_to_RGB24)->Apply(timed);

// Field 1 of each frame in turn: every step reads and decodes a new frame.
void BM_Viewer_step_new_frame(benchmark::State& state) {
    Frm_kanot_2& form = viewer_on_bench_file(state.range(0) != 0);
    const int fields = 2 * Module_recording::obj_AVI().num_frames();
    int field = 1;
    for (auto _ : state) {
        field = field + 2 > fields ? 1 : field + 2;
        form.Slider_PLAY->setValue(field);
        Viewer_Field::Slider_play_Scroll(form);
    }
}
BENCHMARK(BM_Viewer_step_new_frame)->Arg(0)->Arg(1)->Apply(timed);

// The second field of the frame just shown: nothing to decode.
void BM_Viewer_step_second_field(benchmark::State& state) {
    Frm_kanot_2& form = viewer_on_bench_file(state.range(0) != 0);
    int field = 1;
    for (auto _ : state) {
        state.PauseTiming();
        field = field + 2 > 2 * Module_recording::obj_AVI().num_frames() ? 1 : field + 2;
        form.Slider_PLAY->setValue(field);
        Viewer_Field::Slider_play_Scroll(form);
        form.Slider_PLAY->setValue(field + 1);
        state.ResumeTiming();
        Viewer_Field::Slider_play_Scroll(form);
    }
}
BENCHMARK(BM_Viewer_step_second_field)->Arg(0)->Arg(1)->Apply(timed);

// Back and forth between the two fields of one frame, both already converted: the field
// write, overlay, readouts and repaint without any decoding or conversion.
void BM_Viewer_field_pair(benchmark::State& state) {
    Frm_kanot_2& form = viewer_on_bench_file(state.range(0) != 0);
    int field = 1;
    for (auto _ : state) {
        field = field == 1 ? 2 : 1;
        form.Slider_PLAY->setValue(field);
        Viewer_Field::Slider_play_Scroll(form);
    }
}
BENCHMARK(BM_Viewer_field_pair)->Arg(0)->Arg(1)->Apply(timed);

// The overlay rebuilt and laid over the picture (a lane mark moved, a result attached).
void BM_Overlay_redraw(benchmark::State& state) {
    Frm_kanot_2& form = viewer_on_bench_file(false);
    for (auto _ : state) Viewer_Overlay::Draw_Graphics(form, true, false);
}
BENCHMARK(BM_Overlay_redraw)->Apply(timed);

// Keeps each benchmark's median and least time over the repetitions (or its mean when it
// ran once), then prints the ratios to the decode.
class Ratio_Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            const double time = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                times_[name] = {time, time};
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times_[name].median = time;
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
                times_[name].least = time;
            }
        }
    }
    void Print_Ratios() const {
        const auto anchor = times_.find("BM_FFmpeg_decode_to_RGB24");
        if (anchor == times_.end() || anchor->second.median <= 0) return;
        const Times& a = anchor->second;
        std::printf(
            "\nRatio to FFmpeg's dvvideo decode + RGB24 (%.3f ms a frame median, %.3f ms "
            "least):\n  %-40s %8s %8s\n",
            a.median, a.least, "", "median", "least");
        for (const auto& [name, t] : times_) {
            if (name == anchor->first) continue;
            std::printf("  %-40s %8.2f %8.2f\n", name.c_str(), t.median / a.median,
                        t.least / a.least);
        }
    }

  private:
    struct Times {
        double median = 0;
        double least = 0;
    };
    std::map<std::string, Times> times_;
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The settings and logs of the bench go into a home of their own.
    const auto home = std::filesystem::temp_directory_path() / "kestrova_bench_home";
    std::filesystem::create_directories(home / ".local/share/Kestrova");
    std::filesystem::permissions(home, std::filesystem::perms::owner_all);
    std::ofstream(home / ".local/share/Kestrova/Kestrova.ini") << "[Canoe]\n";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    QApplication app(argc, argv);
    Program_Installation::Install();
    // The bench answers every question itself, and says what it was asked.
    platform::prompts::set_backend(std::make_unique<platform::prompts::Unattended_Backend>(
        [](const platform::prompts::Message& message) {
            std::fprintf(stderr, "bench: message \"%s\"\n", message.text.c_str());
        }));
    Module_vek_Globals::b_Compiled = true;
    // Unless told otherwise: seven repetitions of every benchmark in random order, so
    // that a busy spell of the machine falls on all of them alike, and only their
    // summaries shown.
    std::vector<char*> args(argv, argv + argc);
    const bool repetitions_given = std::any_of(args.begin(), args.end(), [](const char* arg) {
        return std::string_view(arg).starts_with("--benchmark_repetitions");
    });
    static char repetitions[] = "--benchmark_repetitions=7";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char summaries[] = "--benchmark_report_aggregates_only=true";
    if (!repetitions_given) args.insert(args.begin() + 1, {repetitions, interleaving, summaries});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    Ratio_Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Print_Ratios();
    Window_Registry::Discard_All();
    benchmark::Shutdown();
    return 0;
}
