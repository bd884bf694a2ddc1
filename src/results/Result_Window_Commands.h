#pragma once
// What the result window's commands do, beneath the window: whether a row leads to a goal
// field, and Clear all results with its questions. They act on the recording object they
// are given.
#include <cstdint>

class cls_AVI_handler;

namespace Result_Window_Commands {

// True when a recording is open and place row + 1 of the ranking holds a real race time
// (not a status code, not empty): a click on that row shows its goal field.
bool Row_Has_Goal_Field(const cls_AVI_handler& obj_AVI, int16_t row);

// Clear all results: without an open recording only a beep; a read-only recording only
// gets "Can´t alter this file, it is Read only!". Otherwise the operator is asked (OK and
// Cancel, Cancel the default) and on OK every lane's result is emptied, stored and the
// ranking rebuilt. After the question, whatever the answer, the lane marks lose their
// times and the overlay is redrawn. Traps nothing.
void Clear_all_results(cls_AVI_handler& obj_AVI);

}  // namespace Result_Window_Commands
