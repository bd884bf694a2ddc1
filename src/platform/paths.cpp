/*
 * Works out the program's folders from environment variables, with fallbacks, and asks the kernel
 * for the program file. The application-data and data folders pass through ensure_folder, which
 * creates them; the others are returned without being created.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/vb_error.h"

namespace platform::paths {
namespace fs = std::filesystem;
namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path ensure_folder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // This check decides, not the error code of the creation: a folder that already exists passes,
    // a plain file in its place raises the error.
    if (!fs::is_directory(folder, ec)) {
        raise_error(vb_err::Path_not_found,
                    "Folder " + folder.string() + " cannot be found or created");
    }
    return folder;
}

}  // namespace

fs::path home_folder() {
    std::string home = env("HOME");
    if (home.empty()) {
        // An unset and an empty HOME both lead here, to the password database entry of the real
        // user id.
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) raise_error(vb_err::Path_not_found, "The home folder is not known");
    return fs::path(home);
}

fs::path data_home_folder() {
    const std::string xdg = env("XDG_DATA_HOME");
    // A relative path is ignored, as it would change meaning with the current directory.
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return fs::path(xdg);
    return home_folder() / ".local" / "share";
}

fs::path app_data_folder() {
    return ensure_folder(data_home_folder() / "Kestrova");
}

fs::path data_folder() {
    return ensure_folder(home_folder() / "Kestrova_Data");
}

fs::path temp_folder() {
    std::error_code ec;
    fs::path tmp = fs::temp_directory_path(ec);
    if (ec || tmp.empty()) tmp = "/tmp";
    return tmp;
}

fs::path runtime_folder() {
    const std::string xdg = env("XDG_RUNTIME_DIR");
    std::error_code ec;
    // A runtime folder that is set but does not exist also falls back to the temporary folder.
    if (!xdg.empty() && fs::is_directory(xdg, ec)) return fs::path(xdg);
    return temp_folder();
}

fs::path program_file() {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) {
        raise_error(vb_err::File_not_found, "The program file cannot be found");
    }
    return program;
}

std::string program_name() {
    try {
        // Drops the last extension only: "tool.1.bin" gives "tool.1".
        return program_file().stem().string();
    } catch (...) {
        return program_invocation_short_name;
    }
}

}  // namespace platform::paths
