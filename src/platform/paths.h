#pragma once
// The folders the program uses, mapped onto the Linux desktop conventions:
//   application data  $XDG_DATA_HOME/Kestrova (default ~/.local/share/Kestrova)
//   data folder       ~/Kestrova_Data
//   runtime folder    $XDG_RUNTIME_DIR (falls back to the temporary folder)
// The folders are read from the environment at every call, so a test can point them at
// a temporary home. The application-data and data folders are created on first use; a
// folder that cannot be found or made raises VbError 76 with a message naming it.
#include <filesystem>
#include <string>

namespace platform::paths {

std::filesystem::path home_folder();
// The user's data folder ($XDG_DATA_HOME, default ~/.local/share), not created here.
std::filesystem::path data_home_folder();
std::filesystem::path app_data_folder();
std::filesystem::path data_folder();
std::filesystem::path temp_folder();
std::filesystem::path runtime_folder();
// The running program file (the executable /proc/self/exe points at).
std::filesystem::path program_file();
// The running program's name: its file name without extension (the name it was started
// by when the program file cannot be found). Never fails.
std::string program_name();

}  // namespace platform::paths
