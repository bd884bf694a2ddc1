// A viewer step as the timekeeper sees it, set beside FFmpeg's own decode of the same PAL
// frame to RGB24 in the same run: the viewer (as the program installs it) draws a field
// of the next frame, of a frame further on, or the second field of the frame just
// decoded, with its readouts and the overlay of goal line and lane marks, upright and
// turned, and repaints its picture box. The ratios to the decode are printed at the end.
//
// The program runs twice: offscreen, then on an X display (the one in DISPLAY, else an
// Xvfb server of its own). On the display a bare widget showing a 720 x 576 picture in
// the same rounds gives the floor: what Qt itself needs to show a new picture there.
// Setting QT_QPA_PLATFORM runs on that platform only.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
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
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Overlay.h"

extern char** environ;

namespace {

// The bench frames as a raw DV file in the temporary folder.
std::string bench_file() {
    static const std::string path = bench::bench_dv_file("kestrova_bench_viewer.dv");
    return path;
}

// Lets the window system map the window and hand over its pending events, so that
// painting reaches the display.
void settle_on_screen(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000 &&
           !(window.windowHandle() != nullptr && window.windowHandle()->isExposed())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QCoreApplication::processEvents();
}

// The viewer with the bench recording open, its overlay holding a goal line and eight
// lane marks.
Frm_kanot_2& viewer_on_bench_file(bool rotated) {
    Frm_kanot_2& form = Window_Registry::Show<Frm_kanot_2>();
    form.Handle_Open_File(bench_file());
    form.m_Rotated = rotated;
    form.Arrange_layout(rotated);
    form.move(0, 0);
    settle_on_screen(form);
    const QSize box = form.Picture_large->size();
    if (box != (rotated ? QSize(576, 720) : QSize(720, 576))) {
        std::fprintf(stderr, "bench: the picture box is %d x %d, not the picture's size\n",
                     box.width(), box.height());
    }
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

// Between two steps of a timekeeper the window's waiting events run (a key repeats at
// most some 30 times a second); what they do is not the step's.
void events_between_steps(benchmark::State& state) {
    state.PauseTiming();
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

// Field 1 of frame after frame, `frames_on` frames on at each step, the window's events
// run between the steps.
void step_frames_on(benchmark::State& state, int frames_on) {
    Frm_kanot_2& form = viewer_on_bench_file(state.range(0) != 0);
    const int fields = 2 * Module_recording::obj_AVI().num_frames();
    int field = 1;
    for (auto _ : state) {
        events_between_steps(state);
        field = field + 2 * frames_on > fields ? 1 : field + 2 * frames_on;
        form.Slider_PLAY->setValue(field);
        Viewer_Field::Slider_play_Scroll(form);
    }
}

// The next frame at every step, as stepping on through a finish: each step reads a new
// frame, decoded ahead while the viewer waited.
void BM_Viewer_step_new_frame(benchmark::State& state) {
    step_frames_on(state, 1);
}
BENCHMARK(BM_Viewer_step_new_frame)->Arg(0)->Arg(1)->Apply(timed);

// Three frames on at every step, as a jump to another frame: each step reads and decodes
// a frame nothing was decoded ahead for.
void BM_Viewer_step_jump(benchmark::State& state) {
    step_frames_on(state, 3);
}
BENCHMARK(BM_Viewer_step_jump)->Arg(0)->Arg(1)->Apply(timed);

// The second field of the frame just shown, the window's events run between the steps:
// nothing to decode.
void BM_Viewer_step_second_field(benchmark::State& state) {
    Frm_kanot_2& form = viewer_on_bench_file(state.range(0) != 0);
    int field = 1;
    for (auto _ : state) {
        state.PauseTiming();
        field = field + 2 > 2 * Module_recording::obj_AVI().num_frames() ? 1 : field + 2;
        form.Slider_PLAY->setValue(field);
        Viewer_Field::Slider_play_Scroll(form);
        form.Slider_PLAY->setValue(field + 1);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        Viewer_Field::Slider_play_Scroll(form);
    }
}
BENCHMARK(BM_Viewer_step_second_field)->Arg(0)->Arg(1)->Apply(timed);

// Back and forth between the two fields of one frame, both already decoded, with no events
// between the steps: the field's conversion or turn, overlay, readouts and repaint without
// any decoding.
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

// The floor on a display: a bare widget of its own window that shows a new 720 x 576
// (turned: 576 x 720) picture in the screen's format at every step, as plainly as Qt
// allows (opaque, one image drawn), beside the viewer's window.
class Bare_Picture : public QWidget {
  public:
    explicit Bare_Picture(bool turned) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        namespace dv = platform::dv_codec;
        const auto& input = bench::bench_frames();
        dv::DV_Decoder decoder;
        for (std::size_t i = 0; i < pictures_.size(); ++i) {
            QImage picture(720, 576, QImage::Format_RGB888);
            decoder.decode(input.frames[i % input.frames.size()], platform::picture_view(picture));
            picture = picture.convertToFormat(QImage::Format_RGB32);
            pictures_[i] = turned ? picture.transformed(QTransform().rotate(90)) : picture;
        }
        setFixedSize(pictures_[0].size());
        move(1100, 0);
    }
    void Show_Next() {
        shown_ = (shown_ + 1) % pictures_.size();
        repaint();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, pictures_[shown_]);
    }

  private:
    std::array<QImage, 2> pictures_;
    std::size_t shown_ = 0;
};

// Upright and turned, made on first use and closed before the application ends.
std::array<std::unique_ptr<Bare_Picture>, 2> bare_windows;

void BM_Bare_widget_new_picture(benchmark::State& state) {
    const bool turned = state.range(0) != 0;
    auto& window = bare_windows[turned ? 1 : 0];
    // The two stand in the same place: the other one is hidden, or the part of this one it
    // covered would cost the server nothing and the floor would come out too low.
    if (auto& other = bare_windows[turned ? 0 : 1]) other->hide();
    if (!window) window = std::make_unique<Bare_Picture>(turned);
    if (!window->isVisible()) {
        window->show();
        settle_on_screen(*window);
    }
    for (auto _ : state) {
        events_between_steps(state);
        window->Show_Next();
    }
}
BENCHMARK(BM_Bare_widget_new_picture)->Arg(0)->Arg(1)->Apply(timed);

// Keeps each benchmark's median and least time over the repetitions (or its mean when it
// ran once), then prints the ratios to the decode.
class Ratio_Reporter : public benchmark::ConsoleReporter {
  public:
    using ConsoleReporter::ConsoleReporter;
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
        // Beside the floor: a new frame to the decode plus the floor, a second field to the
        // floor, of the same orientation.
        for (const char* turned : {"0", "1"}) {
            const auto floor = times_.find(std::string("BM_Bare_widget_new_picture/") + turned);
            if (floor == times_.end() || floor->second.median <= 0) continue;
            const Times& f = floor->second;
            std::printf(
                "\nThe floor, %s (a bare widget's new picture): %.3f ms median, %.3f ms "
                "least\n",
                *turned == '1' ? "turned" : "upright", f.median, f.least);
            const auto print = [&](const char* what, const std::string& name, double median,
                                   double least) {
                const auto step = times_.find(name + "/" + turned);
                if (step == times_.end()) return;
                std::printf("  %-40s %8.2f %8.2f\n", what, step->second.median / median,
                            step->second.least / least);
            };
            print("new frame / (decode + floor)", "BM_Viewer_step_new_frame", a.median + f.median,
                  a.least + f.least);
            print("second field / floor", "BM_Viewer_step_second_field", f.median, f.least);
            print("jump to a frame / (decode + floor)", "BM_Viewer_step_jump", a.median + f.median,
                  a.least + f.least);
        }
    }

