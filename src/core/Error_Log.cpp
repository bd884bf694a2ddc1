/*
 * Appends bytes to the log through C stdio and turns a failed open, write or close into one raised
 * error, whose number is chosen from errno.
 */
#include "core/Error_Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/paths.h"
#include "platform/vb_error.h"

namespace {

[[noreturn]] void raise_file_error(int error, const std::filesystem::path& path) {
    using namespace platform;
    int32_t number = vb_err::Path_file_access_error;
    if (error == EACCES || error == EPERM || error == EROFS) number = vb_err::Permission_denied;
    if (error == ENOSPC || error == EDQUOT) number = vb_err::Disk_full;
    raise_error(number, vb_error_description(number) + " (" + path.string() + ": " +
                            std::strerror(error) + ")");
}

}  // namespace

std::filesystem::path Error_Log_Path() {
    return platform::paths::app_data_folder() / "errlog.txt";
}

void Append_To_Error_Log(std::string_view record) {
    const std::filesystem::path path = Error_Log_Path();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "ab"), &std::fclose);
    if (!file) raise_file_error(errno, path);
    // Cleared so that a value found after the write does not stem from an earlier call.
    errno = 0;
    const bool written = std::fwrite(record.data(), 1, record.size(), file.get()) == record.size();
    const int write_error = errno;
    // Buffered bytes may reach the disk only at the close, so its result counts as well. release()
    // gives up the handle first, which keeps the deleter from closing it a second time.
    if (std::fclose(file.release()) != 0 || !written) {
        // The write's error was saved because fclose may change errno; EIO serves when neither
        // call left a number.
        const int error = write_error ? write_error : errno;
        raise_file_error(error ? error : EIO, path);
    }
}
