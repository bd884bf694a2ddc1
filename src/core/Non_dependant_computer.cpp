/*
 * Answers questions about the machine and the running program from Linux sources: the loaded
 * shared objects, the host name and the link /proc/self/exe. A failure gives a fallback folder or
 * an empty name, but Exe_File_Date raises an error when the link cannot be read.
 */
#include "core/Non_dependant_computer.h"

#include <link.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_files.h"
#include "platform/vb_error.h"

namespace Non_dependant {
namespace fs = std::filesystem;

namespace {

// Finds the folder of the loaded C library among the program's shared objects.
int find_c_library(dl_phdr_info* info, size_t, void* data) {
    const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
    const fs::path path(name);
    if (path.filename().string().starts_with("libc.so")) {
        *static_cast<std::string*>(data) = path.parent_path().string();
        // A result other than 0 ends dl_iterate_phdr's walk, so the first match is kept.
        return 1;
    }
    return 0;
}

}  // namespace

std::string Get_System_Directory() {
    std::string folder;
    dl_iterate_phdr(find_c_library, &folder);
    std::error_code ec;
    if (!folder.empty()) {
        const fs::path canonical = fs::canonical(folder, ec);
        // If the folder cannot be resolved, the path found by the walk is kept.
        if (!ec) folder = canonical.string();
    }
    return folder.empty() ? std::string("/usr/lib") : folder;
}

std::string Get_Computer_Name() {
    char name[256] = {};
    // One byte less than the buffer is offered, so the last zero stays and ends even a cut name.
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return std::string(name);
}

std::string Exe_File_Date() {
    if (!Module_vek_Globals::b_Compiled) return "Not compiled";
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) platform::raise_error(platform::vb_err::File_not_found);
    return Last_Change_Stamp(program.string());
}

bool In_IDE() {
    return false;
}

}  // namespace Non_dependant
