#pragma once
// The viewer's hidden "Specials" menu: converting an old single-file recording, the header
// report, deleting the open recording, patching single header fields of the open
// recording (heat start, heat ID, event name, lane count, display flags), renaming the
// settings file, and small tests of the printer, the error report, the disk, the clock
// and the file association. Also the window's two file procedures that the Debug menu
// uses, rename_file and File_Copy.
//
// Every command acts on the viewer's recording object (obj_AVI), except the conversion,
// which makes a recording object of its own.
#include <string>

class Frm_kanot_2;

namespace Viewer_Service_Menu {

// Connects the Specials items of the window to their commands; the items without a
// function are disabled with a tool tip that says so.
void Connect(Frm_kanot_2& form);

// The tool tip of an item that has no function.
inline constexpr const char* No_Function_Tip = "This command has no function in this program.";

// Asks for a new name for the file at `old_path` ("New filename?", title "Name change",
// the old path proposed) and renames the file. An existing file of the new name is
// replaced only when the operator agrees; cancelling, or giving the old name, does
// nothing. The viewer keeps showing the old path. Failures are reported under
// "rename_file of Form frm_kanot_2".
void rename_file(Frm_kanot_2& form, const std::string& old_path);

// Copies the last captured recording (g_Last_Captured_File) into the copy folder, under
// its own file name, letting pending events run while it copies; then waits 2 s. A
// missing copy folder shows "Can't find destination folder for file copy!"; a failed
// copy "Copy Failed" (no part of the copy is left under the target name). An existing
// copy is replaced only when the operator agrees. A call while a copy runs is dropped.
void File_Copy(Frm_kanot_2& form);

}  // namespace Viewer_Service_Menu
