#pragma once
// The printed finish pictures: the single picture the viewer shows, with the heat and the
// field number under the page header, and the picture series, one picture per placed lane
// at its goal field with its place number, in a grid below the result table. Also the
// three print commands as the result window's Form menu gives them.
#include <cstdint>

namespace Print_Finish_Pictures {

// Where the pictures of a series go (twips).
struct Series_Grid {
    int columns = 0;
    int32_t width = 0;  // of each picture
    int32_t height = 0;
    int32_t step = 0;     // from one column to the next
    double row_step = 0;  // from one row to the next
    double top = 0;
};

// The grid for `placed` pictures of a page whose frame runs from `left` to `right`,
// below `top` and above `bottom`: 3 columns (4 for a rotated recording) of pictures
// total / (columns × 1.05) wide, 3:4 (4:3 rotated) high; 5 columns at 0.8 of that size
// above 8 pictures; rows 1.05 pictures apart. As many rows as the pictures need; a grid
// whose pictures would overlap each other or run past `bottom` is scaled down until they
// fit, in both directions alike.
Series_Grid Layout_Series(double left, double right, double top, double bottom, bool rotated,
                          int placed);

// The number of places from 1 on that hold a race time.
int Placed_Count();

// The shown field as one print job: title "<event> Heat <heat> Single", the page header,
// "Heat = <heat>", "Video field no: <field>", the picture at its screen size, the end.
// Always trapped.
void PrintSingle();

// The series on the page the result sheet prints: the viewer goes to each placed lane's
// goal field in turn, draws its place number, and the picture goes into the grid; then
// the viewer goes to field 0 (the slider's first). A failure is reported and the viewer
// goes back to the field it showed before. Trapped when the program runs as built.
void Print_Series();

// The Form menu's print commands. Each first checks that a recording is open.
void Handle_Print_results();
void Handle_Print_Single();
// The sheet with the series, then half a second in which pending events run, then the
// preview window gets the focus when it shows the page.
void Handle_Print_Series();

}  // namespace Print_Finish_Pictures
