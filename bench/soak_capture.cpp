// Soak run of the capture window as the program builds it: the test-pattern camera runs in
// real time on its reader thread, the capture is pressed and released in cycles, and the
// window thread is stalled for a while every second. Afterwards every heat file is read
// back: no frame may be missing between the camera and the file (the test pattern's frame
// numbers run on by one within each capture, and the camera dropped none), and every
// appended frame carries its capture record, in order, about 40 ms after the one before.
//
//   soak_capture [--minutes=10] [--cycles=40] [--hold=10] [--stall=300]
//
// A whole 10-minute heat held in one capture, whose release writes 15,000 frames while the
// camera runs on: soak_capture --minutes=10 --cycles=1 --hold=600
//
// Prints its figures and exits with 1 when a frame was lost or out of order.
#include <QApplication>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/Program_Installation.h"
#include "capture/Form_capture_multi_file.h"
#include "capture/cls_Capture.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Program_Modes.h"
#include "core/Window_Registry.h"
#include "platform/dv_codec.h"
#include "platform/prompts.h"
#include "platform/single_instance.h"
#include "recording/cls_AVI_handler.h"

namespace {

struct Options {
    double minutes = 10;
    int cycles = 40;
    int hold_s = 10;
    int stall_ms = 300;
};

Options options_of(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto value = [&](const char* name) -> const char* {
            const std::string prefix = std::string(name) + "=";
            return a.starts_with(prefix) ? a.c_str() + prefix.size() : nullptr;
        };
        if (const char* v = value("--minutes")) o.minutes = std::atof(v);
        if (const char* v = value("--cycles")) o.cycles = std::atoi(v);
        if (const char* v = value("--hold")) o.hold_s = std::atoi(v);
        if (const char* v = value("--stall")) o.stall_ms = std::atoi(v);
    }
    return o;
}

// Answers every prompt with OK and keeps its text: any prompt is a finding of the run.
class Noting_Prompts final : public platform::prompts::Backend {
  public:
    std::vector<std::string> shown;
    platform::prompts::Answer message_box(const platform::prompts::Message& m) override {
        shown.push_back(m.text);
        return platform::prompts::Answer::OK;
    }
    std::optional<std::string> input_box(const std::string& p, const std::string&,
                                         const std::string&) override {
        shown.push_back(p);
        return std::nullopt;
    }
    std::optional<std::string> open_file(const platform::prompts::File_Request&) override {
        return std::nullopt;
    }
    std::optional<std::string> save_file(const platform::prompts::File_Request&) override {
        return std::nullopt;
    }
    std::optional<std::string> choose_folder(const platform::prompts::File_Request&) override {
        return std::nullopt;
    }
};

// The frame number the test-pattern camera draws as sixteen blocks from x 40, y 480.
int32_t pattern_number(platform::dv_codec::DV_Decoder& decoder, std::span<const uint8_t> frame) {
    const QImage picture = decoder.decode(frame);
    if (picture.isNull()) return -1;
    int32_t number = 0;
    for (int bit = 0; bit < 16; ++bit)
        number = number * 2 + (qGray(picture.pixel(40 + bit * 40 + 20, 500)) > 128 ? 1 : 0);
    return number;
}

struct Figures {
    int64_t frames_appended = 0;
    int64_t frames_kept = 0;
    int64_t pieces = 0;
    int64_t number_gaps = 0;   // frames missing within a capture (test-pattern numbers)
    int64_t out_of_order = 0;  // capture records not after the one before
    int64_t missing_records = 0;
    int32_t step_min = INT32_MAX;
    int32_t step_max = 0;
    double step_sum = 0;
    int64_t steps = 0;
    std::vector<int32_t> step_list;
    int64_t stalls = 0;
    int64_t dropped = 0;
};

// Reads a heat file back: pieces are told apart by a gap of a second in the capture ticks.
void check_file(const std::string& path, Figures& f) {
    cls_AVI_handler file;
    if (!file.Open_File(path)) {
        std::cerr << "cannot open " << path << "\n";
        ++f.missing_records;
        return;
    }
    platform::dv_codec::DV_Decoder decoder;
    const int32_t frames = file.num_frames();
    f.frames_appended += frames;
    int32_t last_tick = 0;
    int32_t last_number = -1;
    for (int32_t k = 1; k <= frames; ++k) {
        file.Read_Frame(k, 1);
        if (!file.Has_Capture_Record()) {
            ++f.missing_records;
            continue;
        }
        const int32_t tick = file.Timestamp_long();
        const int32_t number = pattern_number(decoder, file.Frame_address());
        if (k > 1) {
            const int32_t step = tick - last_tick;
            if (step <= 0) ++f.out_of_order;
            if (step < 1000) {
                f.step_min = std::min(f.step_min, step);
                f.step_max = std::max(f.step_max, step);
                f.step_sum += step;
                f.step_list.push_back(step);
                ++f.steps;
                if (number != ((last_number + 1) & 0xFFFF)) ++f.number_gaps;
            } else {
                ++f.pieces;
            }
        } else {
            ++f.pieces;
        }
        last_tick = tick;
        last_number = number;
    }
    file.Close_File();
}

