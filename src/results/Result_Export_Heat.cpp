/*
 * Gathers what the exports need from the open recording and the shared ranking table into one
 * plain value, so that writing a file no longer touches the recording. The remaining functions are
 * text helpers for dates, times and file names; the path builders clean the name first and join it
 * to the folder last.
 */
#include "results/Result_Export_Heat.h"

#include <algorithm>

#include "core/Event_Name.h"
#include "core/Module_canoe_globals.h"
#include "core/Non_dependant_times.h"
#include "recording/cls_AVI_handler.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Module_canoe_result_texts.h"

namespace Result_Export {

Result_Export_Heat Gather(const cls_AVI_handler& obj_AVI, std::string heat_label,
                          std::string start_time_label) {
    Result_Export_Heat heat;
    heat.heat_label = std::move(heat_label);
    heat.start_time_label = std::move(start_time_label);
    heat.recording_open = obj_AVI.File_open();
    // Returns early with the global event name and the two labels set above; the other fields keep
    // their defaults, so rows is empty.
    if (!heat.recording_open) {
        heat.event_name = Module_canoe::g_Event_Name;
        return heat;
    }
    heat.event_name = obj_AVI.Event_name();
    Module_canoe::Set_Event_Name(heat.event_name);
    heat.heat_id = obj_AVI.Heat_ID(1);
    heat.heat_comment = obj_AVI.Heat_comment(1);
    heat.creation_date = obj_AVI.Creation_Date();
    heat.start_local_ms = obj_AVI.Start_local_Mill_Time(1);
    heat.last_capture = obj_AVI.Last_Capture_time();
    heat.capture_host = obj_AVI.Computer_name();
    heat.recording_file = obj_AVI.File_name();
    // The rows as the result window shows them, from the same ranking.
    heat.rows = Make_Result_List(Module_canoe::Lane_Active_Heat_Array, [&] {
                    return obj_AVI.Heat_Start_Correction(1);
                }).rows;
    return heat;
}

std::string Video_Date_Text(std::string_view creation_date) {
    std::string text(creation_date);
    if (text.substr(0, 2) != "20") text.insert(0, "20");
    return text;
}

std::string Heat_Start_Text(int32_t start_local_ms) {
    const std::string text = Non_dependant::Display_Mill_Time(start_local_ms, 0);
    // Skips the sign place and takes at most 8 characters. The size test is needed because
    // substr(1) throws on an empty string.
    return text.size() > 1 ? text.substr(1, 8) : std::string();
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // Text that is empty or all blanks ends here. Otherwise "  1:02 " has first 2 and last 5, so 4
    // characters are kept. Tabs and line breaks are not trimmed.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string Join(std::string_view folder, std::string_view file_name) {
    std::string path(folder);
    // The empty test must come first, since back() may not be called on an empty string.
    if (path.empty() || path.back() != '/') path += '/';
    path += file_name;
    return path;
}

std::string Clean_Name(std::string_view file_name) {
    std::string name(file_name);
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return c == ':' || c == '-' || c == ',' || c == '/' || c == '\\'; }, '_');
    return name;
}

std::string CSV_File_Path(std::string_view folder, std::string_view heat_label,
                          std::string_view alternative_name) {
    const std::string name = alternative_name.empty()
                                 ? "QJ_Result_Heat" + std::string(heat_label) + ".csv"
                                 : std::string(alternative_name) + ".csv";
    // Only the name is cleaned, since cleaning the joined path would turn the folder's own
    // separators into "_". Label "1-2" gives "QJ_Result_Heat1_2.csv".
    return Join(folder, Clean_Name(name));
}

std::string XML_File_Path(std::string_view folder, std::string_view recording_file) {
    std::string heat_part = Module_canoe::Heat_number_from_Filename(recording_file);
    // Unlike Clean_Name this leaves ":", "-" and "," alone, so one heat can have differently
    // spelled CSV and XML names.
    std::replace_if(
        heat_part.begin(), heat_part.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
    return Join(folder, "QJ_Result_Heat" + heat_part + ".xml");
}

}  // namespace Result_Export
