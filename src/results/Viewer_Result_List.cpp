/*
 * Carries the ranked heat table to the result window and the lane marks. Make_Result_List turns
 * Lane_Active_Heat_Array into row texts and lane times, and Fill_Results copies these out. The
 * table must be loaded and ranked beforehand, and old rows blanked by Clear_Results, which is the
 * order Complete_Result_Array keeps. m_Timed_Places is shared with the viewer code, which reads it
 * after a fill.
 */
#include "results/Viewer_Result_List.h"

#include <algorithm>

#include "core/Error_Trap.h"
#include "core/Module_canoe_globals.h"
#include "core/Window_Registry.h"
#include "recording/cls_AVI_handler.h"
#include "recording/obj_AVI.h"
#include "results/Frm_results.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Result_List.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_lanes.h"

namespace Viewer_Result_List {
namespace {

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

void Show_Rows(const std::vector<Result_Row_Texts>& rows, Frm_results& window) {
    // With 16 entries and 12 labels, rows 0 to 11 are written. The lane, time and delta labels are
    // taken to be as many as the rank labels.
    const std::size_t shown = std::min(rows.size(), window.Lbl_result_rank.size());
    for (std::size_t row = 0; row < shown; ++row) {
        const Result_Row_Texts& texts = rows[row];
        window.Lbl_result_rank[row]->setText(qtext(texts.rank));
        window.Lbl_result_lane[row]->setText(qtext(texts.lane));
        // A missing text is not an empty one: the label is left as it is.
        if (texts.time) window.Lbl_result_time[row]->setText(qtext(*texts.time));
        if (texts.delta) window.Lbl_result_delta_time[row]->setText(qtext(*texts.delta));
    }
}

}  // namespace

void Fill_Results(cls_AVI_handler& obj_AVI, Frm_results& window) {
    Error_Trap trap("Fill_Results", "Form", "Frm_kanot_2");
    trap.run([&] {
        trap.line = 10;
        // Reset before the file check, so that a closed recording leaves no old count behind.
        Module_canoe::m_Timed_Places = 0;
        if (!obj_AVI.File_open()) return;
        trap.line = 20;
        // The loop below touches just the marks whose lane has an entry; others would keep the
        // time of an earlier fill.
        Module_canoe::Clear_Lane_Times();
        trap.line = 30;
        // The correction is passed as a function, so the header is read when the list asks for it.
        const Result_List list = Make_Result_List(Module_canoe::Lane_Active_Heat_Array,
                                                  [&] { return obj_AVI.Heat_Start_Correction(1); });
        trap.line = 40;
        Show_Rows(list.rows, window);
        trap.line = 50;
        for (const Lane_Mark_Time& entry : list.lane_times) {
            // No break on a match: marks sharing a lane number all get the time, and an entry
            // without a mark is passed over.
            for (Cls_lane& mark : Module_canoe::col_Lanes) {
                if (mark.Lane_number() == entry.lane) mark.time(entry.time);
            }
        }
        // Set after the marks, so a failure before this point leaves the count at 0.
        Module_canoe::m_Timed_Places = list.timed_places;
        trap.line = 60;
        window.Lbl_capture_time->setText(qtext(obj_AVI.Creation_Date()));
        window.Lbl_heat->setText(qtext(obj_AVI.Heat_ID(1)));
    });
}

void Fill_Results() {
    Fill_Results(Module_recording::obj_AVI(), Window_Registry::Form<Frm_results>());
}

void Clear_Results(Frm_results& window) {
    Error_Trap trap("Clear_Results", "Form", "Frm_kanot_2");
    trap.run([&] {
        // This is the window's own member, not a call back into this function.
        window.Clear_Results();
        window.Lbl_heat->clear();
    });
}

void Clear_Results() {
    Clear_Results(Window_Registry::Form<Frm_results>());
}

void Set_Captions(cls_AVI_handler& obj_AVI, Frm_results& window) {
    Error_Trap trap("Set_Captions", "Form", "Frm_kanot_2");
    trap.run([&] {
        // The recording is asked for its event name just when a file is open.
        const std::string name =
            obj_AVI.File_open() ? obj_AVI.Event_name() : Module_canoe::g_Event_Name;
        window.Lbl_event_name->setText(qtext(name));
    });
}

void Set_Captions() {
    Set_Captions(Module_recording::obj_AVI(), Window_Registry::Form<Frm_results>());
}

}  // namespace Viewer_Result_List