int32_t percentile(std::vector<int32_t> values, double part) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(part * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = options_of(argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A home of its own: settings, the capture folder and the runtime folder.
    char pattern[] = "/tmp/kestrova-soak-XXXXXX";
    const std::filesystem::path home = mkdtemp(pattern);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    unsetenv("KESTROVA_DV_FILE_CAMERA");
    std::filesystem::create_directories(home / "run");
    std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
    std::filesystem::create_directories(home / "captures");
    std::filesystem::create_directories(home / ".local/share/Kestrova");
    std::ofstream(home / ".local/share/Kestrova/Kestrova.ini")
        << "[Canoe]\nevent_name=Soak\nsave_folder1=" << (home / "captures").string() << "\n";

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Module_vek_Globals::b_Compiled = true;
    auto prompts = std::make_unique<Noting_Prompts>();
    Noting_Prompts& noted = *prompts;
    platform::prompts::set_backend(std::move(prompts));
    Program_Installation::Install();
    Program_Modes::Open(Program_Modes::Mode::Capture_Files);
    auto& window = Window_Registry::Form<Form_capture_multi_file>();

    Figures f;
    const int cycle_ms = static_cast<int>(o.minutes * 60'000 / o.cycles);
    const int cycles_per_file = 10;
    std::vector<std::string> files;
    int cycle = 0;
    using Control = Capture_Control_Hold::Control;

    QTimer stall;
    stall.setInterval(1000);
    QObject::connect(&stall, &QTimer::timeout, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(o.stall_ms));
        ++f.stalls;
    });
    stall.start();

    const auto start = std::chrono::steady_clock::now();
    std::function<void()> next_cycle = [&] {
        if (cycle == o.cycles) {
            // The releases are written on the window's writer thread: the camera's figures
            // are taken once the last one is in its file, the camera running all along.
            if (window.Heat_Files_Pending()) {
                QTimer::singleShot(100, next_cycle);
                return;
            }
            window.Clear_Heat(0);
            if (auto c = std::dynamic_pointer_cast<cls_Capture>(Module_canoe::obj_Capture))
                f.dropped = c->Frames_Dropped();
            QCoreApplication::quit();
            return;
        }
        if (cycle % cycles_per_file == 0) {
            if (cycle > 0) window.Clear_Heat(0);
            window.Text_Heat_ID[0]->setText(QString::number(cycle / cycles_per_file + 1));
            window.Command_newFile_Click(0);
            files.push_back(window.Label_filename[0]->text().toStdString());
        }
        window.Capture_Control_Down(Control::Button);
        QTimer::singleShot(o.hold_s * 1000, [&] {
            if (auto c = std::dynamic_pointer_cast<cls_Capture>(Module_canoe::obj_Capture))
                f.frames_kept += c->Buff_num();
            window.Capture_Control_Up(Control::Button);
            ++cycle;
            QTimer::singleShot(std::max(0, cycle_ms - o.hold_s * 1000), next_cycle);
        });
    };
    QTimer::singleShot(500, next_cycle);
    QApplication::exec();
    window.Wait_For_Heat_Files();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    for (const std::string& file : files) {
        check_file(file, f);
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
    std::cout << "run " << seconds << " s, " << o.cycles << " captures of " << o.hold_s
              << " s, window thread stalled " << f.stalls << " times for " << o.stall_ms << " ms\n"
              << "frames kept " << f.frames_kept << ", appended " << f.frames_appended << ", in "
              << f.pieces << " pieces\n"
              << "frames dropped by the camera " << f.dropped << ", missing within captures "
              << f.number_gaps << ", records missing " << f.missing_records << ", out of order "
              << f.out_of_order << "\n"
              << "capture tick step min " << f.step_min << " ms, max " << f.step_max << " ms, mean "
              << (f.steps ? f.step_sum / f.steps : 0) << " ms, " << percentile(f.step_list, 0.01)
              << " to " << percentile(f.step_list, 0.99) << " ms for 98% of the steps\n"
              << "prompts shown " << noted.shown.size() << "\n";
    for (const auto& text : noted.shown) std::cout << "  prompt: " << text << "\n";
    Window_Registry::Discard_All();
    Module_canoe::obj_Capture.reset();
    platform::single_instance::release();
    std::filesystem::remove_all(home);
    const bool lost = f.dropped != 0 || f.number_gaps != 0 || f.missing_records != 0 ||
                      f.out_of_order != 0 || f.frames_appended != f.frames_kept ||
                      f.pieces != o.cycles;
    return lost ? 1 : 0;
}
