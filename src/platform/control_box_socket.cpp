/*
 * Serves a line protocol on a Unix stream socket and turns each line into a call on the simulated
 * box. Socket notifiers drive it from the event loop: one on the listening socket accepts clients,
 * and one on each client reads bytes, cuts them into lines, passes each to answer and sends the
 * reply. The listening socket and the clients, keyed by descriptor, sit in one static Listener.
 * listen calls close first whenever it has to bind anew.
 */
#include "platform/control_box_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QSocketNotifier>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/control_box.h"
#include "platform/control_box_simulated.h"
#include "platform/paths.h"

namespace platform::control_box::socket {
namespace {

// Bounds the unfinished rest kept between reads, not a line that arrived with its newline: 256
// bytes without one are kept, 257 end the connection.
constexpr std::size_t Longest_Line = 256;

// pending holds the bytes received after the last newline, until the rest of their line arrives.
struct Client {
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    std::string pending;
};

// fd is -1 while not listening. at remembers the path that was bound, since path() may give
// another one by the time close removes the file.
struct Listener {
    int fd = -1;
    std::filesystem::path at;
    std::unique_ptr<QSocketNotifier> notifier;
    std::map<int, std::unique_ptr<Client>> clients;
};

Listener& listener() {
    static Listener l;
    return l;
}

// The terminating zero must fit too, hence the strict comparison: a 108-byte sun_path, as on
// Linux, takes 107 characters. When fits comes back false the address has no path and must not be
// used.
sockaddr_un address_of(const std::filesystem::path& file, bool& fits) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string text = file.string();
    fits = text.size() < sizeof(address.sun_path);
    if (fits) std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

// True when a program answers on the socket file.
bool someone_listens(const sockaddr_un& address) {
    // A socket file can outlast its program; connecting then fails, which tells a leftover file
    // from one in use.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    const bool answered =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(probe);
    return answered;
}

// The notifier is switched off before its descriptor is closed, so it does not watch a number the
// system may hand out again. An unknown fd is ignored.
void drop_client(int fd) {
    auto& clients = listener().clients;
    if (const auto it = clients.find(fd); it != clients.end()) {
        it->second->notifier->setEnabled(false);
        // Deleted once control is back in the event loop: this may run inside its signal.
        it->second->notifier.release()->deleteLater();
        ::close(fd);
        clients.erase(it);
    }
}

void send_line(int fd, const std::string& text) {
    const std::string line = text + "\n";
    std::size_t sent = 0;
    while (sent < line.size()) {
        // A send may take only part of the line, so the loop continues from there. MSG_NOSIGNAL
        // turns a closed connection into an error return; otherwise SIGPIPE would end the program.
        const ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the client went away or does not read; it is dropped on read
        sent += static_cast<std::size_t>(n);
    }
}

// Receives once per signal; bytes still waiting make the notifier fire again. If "detach\ninp"
// arrives, "detach" is answered and "inp" stays in pending.
void read_client(int fd) {
    auto& clients = listener().clients;
    const auto it = clients.find(fd);
    if (it == clients.end()) return;
    Client& client = *it->second;
    char buffer[512];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // Zero means the client closed its end. EAGAIN and EINTR only mean there is nothing to read
    // now, so the client stays.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        drop_client(fd);
        return;
    }
    if (n < 0) return;
    client.pending.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = client.pending.find('\n')) != std::string::npos;) {
        std::string line = client.pending.substr(0, end);
        client.pending.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The answer may run the program's handlers, which may drop this client.
        const std::string reply = answer(line);
        // client refers into the map entry, so once that entry is gone the loop must end without
        // touching it.
        if (!listener().clients.contains(fd)) return;
        send_line(fd, reply);
    }
    if (client.pending.size() > Longest_Line) {
        send_line(fd, "error line too long");
        drop_client(fd);
    }
}

