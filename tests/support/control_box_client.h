#pragma once
// A client of the control box's local socket, as an outside contact adapter or a script
// speaks to it: one line sent, one line answered. The socket is served on the program's
// GUI thread, so the client lets the program's events run while it waits.
#include <filesystem>
#include <string>

namespace test_support {

class Control_Box_Client {
  public:
    // Connects to the socket at `path`; connected() says whether that worked.
    explicit Control_Box_Client(const std::filesystem::path& path);
    ~Control_Box_Client();
    Control_Box_Client(const Control_Box_Client&) = delete;
    Control_Box_Client& operator=(const Control_Box_Client&) = delete;

    bool connected() const { return fd_ >= 0; }

    // Sends the line and waits (at most five seconds) for its answer line, then lets the
    // events that the line caused run; "no answer: ..." when none came.
    std::string ask(const std::string& line);

  private:
    int fd_ = -1;
};

}  // namespace test_support
