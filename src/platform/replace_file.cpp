/*
 * Resolves a link to its file, chooses the permission bits, fills a uniquely named temporary file
 * and renames it over the target. One error code keeps the first failure and makes later steps
 * skip themselves, while the close still runs and the temporary file is removed.
 */
#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {
namespace fs = std::filesystem;

namespace {

std::error_code last_error() {
    return {errno, std::generic_category()};
}

}  // namespace

std::error_code replace_file(const fs::path& target_path, std::string_view content) {
    fs::path target = target_path;
    if (std::error_code link_ec; fs::is_symlink(target, link_ec)) {
        const fs::path resolved = fs::weakly_canonical(target, link_ec);
        if (link_ec) return link_ec;
        target = resolved;
    }

    mode_t mode = 0644;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return last_error();
    }

    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // It sits in the target's folder because rename cannot cross file systems; for "a/b.txt" the
    // pattern is "a/.b.txt.XXXXXX", and mkstemp writes the chosen name back into temp.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return last_error();

    std::error_code ec;
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0 && !ec) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno != EINTR) ec = last_error();
            continue;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // mkstemp gives the owner alone access, so the wanted bits are set here, unaffected by the
    // umask.
    if (!ec && ::fchmod(fd, mode) != 0) ec = last_error();
    // Flushed before the rename, so the target's name does not reach a file whose content is not
    // yet on disk.
    if (!ec && ::fsync(fd) != 0) ec = last_error();
    if (::close(fd) != 0 && !ec) ec = last_error();
    if (!ec && ::rename(temp.c_str(), target.c_str()) != 0) ec = last_error();
    if (ec) {
        ::unlink(temp.c_str());
        return ec;
    }
    // Make the rename itself durable.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace platform
