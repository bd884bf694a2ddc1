#pragma once
// The canoe module's result procedures: storing the lane table into heat 1 of the open
// recording's header, clearing every result, and looking places, lanes and goal fields up
// in the ranked table. Storing and clearing act on the recording object they are given;
// the forms without one act on the viewer's (obj_AVI).
#include <cstdint>

class cls_AVI_handler;

namespace Module_canoe {

// Writes time, click tick and goal field of lanes 0 to 15 of the lane table into heat 1
// of the header, then rewrites the header in the file once (that rewrite reports its own
// failures). Traps nothing: a failure goes to the caller.
void Update_File_from_Array(cls_AVI_handler& obj_AVI);

// Sets time, click tick and goal field of every lane to 0 (the lane numbers stay), stores
// that when a recording is open, and rebuilds the ranking and its displays in every case.
// Asks nothing and does not test for a read-only recording: its callers do.
void Clear_All_Results(cls_AVI_handler& obj_AVI);

// The same two on the viewer's recording object (Module_recording::obj_AVI).
void Update_File_from_Array();
void Clear_All_Results();

// The place (1 to 16) of the first ranked record of that lane, or 0 when that record holds
// a status code or no result, or when no place holds the lane.
int16_t Lane_To_Place(int16_t lane);

// The goal field stored at a place; 0 for a place outside 1 to 16 (the value is rounded
// to a whole number first) and for a value that is no number. Never reports.
int32_t Go_to_Goal_field(double place);

// The first of the places 1 to col_Lanes.Count (at most 16) whose record holds the lane;
// 0 when none does.
int16_t Find_Place(double lane);

}  // namespace Module_canoe
