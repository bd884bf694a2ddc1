#include "core/Class_disk_mem_perf.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include "core/Module_dependant.h"
#include "core/vb_conversions.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/vb_error.h"

namespace {

namespace fs = std::filesystem;
namespace err = platform::vb_err;

// One open test file; closed and deleted when it goes out of scope, whatever happened.
class Test_File {
  public:
    // Makes the file anew. A file of that name is deleted first; the file is made only
    // when no other appeared in between, so a link planted in a shared folder is never
    // followed.
    static std::optional<Test_File> Create(fs::path path, int& error) {
        Module_dependant::Delete_File(path.string(), true);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = errno;
            return std::nullopt;
        }
        return Test_File(std::move(path), fd);
    }

    Test_File(Test_File&& other) noexcept
        : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {}
    Test_File& operator=(Test_File&&) = delete;
    ~Test_File() {
        Close();
        if (!path_.empty()) Module_dependant::Delete_File(path_.string(), true);
    }

    // Writes the block `count` times; raises the failure of a write.
    void Write_Blocks(const std::vector<char>& block, int count) const {
        for (int i = 0; i < count; ++i) {
            std::size_t done = 0;
            while (done < block.size()) {
                const ssize_t n = ::write(fd_, block.data() + done, block.size() - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    platform::raise_error(n < 0 && errno == ENOSPC ? err::Disk_full
                                                                   : err::Path_file_access_error);
                }
                done += static_cast<std::size_t>(n);
            }
        }
    }

    // Closes the file; raises when the last data could not be written.
    void Close_Checked() {
        const int fd = std::exchange(fd_, -1);
        if (fd >= 0 && ::close(fd) != 0) {
            platform::raise_error(errno == ENOSPC ? err::Disk_full : err::Path_file_access_error);
        }
    }

  private:
    Test_File(fs::path path, int fd) : path_(std::move(path)), fd_(fd) {}
    void Close() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

    fs::path path_;
    int fd_ = -1;
};

// Writes the block `count` times into the test file and gives the rate text.
std::string measure(Test_File& file, int count) {
    const std::vector<char> block(Class_disk_mem_perf::Block_Size, 0);
    const int32_t t0 = platform::clock::pc_milliseconds();
    file.Write_Blocks(block, count);
    const int32_t t1 = platform::clock::pc_milliseconds();
    file.Close_Checked();
    const double bytes = static_cast<double>(Class_disk_mem_perf::Block_Size) * count;
    return Class_disk_mem_perf::Rate_Text(bytes, platform::clock::tick_difference(t1, t0));
}

}  // namespace

Class_disk_mem_perf::Class_disk_mem_perf() : folder_(platform::paths::temp_folder()) {}

Class_disk_mem_perf::Class_disk_mem_perf(fs::path folder) : folder_(std::move(folder)) {}

std::string Class_disk_mem_perf::DiskPerf() {
    int error = 0;
    auto file = Test_File::Create(folder_ / "perftest", error);
    if (!file) {
        platform::raise_error(error == EACCES ? err::Permission_denied
                                              : err::Path_file_access_error);
    }
    return measure(*file, 75);
}

std::string Class_disk_mem_perf::DiskPerf2() {
    int error = 0;
    auto file = Test_File::Create(folder_ / "testperf", error);
    if (!file) return {};
    return measure(*file, 10);
}

std::string Class_disk_mem_perf::Rate_Text(double bytes, int32_t elapsed_ms) {
    const double seconds = (elapsed_ms < 1 ? 1 : elapsed_ms) / 1000.0;
    const float megabytes = static_cast<float>(bytes / seconds / 1048576.0);
    const auto rounded = static_cast<float>(vb::Round_Half_Even(megabytes * 10.0) / 10.0);
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed);
    return std::string(text, result.ptr) + " MBytes/sec";
}
