/*
 * Renames through the kernel's no-replace call and, when that is unsupported, through a hard link
 * followed by removal of the old name. Failures end in one function that turns the errno value
 * into a VB error.
 */
#include "platform/file_rename.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/vb_error.h"

namespace platform {
namespace {

[[noreturn]] void raise_rename_error(int code, const std::string& from, const std::string& to) {
    switch (code) {
        case EEXIST:
        case ENOTEMPTY:
            raise_error(vb_err::File_already_exists);
        case ENOENT:
            raise_error(vb_err::File_not_found);
        case EACCES:
        case EPERM:
            raise_error(vb_err::Permission_denied);
        default:
            raise_error(vb_err::Path_file_access_error, "Path/File access error: " + from + " -> " +
                                                            to + ": " + std::strerror(code));
    }
}

}  // namespace

void rename_no_replace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    const int code = errno;
    // Only these two codes lead to the fallback; others, such as EEXIST, are final answers.
    if (code != EINVAL && code != ENOSYS) raise_rename_error(code, from, to);
    // File systems without the no-replace rename: a hard link fails on an existing target;
    // the old name goes once the new one stands.
    if (::link(from.c_str(), to.c_str()) != 0) raise_rename_error(errno, from, to);
    if (::unlink(from.c_str()) != 0) {
        // Saved first, since the clean-up unlink may change errno. Removing the new link leaves
        // the file under its old name alone.
        const int unlink_code = errno;
        ::unlink(to.c_str());
        raise_rename_error(unlink_code, from, to);
    }
}

}  // namespace platform
