/*
 * Renames and copies files, asking the operator before an existing target is replaced. Both
 * operations look at the target first and then take one of two paths: a rename that refuses to
 * overwrite when the target was absent, or an overwriting rename once the operator has agreed. A
 * copy is written in full under a temporary name, flushed and closed before that last rename.
 * System failures leave as raised errors, while a refusal by the operator is an ordinary result.
 */
#include "viewer/Viewer_File_Service.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/file_rename.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"

namespace Viewer_File_Service {
namespace {

namespace fs = std::filesystem;
namespace prompts = platform::prompts;

// Turns an errno value into the matching error number and adds the system's text. Codes without a
// case of their own, such as EXDEV from a rename across file systems, become
// Path_file_access_error. Callers must hand over errno before another call can change it.
[[noreturn]] void raise_system(const std::string& what, int error) {
    const int32_t number = error == ENOENT   ? platform::vb_err::File_not_found
                           : error == ENOSPC ? platform::vb_err::Disk_full
                           : error == EACCES ? platform::vb_err::Permission_denied
                                             : platform::vb_err::Path_file_access_error;
    platform::raise_error(number, what + ": " + std::strerror(error));
}

// Looks at the name itself without following a symbolic link, so a dangling link counts as
// existing. A path that cannot be examined counts as absent.
bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// A descriptor closed when the object ends.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; the close's failure number, 0 when it succeeded.
    int close() {
        // The member becomes -1 before the close, so the destructor does not close the same number
        // again, which by then could belong to another file.
        const int result = ::close(std::exchange(fd_, -1));
        return result == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

// A write may take fewer bytes than asked, so pointer and size move on by what was accepted: if
// 400 of 1000 bytes go out, the next round offers the remaining 600. An interrupted call is simply
// repeated.
void write_all(int fd, const uint8_t* data, std::size_t size, const std::string& path) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            raise_system("Writing " + path, errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// Copies every byte of `from` into the new file `work`.
void copy_bytes(const std::string& from, const std::string& work,
                const std::function<void(int64_t, int64_t)>& progress) {
    Descriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (source.get() < 0) raise_system("Opening " + from, errno);
    const int64_t total = static_cast<int64_t>(fs::file_size(from));
    // O_EXCL makes this fail if the name is already there, which is why Copy removes a leftover
    // temporary file first.
    Descriptor target(::open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (target.get() < 0) raise_system("Creating " + work, errno);
    std::vector<uint8_t> block(1 << 20);
    int64_t copied = 0;
    for (;;) {
        const ssize_t got = ::read(source.get(), block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            raise_system("Reading " + from, errno);
        }
        if (got == 0) break;
        write_all(target.get(), block.data(), static_cast<std::size_t>(got), work);
        copied += got;
        if (progress) progress(total, copied);
    }
    // The data must reach the disk before the rename gives it the target's name. The close is
    // checked as well, because some file systems report a failed write only then.
    if (::fsync(target.get()) != 0) raise_system("Writing " + work, errno);
    if (const int error = target.close()) raise_system("Writing " + work, error);
}

// Stays in the target's own folder so that the final rename does not cross file systems:
// "/a/b.avi" gives "/a/.b.avi.copying".
std::string work_path(const std::string& to) {
    const fs::path target(to);
    return (target.parent_path() / ("." + target.filename().string() + ".copying")).string();
}

}  // namespace

bool Agree_To_Replace(const std::string& path) {
    prompts::Message question;
    question.text = path + " already exists. Replace it?";
    question.buttons = prompts::Buttons::Yes_No;
    question.icon = prompts::Icon::Question;
    question.default_answer = prompts::Answer::No;
    return prompts::message_box(question) == prompts::Answer::Yes;
}

Outcome Rename(const std::string& from, const std::string& to) {
    if (!exists(from)) {
        platform::raise_error(platform::vb_err::File_not_found, "File not found: " + from);
    }
    if (!exists(to)) {
        // The test for the target and the rename are one step.
        platform::rename_no_replace(from, to);
        return Outcome::Done;
    }
    if (!Agree_To_Replace(to)) return Outcome::Declined;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) raise_system("Renaming " + from, ec.value());
    return Outcome::Done;
}

Outcome Copy(const std::string& from, const std::string& to,
             const std::function<void(int64_t, int64_t)>& progress) {
    // Settled before the copying starts, so the operator is not asked after a long wait, and the
    // answer also chooses the kind of rename at the end.
    const bool replace = exists(to);
    if (replace && !Agree_To_Replace(to)) return Outcome::Declined;
    const std::string work = work_path(to);
    std::error_code ignored;
    fs::remove(work, ignored);
    try {
        copy_bytes(from, work, progress);
        if (replace) {
            std::error_code ec;
            fs::rename(work, to, ec);
            if (ec) raise_system("Renaming " + work, ec.value());
        } else {
            platform::rename_no_replace(work, to);
        }
    } catch (...) {
        // The descriptors are closed by now through unwinding. An exception from the progress
        // callback comes here too; a failed removal is ignored so that the first error is the one
        // passed on.
        fs::remove(work, ignored);
        throw;
    }
    return Outcome::Done;
}

}  // namespace Viewer_File_Service
