/*
 * Makes marathon files as literal bytes and reads stored files back, so that tests can compare the
 * two. `new_file_bytes` gives a base of 30 empty heats, `with_field` rewrites one element of one
 * heat in it, and the builders for unnumbered heats chain such rewrites. To show that a step
 * writes nothing, a test calls `age_file` first, then `stored_file` before and after the step.
 */
#include "marathon_test_support.h"

#include <sys/stat.h>

#include <chrono>

#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "platform/clock.h"
#include "support/xmllint.h"

namespace marathon_test {

void Table_Stand_In::set(std::string& box, const char* kind, int16_t row, const std::string& text) {
    if (box == text) return;
    box = text;
    // The race name passes row -1, so its entry reads "race -1 = Vltava 42".
    changes.push_back(std::string(kind) + " " + std::to_string(row) + " = " + text);
}

void Marathon_Test::SetUp() {
    Temp_Home_Test::SetUp();
    Module_canoe::g_Data_Folder = data_folder().string();
    Module_canoe::g_Marathon_File = marathon_path().string();
    std::filesystem::create_directories(data_folder());
    // This time is also the creation time in the header comment of `new_file_bytes`; change both
    // together.
    platform::clock::use_fake(1000, {2024, 5, 1, 10, 11, 12, 0});
}

void Marathon_Test::arm_traps() {
    Module_vek_Globals::b_Compiled = true;
    Set_Error_Reporter([this](const Error_Report_Call& call) { reports.push_back(call); });
}

std::string xmllint_value(const std::filesystem::path& file, const std::string& expression) {
    std::string value = test_support::xmllint_xpath(file, expression).output;
    // Only one line end goes, so one that belongs to the value itself stays.
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

Stored_File stored_file(const std::filesystem::path& file) {
    struct stat status {};
    // A file that cannot be read by `stat` gives the default value, so two looks at a missing file
    // compare equal.
    if (::stat(file.c_str(), &status) != 0) return {};
    // The inode tells a file that was replaced by another with the same bytes, which the contents
    // alone would not show.
    return {status.st_ino,
            static_cast<long long>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
            test_support::read_file(file)};
}

void age_file(const std::filesystem::path& file) {
    std::filesystem::last_write_time(
        file, std::filesystem::last_write_time(file) - std::chrono::hours(24));
}

std::string new_file_bytes(const std::string& stored_race_name) {
    const std::string crlf = "\r\n";
    std::string s = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>" + crlf +
                    "<Kestrova_marathon_file><!--XML file containing Kestrova marathon file, "
                    "created at: 2024-05-01 10:11:12-->" +
                    crlf;
    s += (stored_race_name.empty() ? std::string("<event_name/>")
                                   : "<event_name>" + stored_race_name + "</event_name>") +
         crlf + "<event_date/>" + crlf + "<event_day/>" + crlf;
    for (int heat = 1; heat <= 30; ++heat) {
        s += "<heat id=\"" + std::to_string(heat) + "\">" + "<heat_num/>" + crlf + "<heat_name/>" +
             crlf + "<heat_time/>" + crlf + "<heat_running>t</heat_running>" + crlf +
             "<heat_start/>" + crlf + "</heat>";
    }
    return s + "</Kestrova_marathon_file>" + crlf;
}

std::string with_field(std::string bytes, int heat, const std::string& name,
                       const std::string& stored_text) {
    // The closing quote is part of the search, so heat 1 does not match heat 10. The heat and its
    // element must both be in `bytes`.
    const std::size_t heat_at = bytes.find("<heat id=\"" + std::to_string(heat) + "\">");
    const std::size_t at = bytes.find("<" + name, heat_at);
    const std::size_t end = bytes.find(">", at);
    const bool empty = bytes[end - 1] == '/';
    // The 3 counts "</" and ">": for heat_num, 8 + 3 = 11 characters of end tag. An empty element
    // ends at its own ">".
    const std::size_t stop = empty ? end + 1 : bytes.find("</" + name + ">", at) + name.size() + 3;
    return bytes.replace(at, stop - at,
                         stored_text.empty() ? "<" + name + "/>"
                                             : "<" + name + ">" + stored_text + "</" + name + ">");
}

std::string unnumbered_heats_bytes(const std::string& stored_race_name) {
    std::string bytes = new_file_bytes(stored_race_name);
    bytes = with_field(bytes, 1, "heat_name", "No number race");
    bytes = with_field(bytes, 1, "heat_start", "04:47:50");
    bytes = with_field(bytes, 2, "heat_name", "Second unnumbered");
    return with_field(bytes, 2, "heat_start", "04:48:11");
}

std::string unnumbered_start_list_bytes(const std::string& stored_race_name) {
    std::string bytes = unnumbered_heats_bytes(stored_race_name);
    bytes = with_field(bytes, 3, "heat_num", "5");
    return with_field(bytes, 4, "heat_num", "5");
}

}  // namespace marathon_test
