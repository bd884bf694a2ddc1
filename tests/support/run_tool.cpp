/*
 * Starts a program with its input empty and its two outputs on pipes, gathers both outputs until
 * they end, then collects the exit status. The pipes close themselves on each return path. A
 * program that cannot be started leaves the exit code at -1 and a message in err, so callers can
 * rely on ok() alone.
 */
#include "support/run_tool.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace test_support {
namespace {

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        if (pipe(fd) != 0) fd[0] = fd[1] = -1;
    }
    ~Pipe() {
        for (int f : fd)
            if (f >= 0) close(f);
    }
    void close_end(int i) {
        if (fd[i] >= 0) close(fd[i]);
        // Marked as closed, so the destructor does not close the same number again, which could by
        // then belong to another file.
        fd[i] = -1;
    }
};

}  // namespace

Tool_Result run_tool(const std::vector<std::string>& argv) {
    Tool_Result result;
    if (argv.empty()) return result;
    Pipe out, err;
    if (out.fd[0] < 0 || err.fd[0] < 0) return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A tool that reads its input sees the end at once instead of waiting on the test's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);
    posix_spawn_file_actions_addclose(&actions, out.fd[0]);
    posix_spawn_file_actions_addclose(&actions, err.fd[0]);

    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends; while it held them, the reads below would never see the
    // end of the output.
    out.close_end(1);
    err.close_end(1);
    // posix_spawnp returns the error number itself rather than setting errno.
    if (rc != 0) {
        result.err = "cannot start " + argv[0];
        return result;
    }

    // Read both outputs until they close, so that neither pipe can fill up and block.
    std::array<pollfd, 2> fds{pollfd{out.fd[0], POLLIN, 0}, pollfd{err.fd[0], POLLIN, 0}};
    std::array<std::string*, 2> into{&result.out, &result.err};
    int open_count = 2;
    std::array<char, 65536> buffer;
    while (open_count > 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // poll skips negative descriptors. Any event leads to a read, since a closed pipe may
            // report a hang-up without POLLIN.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = read(fds[i].fd, buffer.data(), buffer.size());
            if (n > 0) {
                into[i]->append(buffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // End of output or a real read error: this pipe is no longer watched, and its Pipe
                // object closes it later.
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A tool ended by a signal has no exit code and gives -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool tool_available(const std::string& name) {
    const char* path = std::getenv("PATH");
    // An unset PATH gives no folders, so the answer is false.
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto candidate = std::filesystem::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace test_support
