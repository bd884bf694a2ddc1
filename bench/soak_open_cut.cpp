// Openings of a recording while another process cuts it short: the 90,000-frame plain AVI
// with a JUNK chunk behind every chunk (plain_avi.h), intact and with one frame's entry lost,
// opened by the recording object as the program runs it (failures trapped and told in a
// message) in a process of its own, while a second process cuts the same file at a random
// moment of the opening: once to a random length, or 256 KB off its end every 100 µs. Each
// opening must end: with the frames it read, or refused with a message; never by a signal.
//
//   soak_open_cut [openings=1000] [seed=1]
//
// Prints each opening that ended by a signal and a summary; exits with 1 when any did.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "core/Module_vek_Globals.h"
#include "plain_avi.h"
#include "platform/prompts.h"
#include "recording/cls_AVI_handler.h"

namespace {

namespace fs = std::filesystem;

// How an opening ended, as its process's exit status tells it.
enum Outcome { Opened = 0, Refused = 3 };

// Opens the file in this process and ends it: Opened with the frames, Refused where the
// opening said no; a message told on the way is printed.
[[noreturn]] void Open_And_Exit(const std::string& file) {
    Module_vek_Globals::b_Compiled = true;
    int messages = 0;
    platform::prompts::set_backend(std::make_unique<platform::prompts::Unattended_Backend>(
        [&messages](const platform::prompts::Message&) { ++messages; }));
    cls_AVI_handler rec;
    const bool opened = rec.Open_File(file);
    std::_Exit(opened ? Opened : Refused);
}

// Cuts the file after `delay`: to `length` bytes, or (length 0) 256 KB off its end every
// 100 µs until it is empty.
[[noreturn]] void Cut_And_Exit(const std::string& file, std::chrono::microseconds delay,
                               int64_t length) {
    std::this_thread::sleep_for(delay);
    if (length > 0) {
        ::truncate(file.c_str(), length);
    } else {
        for (auto size = static_cast<int64_t>(fs::file_size(file)); size > 0;) {
            size = std::max<int64_t>(0, size - (256 << 10));
            ::truncate(file.c_str(), size);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    std::_Exit(0);
}

pid_t Fork(const std::function<void()>& child) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (pid == 0) child();
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const int openings = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    const fs::path files[] = {bench_files::Plain_Avi<bench_files::Sound_Junk>(),
                              bench_files::Plain_Avi<bench_files::Sound_Junk_Entry_Lost>()};
    const fs::path work =
        fs::temp_directory_path() / ("kestrova-open-cut-" + std::to_string(::getpid()) + ".avi");
    // How long an uncut opening takes: the cuts fall within it.
    const auto started = std::chrono::steady_clock::now();
    fs::copy_file(files[0], work, fs::copy_options::overwrite_existing);
    if (Wait(Fork([&] { Open_And_Exit(work.string()); })) != 0) {
        std::fprintf(stderr, "the uncut file did not open\n");
        return 2;
    }
    const auto open_us = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - started)
                             .count();
    std::mt19937 random(seed);
    int opened = 0, refused = 0, signalled = 0;
    for (int i = 0; i < openings; ++i) {
        const fs::path& file = files[i % 2];
        fs::copy_file(file, work, fs::copy_options::overwrite_existing);
        const auto length = static_cast<int64_t>(fs::file_size(file));
        const std::chrono::microseconds delay(
            std::uniform_int_distribution<int64_t>(0, open_us)(random));
        const int64_t cut_to =
            i % 4 < 2 ? std::uniform_int_distribution<int64_t>(1, length - 1)(random) : 0;
        const pid_t opener = Fork([&] { Open_And_Exit(work.string()); });
        const pid_t cutter = Fork([&] { Cut_And_Exit(work.string(), delay, cut_to); });
        const int status = Wait(opener);
        Wait(cutter);
        if (WIFSIGNALED(status)) {
            ++signalled;
            std::printf("opening %d (%s, cut %s after %lld us): ended by signal %d\n", i + 1,
                        file.filename().c_str(),
                        cut_to > 0 ? ("to " + std::to_string(cut_to) + " bytes").c_str()
                                   : "256 KB at a time",
                        static_cast<long long>(delay.count()), WTERMSIG(status));
        } else if (WEXITSTATUS(status) == Opened) {
            ++opened;
        } else {
            ++refused;
        }
    }
    fs::remove(work);
    std::printf("%d openings (an uncut one %lld ms): %d opened, %d refused, %d ended by a signal\n",
                openings, static_cast<long long>(open_us / 1000), opened, refused, signalled);
    return signalled == 0 ? 0 : 1;
}
