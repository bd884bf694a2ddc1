/*
 * Cuts paths into suffix, folder and file name as plain text, and asks the file system for a
 * file's size and last-change time. The two text functions work inside Helper_Trap and fill a
 * result declared outside it, so a failure leaves the caller an empty text. The two file functions
 * raise File not found to the caller instead.
 */
#include "core/Non_dependant_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "core/Helper_Trap.h"
#include "core/Non_dependant_texts.h"
#include "platform/vb_error.h"

namespace Non_dependant {
namespace fs = std::filesystem;

std::string File_Suffix(std::string_view path) {
    std::string suffix;
    Helper_Trap::run(
        Helper_Trap::When::Always,
        [&] {
            const int32_t dot = InStr_Rev(path, ".", -1, Compare_Binary);
            // The 1-based dot position is also the 0-based index just after the dot: "a.txt" gives
            // 2 and so "txt"; "a." gives an empty text.
            if (dot > 0) suffix = std::string(path.substr(static_cast<std::size_t>(dot)));
        },
        [](const Helper_Trap::Failure&) { return std::string("File suffix error!"); });
    return suffix;
}

std::string ParsePath(std::string_view path, int16_t part, bool without_separator) {
    std::string result;
    Helper_Trap::run(
        Helper_Trap::When::Always,
        [&] {
            if (path.empty()) return;
            const std::size_t p = path.find_last_of("/\\");
            if (p == std::string_view::npos) {
                // The backward scan runs past the first character.
                platform::raise_error(platform::vb_err::Invalid_procedure_call);
            }
            // For "/home/a.txt" p is 5: the folder is "/home/", or "/home" without its separator.
            // For "/a.txt" the latter is empty.
            if (part == Path_Folder)
                result = std::string(path.substr(0, without_separator ? p : p + 1));
            else if (part == Path_File_Name)
                result = std::string(path.substr(p + 1));
            else
                result = std::string(path);
        },
        [](const Helper_Trap::Failure& f) {
            return std::to_string(f.number) + " " + std::to_string(f.number) +
                   " *Error in ParsePath";
        });
    return result;
}

int64_t File_Size(std::string_view path) {
    if (path.empty()) return 0;
    std::error_code ec;
    const fs::path file(path);
    if (!fs::is_regular_file(file, ec)) platform::raise_error(platform::vb_err::File_not_found);
    const auto size = fs::file_size(file, ec);
    // The file can vanish after the check above; the size would then be an error value, cast to
    // -1.
    if (ec) platform::raise_error(platform::vb_err::File_not_found);
    return static_cast<int64_t>(size);
}

std::string Last_Change_Stamp(std::string_view path) {
    struct stat st {};
    const std::string name(path);
    // stat succeeds for folders too, so they are refused separately.
    if (name.empty() || ::stat(name.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        platform::raise_error(platform::vb_err::File_not_found);
    std::tm local{};
    localtime_r(&st.st_mtime, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

}  // namespace Non_dependant