void accept_clients() {
    Listener& l = listener();
    // One signal may stand for several waiting clients. The loop ends because the listening socket
    // is non-blocking: accept4 fails once the queue is empty.
    for (;;) {
        const int fd = ::accept4(l.fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        auto client = std::make_unique<Client>();
        client->fd = fd;
        client->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        // Captures the descriptor rather than the Client, so read_client looks it up and finds
        // nothing after a drop.
        QObject::connect(client->notifier.get(), &QSocketNotifier::activated,
                         [fd] { read_client(fd); });
        l.clients[fd] = std::move(client);
    }
}

// Splits at any white space, so repeated or leading blanks do not matter, and a blank line gives
// no words.
std::vector<std::string> words_of(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(line)};
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// The whole word must be a decimal number within 32 bits: "-1" passes here and is left to the
// caller's range check, while "2x" and "+2" give nothing.
std::optional<int32_t> number_of(const std::string& word) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

template <class Read>
std::string bits(int32_t count, Read read) {
    std::string text;
    for (int32_t i = 0; i < count; ++i) text += read(i) ? '1' : '0';
    return text;
}

}  // namespace

std::filesystem::path path() {
    return paths::runtime_folder() / "kestrova-control-box";
}

bool listen() {
    Listener& l = listener();
    const std::filesystem::path wanted = path();
    // Listens anew when the runtime folder has changed or the socket file was deleted, since
    // clients could no longer find the old socket.
    if (l.fd >= 0 && l.at == wanted && std::filesystem::exists(wanted)) return true;
    close();
    // Takes the error so that nothing is thrown; if the folder is missing, bind fails below and
    // listen returns false.
    std::error_code made;
    std::filesystem::create_directories(wanted.parent_path(), made);
    bool fits = false;
    const sockaddr_un address = address_of(wanted, fits);
    if (!fits) return false;
    if (std::filesystem::exists(wanted)) {
        if (someone_listens(address)) return false;  // another running program has it
        std::error_code ignored;
        std::filesystem::remove(wanted, ignored);
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    ::chmod(wanted.c_str(), 0600);
    // Recorded only after bind and listen succeeded, so each failure above leaves the state close
    // set: not listening.
    l.fd = fd;
    l.at = wanted;
    l.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(l.notifier.get(), &QSocketNotifier::activated, [] { accept_clients(); });
    return true;
}

void close() {
    Listener& l = listener();
    // The descriptors are copied first because drop_client erases from the map the loop would be
    // walking.
    std::vector<int> fds;
    for (const auto& [fd, client] : l.clients) fds.push_back(fd);
    for (const int fd : fds) drop_client(fd);
    l.notifier.reset();
    // The file is removed only when this listener bound it; a path held by another program stays
    // untouched.
    if (l.fd >= 0) {
        ::close(l.fd);
        std::error_code ignored;
        std::filesystem::remove(l.at, ignored);
    }
    l.fd = -1;
    l.at.clear();
}

// Each command is matched together with its word count, so "detach now" falls through to the
// unknown command answer.
std::string answer(std::string_view line) {
    const std::vector<std::string> words = words_of(line);
    if (words.empty()) return "error empty line";
    const std::string& command = words[0];
    try {
        if (command == "attach" && words.size() <= 2) {
            int32_t serial = simulated::standard_serial;
            if (words.size() == 2) {
                const auto number = number_of(words[1]);
                if (!number || *number <= 0) return "error serial must be a positive number";
                serial = *number;
            }
            // With a box already plugged in, plug_in unplugs it first: kits get a detach and then
            // an attach, and all inputs start off.
            simulated::plug_in(serial);
            return "ok";
        }
        if (command == "detach" && words.size() == 1) {
            simulated::unplug();
            return "ok";
        }
        if (command == "input" && words.size() == 3) {
            const auto index = number_of(words[1]);
            const auto state = number_of(words[2]);
            if (!index || *index < 0 || *index >= input_count)
                return "error input must be 0 to " + std::to_string(input_count - 1);
            if (!state || (*state != 0 && *state != 1)) return "error state must be 0 or 1";
            // Also works while unplugged: the state is stored without a signal, and "input 2 1"
            // followed by "attach" attaches with input 2 on.
            simulated::set_input(*index, *state == 1);
            return "ok";
        }
        if (command == "inputs" && words.size() == 1)
            return "inputs " + bits(input_count, simulated::input);
        if (command == "outputs" && words.size() == 1)
            return "outputs " + bits(output_count, simulated::output);
    } catch (const std::exception& failure) {
        return std::string("error ") + failure.what();
    }
    return "error unknown command: " + std::string(line.substr(0, 40));
}

}  // namespace platform::control_box::socket
