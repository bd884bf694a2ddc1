/*
 * Looks for a trace viewer's socket and passes it datagrams. viewer_found() stores the path in a
 * shared state under a mutex, and send() only reads that state, so bytes go nowhere until
 * viewer_found() has run and succeeded.
 */
#include "platform/trace_channel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "platform/paths.h"

namespace platform::trace_channel {
namespace {

struct State {
    bool searched = false;
    std::string viewer;  // socket path of the viewer found, empty when none
};
State state;
// Traces come from the window thread and from the capture window's writer thread.
std::mutex state_mutex;

}  // namespace

std::string socket_path() {
    return (paths::runtime_folder() / "kestrova-trace").string();
}

bool viewer_found() {
    const std::lock_guard lock(state_mutex);
    if (!state.searched) {
        // Set before the lookup, so a failed or throwing search counts as done too.
        state.searched = true;
        try {
            const std::string path = socket_path();
            struct stat st {};
            if (::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) state.viewer = path;
        } catch (...) {
            state.viewer.clear();
        }
    }
    return !state.viewer.empty();
}

void send(std::span<const char> bytes) {
    std::string viewer;
    {
        const std::lock_guard lock(state_mutex);
        // The path is copied so that the lock is not held during a send that may block for
        // seconds.
        viewer = state.viewer;
    }
    if (viewer.empty()) return;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Strictly less, because the copy takes the terminating zero along; with a longer path nothing
    // is sent.
    if (viewer.size() < sizeof addr.sun_path) {
        std::memcpy(addr.sun_path, viewer.c_str(), viewer.size() + 1);
        ::sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    }
    ::close(fd);
}

void reset() {
    const std::lock_guard lock(state_mutex);
    state = State{};
}

}  // namespace platform::trace_channel
