#pragma once
// The printed result sheet of the heat open in the viewer: under the page header the
// heading "Results for Heat: " with the heat ID and a monospaced table of the ranked rows
// (place, lane, time and gap to the winner, or the status in words), optionally followed
// by the picture series on the same page.
#include <string>
#include <string_view>
#include <vector>

class Frm_results;
class Print_Surface;

namespace Print_Result_Sheet {

// One row as the result window shows it.
struct Row {
    std::string place;
    std::string lane;
    std::string time;  // a race time, or "DSQ", "DNS", "DNF"
    std::string gap;
};

// The rows the sheet prints: the result window's filled rows, then the ranked entries
// beyond its twelve rows, up to the first row without a place.
std::vector<Row> Sheet_Rows(const Frm_results& window);

// A table line: " " + place right-aligned in 3 + lane right-aligned in 6 + "  ", then the
// time, two blanks and the gap, or the status in words. A longer text stays whole.
std::string Sheet_Line(const Row& row);

// The sheet as one print job on g_Print_Target: title "<event> Heat: <heat> Results"
// ("Series" with pictures), header, heading, table; with pictures the picture series
// below the table; then the job's end. Window's Y_Pos_After_Results is set to the y
// below the table. Trapped when the program runs as built; a header that fails stops
// the job.
void Print_Results(Frm_results& window, bool pictures);

}  // namespace Print_Result_Sheet
