#pragma once
// What the result exports take from the open heat, gathered once per export, and the
// texts and file names both exports share.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "results/Result_List.h"

class cls_AVI_handler;

struct Result_Export_Heat {
    bool recording_open = false;
    std::string event_name;        // the recording's event name; g_Event_Name without one
    std::string heat_label;        // the result window's heat label: the heat ID shown
    std::string heat_id;           // heat 1's identifier in the header
    std::string heat_comment;      // heat 1's comment (its name)
    std::string creation_date;     // when the recording was begun, "yy-mm-dd hh:mm:ss"
    int32_t start_local_ms = 0;    // heat 1's start, ms since local midnight
    std::string start_time_label;  // the viewer's start-time label
    std::string last_capture;      // time of the last capture into the recording
    std::string capture_host;      // the computer that made the recording
    std::string recording_file;    // the recording's path
    // Every ranked entry in place order, also those past the window's 12 rows.
    std::vector<Result_Row_Texts> rows;
};

namespace Result_Export {

// The open heat of `obj_AVI` with the window's heat label and the viewer's start-time
// label. An open recording's event name also becomes g_Event_Name. Without an open
// recording only the event name (g_Event_Name) and the labels are filled.
Result_Export_Heat Gather(const cls_AVI_handler& obj_AVI, std::string heat_label,
                          std::string start_time_label);

// The recording's creation date with "20" in front when it does not begin with "20":
// "13-06-09 14:39:00" gives "2013-06-09 14:39:00".
std::string Video_Date_Text(std::string_view creation_date);

// The heat's start as the export files give it: the unstripped time text less its sign
// place, cut to 8 characters: "10:00:00", "9:05:03," or "00:59,12".
std::string Heat_Start_Text(int32_t start_local_ms);

// The text without blanks at both ends.
std::string Trimmed(std::string_view text);

// The folder and a file name joined by one "/" (none added when the folder ends in one).
std::string Join(std::string_view folder, std::string_view file_name);

// A file name with every ":", "-" and "," made "_", and "/" and "\" as well, so that it
// names a file in the folder and no other place.
std::string Clean_Name(std::string_view file_name);

// The CSV file: "QJ_Result_Heat" + heat label + ".csv", or the alternative name + ".csv",
// cleaned, in the folder.
std::string CSV_File_Path(std::string_view folder, std::string_view heat_label,
                          std::string_view alternative_name);

// The course XML file: "QJ_Result_Heat" + the heat part of the recording's file name +
// ".xml" in the folder; a separator in that part becomes "_".
std::string XML_File_Path(std::string_view folder, std::string_view recording_file);

}  // namespace Result_Export
