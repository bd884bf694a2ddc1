/*
 * Answers whether files and folders exist and deletes files, turning system errors into numbered
 * run-time errors. Delete_File first asks FileExists, then calls remove_file, whose failures
 * raise_removal_error sorts by errno value; the number raised there decides which message the
 * operator sees. With quiet set, a failed removal shows no message and only the false result tells
 * of it.
 */
#include "core/Module_dependant.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/Helper_Trap.h"
#include "platform/vb_error.h"

namespace Module_dependant {
namespace fs = std::filesystem;
namespace err = platform::vb_err;

namespace {

// Raises the run-time error that stands for a failed removal.
[[noreturn]] void raise_removal_error(const std::error_code& ec) {
    switch (ec.value()) {
        case ENOENT:
        case ENOTDIR:
            platform::raise_error(err::File_not_found);
        case EIO:
            platform::raise_error(57, "Device I/O error");
        default:  // EACCES, EPERM, EROFS, EBUSY, ...: the file cannot be touched
            platform::raise_error(err::Path_file_access_error);
    }
}

void remove_file(const fs::path& file) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec) raise_removal_error(ec);
    // Unlinking on POSIX asks for write permission on the directory, not on the file, so without
    // this test a file of mode 0444 could be deleted.
    if ((st.permissions() & fs::perms::owner_write) == fs::perms::none)
        platform::raise_error(err::Path_file_access_error);
    // remove gives false with no error when the file vanished after the status call; that case is
    // raised as ENOENT.
    if (!fs::remove(file, ec))
        raise_removal_error(ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
}

}  // namespace

bool FileExists(std::string_view path) {
    bool exists = false;
    Helper_Trap::run(
        Helper_Trap::When::Always,
        [&] {
            if (path.empty()) return;
            std::error_code ec;
            const fs::file_status st = fs::status(fs::path(path), ec);
            // Whatever is not a directory counts, devices included; status follows links, so a
            // dangling link counts as missing.
            exists = !ec && fs::exists(st) && !fs::is_directory(st);
        },
        [](const Helper_Trap::Failure& f) {
            return "FileExists error! " + std::to_string(f.number) + " " + f.description;
        });
    return exists;
}

bool FolderExists(std::string_view path) {
    if (path.empty()) return false;
    std::error_code ec;
    return fs::is_directory(fs::path(path), ec);
}

bool Delete_File(std::string_view path, bool quiet) {
    // A folder or a missing file ends here with false and no message, even when quiet is false.
    if (!FileExists(path)) return false;
    const std::string name(path);
    try {
        remove_file(fs::path(name));
        return true;
    } catch (...) {
        if (quiet) return false;
        const Helper_Trap::Failure f = Helper_Trap::failure_of(std::current_exception());
        if (f.number == err::Path_file_access_error)
            Helper_Trap::show_message("Could not delete file: " + name +
                                      ", the file is probably read-only!");
        else
            Helper_Trap::show_message("Could not delete file: " + name + " error number: " +
                                      std::to_string(f.number) + " " + f.description);
        return false;
    }
}

}  // namespace Module_dependant
