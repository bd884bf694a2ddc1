// The kill test at length: kills the writer process hundreds of times at random points
// and checks every file it left, with header rewrites synced before they return and with
// their syncs left to the background (kills alternate between the two).
// Usage: recording_kill_soak <raw PAL DV file> [kills] [seed]
// Prints each failure and a summary; the exit status is 1 when any file was unsound.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "core/Module_vek_Globals.h"
#include "kill_writer/kill_run.h"
#include "platform/prompts.h"

namespace {}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <raw PAL DV file> [kills] [seed]\n", argv[0]);
        return 2;
    }
    const std::string dv = argv[1];
    const int kills = argc > 2 ? std::atoi(argv[2]) : 600;
    const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
    Module_vek_Globals::b_Compiled = false;
    // Any prompt of the opening is a fault of the file: it is printed and answered.
    platform::prompts::set_backend(std::make_unique<platform::prompts::Unattended_Backend>(
        [](const platform::prompts::Message& message) {
            std::printf("  message: %s\n", message.text.c_str());
        }));
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("kestrova-kill-soak-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay_us(0, 300'000);
    int unsound = 0, started = 0, appended = 0, rewrites = 0;
    for (int i = 0; i < kills; ++i) {
        const std::string file = (folder / "heat.ve2").string();
        const int delay = delay_us(random);
        const kill_test::Kill_Outcome outcome =
            kill_test::Kill_And_Check(KESTROVA_KILL_WRITER, file, dv, delay,
                                      i % 2 == 0 ? kill_test::Header_Sync::In_The_Rewrite
                                                 : kill_test::Header_Sync::In_The_Background);
        started += outcome.started;
        appended += outcome.appended;
        rewrites += outcome.rewrites_done;
        if (!outcome.problem.empty()) {
            ++unsound;
            std::printf("kill %d (%s) after %d us: %s\n", i + 1,
                        i % 2 == 0 ? "synced" : "background", delay, outcome.problem.c_str());
        }
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    fs::remove_all(folder);
    std::printf(
        "%d kills (%d after the file was made): %d frames and %d header rewrites had "
        "returned; %d files unsound\n",
        kills, started, appended, rewrites, unsound);
    return unsound == 0 ? 0 : 1;
}
