#pragma once
// The viewer window's result members, beneath the window: loading heat 1's lane results
// from the open recording's header, copying them into places, ranking them, and the full
// rebuild that every change of a result ends in. The members act on the recording object
// they are given; the forms without one act on the viewer's (obj_AVI). Each member traps its own
// failures and reports them with its name "of Form Frm_kanot_2"; what was done before a failure
// stays done.
#include <cstdint>

class cls_AVI_handler;

namespace Viewer_Results {

// Fills the 16 lane records of Lane_all_Heats_Array from heat `heat` of the header (every
// caller passes 1; the records go into the table's heat-1 row whatever the heat): record
// L gets lane L, its stored time (0, as a new or cleared header holds, reads as
// Time_Empty), click tick and goal field. A missing lane record ends the load; the lanes
// before it are loaded, the others keep what they held.
void Load_All_Heats_Array_from_File(cls_AVI_handler& obj_AVI, int16_t heat);

// Lane_Active_Heat_Array := the lane table in lane order: place L + 1 takes lane L.
void Copy_Active_Heat();

// Ranks Lane_Active_Heat_Array in place: ascending by time (real times, then DSQ, DNS,
// DNF, empty lanes last); equal times by the earlier attachment (smaller click tick);
// records equal in both keep their order, which after the copy is lane order.
void Lane_Active_Heat_Array_Sort();

// The rebuild from the header: load heat 1, copy, take g_Start_Correction from heat 1,
// rank, then refresh the displays (Result_Display_Hooks) in the order: correction,
// clearing the result rows, filling them, the overlay, the current field.
void Complete_Result_Array(cls_AVI_handler& obj_AVI);

// The load and the rebuild on the viewer's recording object (Module_recording::obj_AVI),
// as the windows call them.
void Load_All_Heats_Array_from_File(int16_t heat);
void Complete_Result_Array();

}  // namespace Viewer_Results
