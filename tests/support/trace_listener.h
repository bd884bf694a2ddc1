#pragma once
// Stands in for the external trace viewer: binds the trace socket and receives lines.
#include <optional>
#include <string>

namespace test_support {

class Trace_Listener {
  public:
    explicit Trace_Listener(const std::string& socket_path);
    ~Trace_Listener();
    Trace_Listener(const Trace_Listener&) = delete;
    Trace_Listener& operator=(const Trace_Listener&) = delete;

    // The next line received within the wait, or nothing.
    std::optional<std::string> receive(int wait_ms = 1000);

  private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace test_support
