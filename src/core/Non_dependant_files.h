#pragma once
// Path texts and file sizes of the helper module Non_dependant. Paths we make use "/";
// stored paths with "\" (from recordings and settings written on Windows) still parse,
// so both count as separators here.
#include <cstdint>
#include <string>
#include <string_view>

namespace Non_dependant {

// The text after the last "." anywhere in the path, without the "."; empty when there is
// none. A dot in a folder name counts when the file name has none.
std::string File_Suffix(std::string_view path);

// Part codes of ParsePath.
inline constexpr int16_t Path_File_Name = 0;
inline constexpr int16_t Path_Folder = 16;

// Part 16: the folder, up to and including the last separator, or without it when
// `without_separator` is True; part 0: the file name after the last separator; any other
// part: the whole path. An empty path gives an empty text. A path without any separator
// shows the message "5 5 *Error in ParsePath" and gives an empty text.
std::string ParsePath(std::string_view path, int16_t part, bool without_separator = false);

// The size in bytes of the file; 0 for an empty path. A path that names no file raises
// File not found (53).
int64_t File_Size(std::string_view path);

}  // namespace Non_dependant

namespace Non_dependant {

// The file's last-change time in local time, "yyyy-mm-dd hh:nn:ss". A path that names no
// file raises File not found (53).
std::string Last_Change_Stamp(std::string_view path);

}  // namespace Non_dependant
