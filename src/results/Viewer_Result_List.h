#pragma once
// The viewer window's result-list members, beneath the window: filling the result
// window's rows and the lane marks' times from the ranked table of the open heat,
// blanking the rows, and the event-name caption. The forms without arguments act on the
// viewer's recording object (obj_AVI) and the result window (loaded when needed). Each
// traps its own failures, reported with its name "of Form Frm_kanot_2"; what it wrote
// before a failure stays.
class cls_AVI_handler;
class Frm_results;

namespace Viewer_Result_List {

// m_Timed_Places := 0; without an open recording nothing else. Otherwise every lane mark's
// time := 0, then one row per ranked entry (place, lane, time less the heat's start
// correction or status code, gap to the winner), the ranked time on the mark of that lane,
// m_Timed_Places the count of real times, and the capture-time and heat labels from the
// header. The window shows the first 12 entries; later ones still set their marks' times
// and count. Blanks nothing: a row it does not reach keeps its text.
void Fill_Results(cls_AVI_handler& obj_AVI, Frm_results& window);
void Fill_Results();

// Blanks every row, the heat label and the capture-time label.
void Clear_Results(Frm_results& window);
void Clear_Results();

// The event-name label: the open recording's event name, else g_Event_Name.
void Set_Captions(cls_AVI_handler& obj_AVI, Frm_results& window);
void Set_Captions();

}  // namespace Viewer_Result_List
