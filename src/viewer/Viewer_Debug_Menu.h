#pragma once
// The viewer's "Debug" menu of test commands for development runs (the window's load
// shows it only while failures are not trapped): small probes (a trace line, the window's
// place in its caption, a message), switches of window features (rotation, full screen,
// taskbar, the picture's visibility, the frame export window), and commands of other
// parts (file copy and rename, clearing the results, setting the rotation and event name
// of the open recording). Also the window's members that only development code calls.
//
// Items that have no function are disabled with a tool tip saying so. The field
// navigation items ("Play deinterlaced", "Show frame", "Step forward"), "Test_lane" and
// "Display X,Y" belong to the parts that own those features and are not touched here.
#include <array>
#include <cstdint>
#include <string>

class Frm_kanot_2;

namespace Viewer_Debug_Menu {

// Connects the Debug items of the window to their commands.
void Connect(Frm_kanot_2& form);

// ---- Members of the window for development code ----
// Saves the shown picture as a JPEG file (Viewer_Save_Jpeg); False after a failure, which
// it reports.
bool Save_Jpeg(Frm_kanot_2& form, const std::string& file_name);
// Sets the window's two camera counters to 99.
void Set_Camera_Counters_High(Frm_kanot_2& form);
std::array<int16_t, 2> Camera_Counters(const Frm_kanot_2& form);
// Show_goalline of the open recording := True, in its header document only.
void Show_Goalline_On();
// Calls the empty completion routine of the asynchronous writes.
void Completion_Noop();
// The handler of a test item the menu does not carry: arms and disarms trapping only.
void item_test_box_Click();
// Writes into the hidden label Lbl_DVevents the milliseconds since its previous run (the
// tick itself at the first run).
void wait_timer_Timer(Frm_kanot_2& form);

}  // namespace Viewer_Debug_Menu
