#pragma once
// Reading and writing one value of the settings file "Kestrova.ini". Every call goes to
// the file at once; nothing is cached.
#include <cstdint>
#include <string>
#include <string_view>

namespace Non_dependant {

// The value of `key` in `section` of the file at `ini_path` (at most 511 characters).
// An empty or missing value gives `default_value`, or "N/A" when that is empty too.
// Callers pass g_Ini_Path itself: while it is empty the program initialisation runs
// first, and a path it fills is used at once; a path still empty then gives the message
// "Ini_file_path is empty!" and an empty text. Never fails: a failure gives an empty text.
std::string Read_Ini_Value(std::string_view section, std::string_view key,
                           const std::string& ini_path, std::string_view default_value);

// Writes one value; 1 on success. A failed write shows "Writing to INI file failed!"
// with the path and the reason, and gives 0. Never fails otherwise.
int16_t Write_Ini_Value(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& ini_path);

}  // namespace Non_dependant
