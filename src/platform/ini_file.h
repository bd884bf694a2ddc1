#pragma once
// The settings file: an INI file of "[section]" lines and "key=value" lines, read and
// written the way the classic private-profile functions do it.
//
// - Section and key names match without regard to case; blanks around names, around
//   "=" and around values are ignored; the first matching section and key count.
// - A missing file, section or key and an empty value all read as an empty text.
// - At most 511 characters of a value come back (the classic 512-character buffer).
// - A write creates the file, the section and the key as needed and replaces an
//   existing key's value in place; every other line stays as it was, byte for byte.
// - Lines may end in CR LF, LF or a lone CR alike; new lines take the file's own line
//   end. Text is UTF-8.
// - A write that changes the file rewrites it whole through a temporary file in the same
//   folder and a rename, so a crash never leaves a half-written settings file.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace platform::ini_file {

// Characters a read gives back at most.
inline constexpr std::size_t max_value_chars = 511;

// The value of `key` in `section`, cut to max_value_chars characters; empty when the
// file cannot be read or holds no such value.
std::string read(const std::filesystem::path& file, std::string_view section, std::string_view key);

// Writes `value` under `section` and `key`. On failure returns the reason (a system
// error code) and leaves the file as it was. The folder must exist; a read-only file,
// a read-only folder, an empty path, and names or values that would break the line
// structure (line ends anywhere, "=" or a leading "[" or ";" in a key, "]" in a
// section) are refused.
std::error_code write(const std::filesystem::path& file, std::string_view section,
                      std::string_view key, std::string_view value);

}  // namespace platform::ini_file
