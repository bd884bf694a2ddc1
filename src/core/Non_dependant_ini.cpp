/*
 * Reads and writes single settings through platform::ini_file and lets no exception out of either
 * function. A read answers with a text, a write with 1 or 0, and a failure the writer reports is
 * also shown to the user.
 */
#include "core/Non_dependant_ini.h"

#include "core/Kestrova_Initialization.h"
#include "platform/ini_file.h"
#include "platform/prompts.h"

namespace Non_dependant {

std::string Read_Ini_Value(std::string_view section, std::string_view key,
                           const std::string& ini_path, std::string_view default_value) {
    std::string result;
    try {
        if (ini_path.empty()) Module_canoe::Kestrova_Initialization();
        // The path is a reference, so this second test sees what the initialisation stored in the
        // caller's own string; a copy would still be empty.
        if (ini_path.empty()) {
            platform::prompts::message_box("Ini_file_path is empty!");
            return {};
        }
        result = platform::ini_file::read(ini_path, section, key);
        // A throw in the read skips this line, so the caller then gets an empty text and not the
        // default.
        if (result.empty()) result = default_value.empty() ? "N/A" : std::string(default_value);
    } catch (...) {
        // Trapped always: the caller gets what was read so far.
    }
    return result;
}

int16_t Write_Ini_Value(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& ini_path) {
    int16_t result = 0;
    try {
        const std::error_code failure = platform::ini_file::write(ini_path, section, key, value);
        result = failure ? 0 : 1;
        if (result != 1) {
            platform::prompts::message_box(
                "Writing to INI file failed! Path = " + ini_path +
                    "\r\n Error = " + std::to_string(failure.value()) + " " + failure.message(),
                platform::prompts::Buttons::OK, platform::prompts::Icon::Critical, " Vek Error");
        }
    } catch (...) {
        // Trapped always: the caller gets the result so far.
    }
    return result;
}

}  // namespace Non_dependant
