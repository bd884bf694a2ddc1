/*
 * Runs a writer program in a child process, kills it at a chosen moment and checks that the
 * recording left behind still holds what the writer had reported. Start_Writer puts a pipe on its
 * standard output, Run_Until_Killed collects its lines and sends SIGKILL, and Kill_And_Check turns
 * "ready", "appended N", "begin X" and "done X" into what the file must offer. The child is reaped
 * before the recording is opened, so the writer is gone by then.
 */
#include "kill_writer/kill_run.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

#include "header/Cls_XML_header.h"
#include "recording/cls_AVI_handler.h"

namespace kill_test {
namespace {

// The bytes of one frame, by which both the source file and the frames read back are measured.
constexpr std::size_t PAL_Frame = 144'000;

// Starts the writer with its standard output into a pipe; the child's id.
pid_t Start_Writer(const std::string& writer, const std::string& recording, const std::string& dv,
                   Header_Sync sync, int& read_end) {
    const char* mode = sync == Header_Sync::In_The_Background ? "background" : "synced";
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execl(writer.c_str(), writer.c_str(), recording.c_str(), dv.c_str(), "1000000", mode,
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent has closed its own write end by now; while that was open, read would never report
    // the end of the output.
    read_end = fds[0];
    return child;
}

// Reads what the writer reports; `delay` after it reported "ready" (the file is made:
// from there on every kill point is one of the capture's own), kills it and reads the
// rest. A writer that never gets ready is killed after a while all the same.
std::string Run_Until_Killed(pid_t child, int read_end, std::chrono::microseconds delay) {
    using clock = std::chrono::steady_clock;
    std::string output;
    char buffer[4096];
    bool killed = false;
    // The limit for getting ready; once "ready" is seen it is replaced by the moment of the kill.
    clock::time_point until = clock::now() + std::chrono::seconds(20);
    bool ready = false;
    for (;;) {
        const auto now = clock::now();
        if (!killed && now >= until) {
            ::kill(child, SIGKILL);
            killed = true;
        }
        // The cast cuts to whole milliseconds, so one is added: with 400 µs left, poll waits 1 ms
        // instead of spinning on 0. The kill can thus come slightly late, but not early.
        const int wait_ms =
            killed
                ? 1000
                : static_cast<int>(
                      std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count()) +
                      1;
        pollfd pfd{read_end, POLLIN, 0};
        const int got = ::poll(&pfd, 1, wait_ms);
        if (got > 0) {
            const ssize_t n = ::read(read_end, buffer, sizeof buffer);
            if (n <= 0) break;  // the writer is gone and everything it wrote is read
            output.append(buffer, static_cast<std::size_t>(n));
            // The whole output is searched, as one read may end in the middle of the word.
            if (!ready && output.find("ready\n") != std::string::npos) {
                ready = true;
                until = clock::now() + delay;
            }
        } else if (killed && got == 0) {
            // A silent second after the kill ends the reading even if something still holds the
            // pipe open.
            break;
        }
    }
    ::close(read_end);
    int status = 0;
    ::waitpid(child, &status, 0);
    return output;
}

}  // namespace

Kill_Outcome Kill_And_Check(const std::string& writer, const std::string& recording,
                            const std::string& dv, int delay_us, Header_Sync sync) {
    Kill_Outcome outcome;
    int read_end = -1;
    const pid_t child = Start_Writer(writer, recording, dv, sync, read_end);
    if (child < 0) {
        outcome.problem = "the writer could not be started";
        return outcome;
    }
    const std::string output =
        Run_Until_Killed(child, read_end, std::chrono::microseconds(delay_us));

    // What had returned when the kill came.
    std::set<std::string> headers_allowed;
    {
        Cls_XML_header fresh;
        fresh.Create_Header();
        // Until a rewrite returns, the heat of a newly built header is a valid result too.
        headers_allowed.insert(fresh.Heat_ID(1));  // before the first rewrite
    }
    std::string last_done;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line == "ready") outcome.started = true;
        if (line.starts_with("appended ")) outcome.appended = std::stoi(line.substr(9));
        // A begun rewrite may or may not have landed. After "done A" and "begin B" the set is A
        // and B, and either passes.
        if (line.starts_with("begin ")) headers_allowed.insert(line.substr(6));
        if (line.starts_with("done ")) {
            ++outcome.rewrites_done;
            // Once a rewrite returned, only it and the ones after it may stand.
            headers_allowed = {line.substr(5)};
        }
    }
    // A writer that never got ready is no failure of the file: problem stays empty and the caller
    // has to look at started.
    if (!outcome.started) return outcome;

    std::ifstream in(dv, std::ios::binary);
    const std::string frames{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t frame_count = frames.size() / PAL_Frame;

    cls_AVI_handler rec;
    if (!rec.Open_File(recording)) {
        outcome.problem = "the file does not open";
        return outcome;
    }
    // More frames than reported are accepted, since an append can finish just before the kill
    // keeps it from being reported.
    if (rec.num_frames() < outcome.appended) {
        outcome.problem = "the file offers " + std::to_string(rec.num_frames()) + " frames, " +
                          std::to_string(outcome.appended) + " appends had returned";
        return outcome;
    }
    const std::string heat = rec.Heat_ID(1);
    if (!headers_allowed.contains(heat)) {
        outcome.problem = "the header names the heat \"" + heat.substr(0, 12) +
                          "...\", neither the last written nor the one being written";
        return outcome;
    }
    for (int frame = 1; frame <= outcome.appended; ++frame) {
        rec.Read_Frame(frame, 1);
        const auto data = rec.Frame_address();
        // The source frames repeat in a cycle: with 10 of them, frame 23 is compared with index 22
        // % 10 = 2, the third.
        const std::size_t source = static_cast<std::size_t>(frame - 1) % frame_count;
        if (data.size() != PAL_Frame ||
            std::string_view(reinterpret_cast<const char*>(data.data()), data.size()) !=
                std::string_view(frames).substr(source * PAL_Frame, PAL_Frame)) {
            outcome.problem = "frame " + std::to_string(frame) + " is not the frame appended";
            return outcome;
        }
    }
    return outcome;
}

}  // namespace kill_test
