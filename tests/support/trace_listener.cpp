/*
 * Binds a Unix datagram socket at the given path and hands out one message per receive() call. A
 * file left at that path is removed first, because bind refuses an existing one.
 */
#include "support/trace_listener.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace test_support {

Trace_Listener::Trace_Listener(const std::string& socket_path) : path_(socket_path) {
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The last byte stays zero from the initialiser and ends the path.
    std::strncpy(addr.sun_path, path_.c_str(), sizeof addr.sun_path - 1);
    ::unlink(path_.c_str());
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("cannot bind trace listener at " + path_);
}

Trace_Listener::~Trace_Listener() {
    if (fd_ >= 0) ::close(fd_);
    ::unlink(path_.c_str());
}

std::optional<std::string> Trace_Listener::receive(int wait_ms) {
    pollfd p{fd_, POLLIN, 0};
    // Covers both a timeout and a failed poll.
    if (::poll(&p, 1, wait_ms) <= 0) return std::nullopt;
    char buffer[65536];
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n < 0) return std::nullopt;
    // An empty message gives an empty string, not nullopt.
    return std::string(buffer, static_cast<size_t>(n));
}

}  // namespace test_support
