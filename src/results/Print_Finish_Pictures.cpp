/*
 * Prints finish pictures: either the one now in the viewer on a page of its own, or a grid with
 * one picture for each placed finisher. The single print is a whole job, from title and header to
 * Printer_End. The series only adds to a page in progress: it needs g_Print_Target set and
 * Y_Pos_After_Results known, and does not end the job. Its pictures are copied from the viewer's
 * picture box, so it moves the viewer through the goal fields as it prints.
 */
#include "results/Print_Finish_Pictures.h"

#include <algorithm>
#include <cmath>

#include "core/Error_Trap.h"
#include "core/Module_canoe_globals.h"
#include "core/Non_dependant_waits.h"
#include "core/Twips.h"
#include "core/Window_Registry.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "recording/obj_AVI.h"
#include "results/Form_RNX_preview.h"
#include "results/Frm_results.h"
#include "results/Module_canoe_print.h"
#include "results/Module_canoe_print_globals.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Module_canoe_results.h"
#include "results/Print_Result_Sheet.h"
#include "results/Print_Surface.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Module_canoe_printer.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Printing.h"

namespace Print_Finish_Pictures {
namespace {

using vb::CLng;

// The pictures leave a twentieth of their size free to the next one.
constexpr double Picture_Spacing = 1.05;
// The footer line's top lies this far above the frame's bottom edge.
constexpr double Footer_Room = 200;
constexpr int32_t Picture_Wait_ms = 100;
constexpr int32_t Series_Events_ms = 500;

// The place must lie within 1 to 16, or the table raises an error.
bool is_placed(int32_t place) {
    return !Is_Without_Place(Module_canoe::Lane_Active_Heat_Array[place].time);
}

// Shows the field in the viewer as its slider's scroll does.
void show_field(Frm_kanot_2& viewer, int32_t field) {
    viewer.Slider_PLAY->setValue(field);
    Viewer_Field::Slider_play_Scroll(viewer);
}

}  // namespace

// Works out the picture grid in the page's units. For a width of 9000, unrotated, with 6 placed: 3
// columns, width 9000 / 3.15 = 2857, height 2143, step 3000, 2 rows. These need 2.05 * 2143 = 4393
// in height; if only 3000 is free, the pictures shrink to 1950 x 1463.
Series_Grid Layout_Series(double left, double right, double top, double bottom, bool rotated,
                          int placed) {
    Series_Grid grid;
    grid.top = top;
    const int32_t total = CLng(right - left);
    grid.columns = rotated ? 4 : 3;
    grid.width = CLng(total / (grid.columns * Picture_Spacing));
    grid.height = CLng(rotated ? 4.0 / 3.0 * grid.width : 0.75 * grid.width);
    // From the ninth picture on there are 5 columns and smaller pictures. With a width of 9000,
    // unrotated, 2857 becomes 2286, still wider than the step of 1800, so the scaling below brings
    // it to 1714.
    if (placed > 8) {
        grid.columns = 5;
        grid.width = CLng(grid.width * 0.8);
        grid.height = CLng(grid.height * 0.8);
    }
    grid.step = CLng(static_cast<double>(total) / grid.columns);
    // Every picture in the room of its own column and every row above the footer.
    const int rows = std::max(1, (placed + grid.columns - 1) / grid.columns);
    double scale = 1.0;
    if (grid.width > grid.step) scale = grid.step / (grid.width * Picture_Spacing);
    const double room = bottom - top;
    // Only the gaps between rows count, so the last row adds its bare height. With nobody placed,
    // rows is still 1, which keeps this value from turning negative.
    const double needed = ((rows - 1) * Picture_Spacing + 1) * grid.height;
    // The tighter of the two limits wins. When no room is left the scale is 0 and so is the width,
    // and Print_Series then draws no picture.
    if (needed > room) scale = std::min(scale, std::max(0.0, room) / needed);
    if (scale < 1.0) {
        // Rounding down keeps the scaled picture from growing past its column or the footer by a
        // fraction.
        grid.width = static_cast<int32_t>(std::floor(grid.width * scale));
        grid.height = static_cast<int32_t>(std::floor(grid.height * scale));
    }
    grid.row_step = grid.height * Picture_Spacing;
    return grid;
}

// Counts over the whole table, since the layout needs the number of pictures before the first one
// is drawn.
int Placed_Count() {
    int placed = 0;
    for (int32_t place = Place_Table::first; place <= Place_Table::last; ++place) {
        if (is_placed(place)) ++placed;
    }
    return placed;
}

// Runs the whole job for the viewer's current picture: title, surface, header, two text lines,
// picture, end. A header that fails drops the job inside the trap; any later failure is caught by
// the check after it.
void PrintSingle() {
    using namespace Module_canoe;
    Error_Trap trap("PrintSingle of Form frm_kanot_2");
    const bool ended = trap.run_always([&] {
        trap.line = 10;
        const std::string heat = Module_recording::obj_AVI().Heat_ID(1);
        if (Form_RNX_preview* preview = Window_Registry::Find<Form_RNX_preview>()) preview->Cls();
        trap.line = 20;
        Set_Print_Title(g_Event_Name + " Heat " + heat + " Single");
        Frm_results& results = Window_Registry::Form<Frm_results>();
        // No surface has been chosen yet, so Handle_Preview is asked to pick one by
        // b_Print_Preview.
        if (!g_Print_Target) results.Handle_Preview();
        Print_Surface& page = *g_Print_Target;
        // Only the preview page is wiped, since an earlier drawing could still be on it.
        if (!page.Is_Printer()) page.Cls();
        trap.line = 30;
        if (!results.Print_Static_Content()) {
            Printer_Abort();
            return;
        }
        trap.line = 40;
        Frm_kanot_2& viewer = Window_Registry::Form<Frm_kanot_2>();
        page.CurrentX = g_Margin_Left + 100;
        // Print_Static_Content has just set g_Header_Bottom, so the text starts right below the
        // header.
        page.CurrentY = g_Header_Bottom;
        page.FontSize(16);
        page.Print("Heat = " + heat);
        page.CurrentX = g_Margin_Left + 100;
        page.Print("Video field no: " + std::to_string(viewer.Slider_PLAY->value()) + "\r\n");
        trap.line = 50;
        // The picture keeps its size on screen.
        const QImage picture = viewer.Picture_large->Image().copy();
        page.PaintPicture(picture, g_Margin_Left + 100, page.CurrentY,
                          static_cast<double>(viewer.Picture_large->width()) * Twips_Per_Pixel,
                          static_cast<double>(viewer.Picture_large->height()) * Twips_Per_Pixel);
        trap.line = 60;
        Printer_End();
    });
    // Reached with false when the body failed part way; the started document must not run into the
    // next job.
    if (!ended) Printer_Abort();
}

void Print_Series() {
    using namespace Module_canoe;
    Frm_results& results = Window_Registry::Form<Frm_results>();
    Frm_kanot_2& viewer = Window_Registry::Form<Frm_kanot_2>();
    // Remembered before the loop moves the slider, so that a failed series can go back to it.
    const int field_before = viewer.Slider_PLAY->value();
    Error_Trap trap("Print_Series of Form frm_kanot_2");
    const bool done = trap.run([&] {
        // The page's header and footer are the result sheet's, drawn before the table.
        trap.line = 10;
        Print_Surface& page = *g_Print_Target;
        trap.line = 20;
        const int placed = Placed_Count();
        const Series_Grid grid = Layout_Series(
            g_Margin_Left, g_Margin_Right, results.Y_Pos_After_Results,
            g_Margin_Bottom - Footer_Room, Module_recording::obj_AVI().rotated(), placed);
        mTrace::Trace("*Print_Series", placed, grid.columns, grid.width, grid.height, grid.step);
        trap.line = 30;
        // Status codes and empty lanes rank last, so the first one ends the series. The range test
        // must stand before is_placed, which would raise an error for place 17.
        for (int32_t place = Place_Table::first;
             place <= Place_Table::last && is_placed(place) && grid.width > 0; ++place) {
            const int index = place - Place_Table::first;
            // Places fill the grid row by row: with 3 columns, place 5 has index 4 and lands in
            // row 1, column 1, both counted from 0.
            const int row = index / grid.columns;
            const int column = index % grid.columns;
            trap.line = 40;
            // Emptying the box first means that a field which does not draw cannot pass off the
            // previous finisher's picture as its own.
            viewer.Picture_large->Set_Picture(QImage());
            show_field(viewer, Go_to_Goal_field(place));
            Viewer_Printing::Print_Place_string(viewer, std::to_string(place));
            // The field, the place text and the refresh have to come before the copy below, which
            // takes whatever the box holds at that moment.
            Viewer_Field::P_Large_refresh(viewer);
            trap.line = 50;
            // copy() makes an image with its own pixels, independent of what the viewer draws
            // next.
            const QImage picture = viewer.Picture_large->Image().copy();
            page.PaintPicture(picture, g_Margin_Left + static_cast<double>(column) * grid.step,
                              grid.top + row * grid.row_step, grid.width, grid.height);
            Non_dependant::Do_Sleep(Picture_Wait_ms, 0);
        }
        trap.line = 60;
        // A completed series leaves the viewer at field 0, not at the field it started from.
        show_field(viewer, 0);
    });
    // A series that failed leaves the viewer where the operator had it.
    if (!done) show_field(viewer, field_before);
}

void Handle_Print_results() {
    if (!Viewer_Printing::Check_File_Open()) return;
    Print_Result_Sheet::Print_Results(Window_Registry::Form<Frm_results>(), false);
}

void Handle_Print_Single() {
    if (Viewer_Printing::Check_File_Open()) PrintSingle();
}

void Handle_Print_Series() {
    Error_Trap("handle_print_series of Form Frm_kanot_2").run([] {
        if (!Viewer_Printing::Check_File_Open()) return;
        Print_Result_Sheet::Print_Results(Window_Registry::Form<Frm_results>(), true);
        Non_dependant::Do_Sleep(Series_Events_ms, -1);
        Form_RNX_preview* preview = Window_Registry::Find<Form_RNX_preview>();
        // Focus goes to the preview only when jobs go there and its window is already showing;
        // Find does not load it for this.
        if (Module_canoe::b_Print_Preview && preview && preview->isVisible()) {
            preview->activateWindow();
            preview->setFocus();
        }
    });
}

}  // namespace Print_Finish_Pictures
