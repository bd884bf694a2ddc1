/*
 * Connects in the constructor, then trades one line for another in ask(), which alternates between
 * running Qt events and polling the socket. A failed connection shows only as fd_ at -1, which
 * ask() turns into a "no answer" text instead of an exception.
 */
#include "support/control_box_client.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>

#include <chrono>
#include <cstring>
#include <thread>

namespace test_support {

Control_Box_Client::Control_Box_Client(const std::filesystem::path& path) {
    sockaddr_un address{};
    const std::string text = path.string();
    // The copy below includes the closing null, so a path of exactly sizeof sun_path characters is
    // refused too.
    if (text.size() >= sizeof address.sun_path) return;
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

Control_Box_Client::~Control_Box_Client() {
    if (fd_ >= 0) ::close(fd_);
}

std::string Control_Box_Client::ask(const std::string& line) {
    if (fd_ < 0) return "no answer: not connected";
    const std::string sent = line + "\n";
    if (::send(fd_, sent.data(), sent.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(sent.size()))
        return "no answer: send failed";
    std::string reply;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents();
        char c;
        // A read that blocked here would stop the event loop that has to produce the answer.
        while (::recv(fd_, &c, 1, MSG_DONTWAIT) == 1) {
            if (c == '\n') {
                QCoreApplication::processEvents();  // the kits' signals
                return reply;
            }
            reply += c;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return "no answer: " + reply;
}

}  // namespace test_support
