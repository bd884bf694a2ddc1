/*
 * Builds a plain text report by reading the recording's header values in a fixed order into a list
 * of lines, which are put together only at the end. Flags and times pass through two small
 * formatters so that they read alike throughout. The lane positions come from the viewer's marks,
 * not from the recording, so they show what the viewer holds at the moment.
 */
#include "viewer/Viewer_File_Properties.h"

#include <algorithm>
#include <vector>

#include "core/Non_dependant_conversions.h"
#include "core/Non_dependant_times.h"
#include "recording/cls_AVI_handler.h"
#include "viewer/Lane_Collection.h"

namespace Viewer_File_Properties {
namespace {

std::string flag(bool value) {
    return Non_dependant::Bool_to_Text(value);
}

std::string time_text(int32_t milliseconds) {
    return Non_dependant::Display_Mill_Time(milliseconds, 0);
}

// Puts the CR LF in front of a line rather than after it, so nothing trails the last one: "a" and
// "b" give "a", CR LF, "b". Empty lines at the very start would get no break of their own.
std::string join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return text;
}

}  // namespace

std::string Report(const cls_AVI_handler& recording, const Lane_Collection& lanes) {
    using std::to_string;
    std::vector<std::string> lines;
    lines.push_back("File name = " + recording.File_name());
    lines.push_back("Number of DV frames = " + to_string(recording.num_frames()));
    lines.push_back("Read only  = " + flag(recording.Read_only()));
    lines.push_back("Event name: " + recording.Event_name());
    lines.push_back("Written by: " + recording.Program_ID() + ", Version " +
                    recording.Program_Major() + "." + recording.Program_Minor() + "." +
                    recording.Program_Revision());
    lines.push_back("Rotated = " + flag(recording.rotated()));
    lines.push_back("Lanes locked = " + flag(recording.Lanes_locked()));
    lines.push_back("Lanes flipped = " + flag(recording.Lanes_flipped()));
    const int16_t lane_count = recording.Lane_count();
    lines.push_back("Lane count = " + to_string(lane_count));
    std::string positions = "Lane positions: ";
    // Marks the viewer does not have are left out rather than failing the report.
    const int32_t shown = std::min<int32_t>(lane_count, lanes.Count());
    // Marks count from 1. A lane count of 9 with 8 marks lists 8 positions; a count of zero or
    // less leaves the caption alone on its line.
    for (int32_t i = 1; i <= shown; ++i) {
        const Cls_lane& mark = lanes.Item(i);
        positions += to_string(mark.X()) + "," + to_string(mark.Y()) + "  ";
    }
    lines.push_back(positions);
    lines.push_back("Lane zero = " + flag(recording.Start_Lane_Zero()));
    lines.push_back("Show goalline = " + flag(recording.Show_goalline()));
    lines.push_back("Show lanes = " + flag(recording.Lanes_Visible()));
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    recording.Get_Goalline(x1, y1, x2, y2);
    lines.push_back("Goal positions = " + to_string(x1) + "," + to_string(y1) + "  " +
                    to_string(x2) + "," + to_string(y2));
    lines.push_back("StartCam = " + flag(recording.is_Start_Cam()));
    // Each heat adds two lines: its start data, then the lane times.
    for (int16_t heat = 1; heat <= 3; ++heat) {
        lines.push_back("Heat_ID " + to_string(heat) + "=" + recording.Heat_ID(heat) +
                        " Start Local time = " + time_text(recording.Start_local_Mill_Time(heat)) +
                        " Start mill time = " + time_text(recording.Start_PC_Mill_time(heat)) +
                        " Time correction = " + time_text(recording.Heat_Start_Correction(heat)));
        std::string times;
        // Slots 0 to 15 are listed whatever the lane count is, as the stored numbers and not as
        // clock text, with a comma after the last one too.
        for (int16_t lane = 0; lane <= 15; ++lane) {
            times += to_string(recording.Heat_time(heat, lane)) + ",";
        }
        lines.push_back(times);
    }
    return join(lines);
}

}  // namespace Viewer_File_Properties
