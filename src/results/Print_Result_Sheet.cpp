/*
 * Collects the ranked rows of a heat, formats them as fixed-width lines and prints them as one
 * job. Print_Results drives the rest: it sets the title, has the window draw the static content,
 * and only then uses g_Print_Target and g_Header_Bottom for the heading and the table. The y below
 * the table is stored in the window before the optional picture series is started. A run that does
 * not get through to Printer_End is dropped with Printer_Abort.
 */
#include "results/Print_Result_Sheet.h"

#include "core/Error_Trap.h"
#include "core/Module_canoe_globals.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "recording/obj_AVI.h"
#include "results/Frm_results.h"
#include "results/Module_canoe_print.h"
#include "results/Module_canoe_print_globals.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Print_Finish_Pictures.h"
#include "results/Print_Surface.h"
#include "results/Result_List.h"
#include "viewer/Module_canoe_printer.h"

namespace Print_Result_Sheet {
namespace {

// Pads by byte count, which equals the printed width for plain digits: "2" in a width of 3 gets
// two blanks in front.
std::string right_aligned(const std::string& text, std::size_t width) {
    if (text.size() >= width) return text;
    return std::string(width - text.size(), ' ') + text;
}

std::string label_text(const QLabel* label) {
    return label->text().toStdString();
}

}  // namespace

std::vector<Row> Sheet_Rows(const Frm_results& window) {
    std::vector<Row> rows;
    // One index runs through all four label arrays, so each must be at least as long as the rank
    // array.
    for (std::size_t i = 0; i < window.Lbl_result_rank.size(); ++i) {
        Row row{label_text(window.Lbl_result_rank[i]), label_text(window.Lbl_result_lane[i]),
                label_text(window.Lbl_result_time[i]), label_text(window.Lbl_result_delta_time[i])};
        // An unfilled row means the ranking ended inside the window, so the recording is not
        // consulted at all.
        if (row.place.empty()) return rows;
        rows.push_back(std::move(row));
    }
    // The window shows twelve rows; a heat of more lanes goes on in the ranking.
    const cls_AVI_handler& recording = Module_recording::obj_AVI();
    if (!recording.File_open()) return rows;
    const Result_List list = Make_Result_List(Module_canoe::Lane_Active_Heat_Array,
                                              [&] { return recording.Heat_Start_Correction(1); });
    // Goes on after the rows already taken: with twelve from the window it starts at index 12, the
    // 13th entry. This relies on the window showing the same ranking in the same order.
    for (std::size_t i = rows.size(); i < list.rows.size(); ++i) {
        const Result_Row_Texts& texts = list.rows[i];
        if (texts.rank.empty()) break;
        rows.push_back({texts.rank, texts.lane, texts.time.value_or(""), texts.delta.value_or("")});
    }
    return rows;
}

std::string Sheet_Line(const Row& row) {
    // Place 1 in lane 4 gives 12 characters: four blanks-and-digit for the place, six for the
    // lane, two blanks.
    const std::string start = " " + right_aligned(row.place, 3) + right_aligned(row.lane, 6) + "  ";
    if (row.time == "DSQ") return start + " Disqualified";
    if (row.time == "DNF") return start + " Did not finish";
    if (row.time == "DNS") return start + " Did not start";
    return start + row.time + "  " + row.gap;
}

void Print_Results(Frm_results& window, bool pictures) {
    using namespace Module_canoe;
    Error_Trap trap("Print_Results", "Form", "Frm_results");
    // Tells a refused header from an error: the return below leaves only the lambda, not this
    // function.
    bool stopped = false;
    const bool ran = trap.run([&] {
        trap.line = 10;
        const std::string heat = Module_recording::obj_AVI().Heat_ID(1);
        const std::string kind = pictures ? "Series" : "Results";
        Set_Print_Title(g_Event_Name + " Heat: " + heat + " " + kind);
        trap.line = 20;
        if (!window.Print_Static_Content()) {
            stopped = true;
            return;
        }
        Print_Surface& page = *g_Print_Target;
        trap.line = 30;
        mTrace::Trace_String("*Print_Results " + std::to_string(vb::CInt(g_Margin_Left)) + "," +
                             std::to_string(vb::CInt(g_Margin_Right)) + "," +
                             std::to_string(vb::CInt(g_Margin_Top)) + "," +
                             std::to_string(vb::CInt(g_Margin_Bottom)));
        trap.line = 40;
        page.CurrentX = g_Margin_Left;
        page.CurrentY = g_Header_Bottom;
        page.FontSize(16);
        page.Print("Results for Heat: " + heat);
        page.FontSize(12);
        page.CurrentX = g_Margin_Left;
        // A lone CR LF splits into two empty lines, so these two calls move down four lines of
        // 12-point text.
        page.Print("\r\n");
        page.Print("\r\n");
        trap.line = 50;
        page.Set_Font("Courier New", 15);
        page.FontUnderline(true);
        page.CurrentX = g_Margin_Left;
        page.FontBold(true);
        page.Print("Place Lane       Time   Diff.");
        // Only the underline ends with the column heading; bold stays on for the rows.
        page.FontUnderline(false);
        trap.line = 60;
        for (const Row& row : Sheet_Rows(window)) {
            // Print leaves CurrentX at 0, so the margin has to be set again for each row.
            page.CurrentX = g_Margin_Left;
            page.Print(Sheet_Line(row));
        }
        trap.line = 70;
        page.CurrentY += 300;
        window.Y_Pos_After_Results = vb::CInt(page.CurrentY);
        trap.line = 80;
        if (pictures) Print_Finish_Pictures::Print_Series();
        trap.line = 90;
        Printer_End();
    });
    // A job that stopped leaves no half page for the next one.
    if (stopped || !ran) Printer_Abort();
}

}  // namespace Print_Result_Sheet