  private:
    struct Times {
        double median = 0;
        double least = 0;
    };
    std::map<std::string, Times> times_;
};

// An Xvfb server of the bench's own, for the run on a display when none is given.
class Own_X_Server {
  public:
    Own_X_Server() {
        int ready[2];
        if (pipe(ready) != 0) return;
        const std::string fd = std::to_string(ready[1]);
        const char* args[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                              "2200x1300x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        // The server's own talk (the displays it found taken) is left out.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "Xvfb", &quiet, nullptr, const_cast<char**>(args), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&quiet);
        close(ready[1]);
        std::string number;
        char c = 0;
        while (pid_ > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~Own_X_Server() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    Own_X_Server(const Own_X_Server&) = delete;
    Own_X_Server& operator=(const Own_X_Server&) = delete;
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// Runs this program again on the X display, with the same arguments.
int run_on_x_display(char** argv) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t child = -1;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0) return 1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// Runs the benchmarks on the platform named in QT_QPA_PLATFORM.
void run_benchmarks(int argc, char** argv) {
    const std::string platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("\nOn the %s platform%s%s\n", platform.c_str(),
                platform == "xcb" ? ", display " : "",
                platform == "xcb" ? std::getenv("DISPLAY") : "");
    // The settings and logs of the bench go into a home of their own for each platform
    // (the program runs once at a time in a home).
    const auto home = std::filesystem::temp_directory_path() / ("kestrova_bench_home_" + platform);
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
    Ratio_Reporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                  : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Print_Ratios();
    for (auto& window : bare_windows) window.reset();
    Window_Registry::Discard_All();
    benchmark::Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
    const bool then_on_x = std::getenv("QT_QPA_PLATFORM") == nullptr;
    if (then_on_x) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::optional<Own_X_Server> x_server;
    const char* display = std::getenv("DISPLAY");
    if (std::string_view(std::getenv("QT_QPA_PLATFORM")) == "xcb" && (!display || !*display)) {
        x_server.emplace();
        if (x_server->Display().empty()) {
            std::fprintf(stderr, "bench: no X display and no Xvfb to start\n");
            return 1;
        }
        setenv("DISPLAY", x_server->Display().c_str(), 1);
    }
    run_benchmarks(argc, argv);
    return then_on_x ? run_on_x_display(argv) : 0;
}
