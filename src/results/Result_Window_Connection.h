#pragma once
// Connects the result window to the viewer: the viewer loads it by name beside itself,
// every rebuild of the ranking blanks its rows and fills them again, and opening and
// closing a recording in the viewer rank the heat into it and clear it.
namespace Result_Window_Connection {

// Installs the loader of "Frm_results", the Clear_Results and Fill_Results display hooks
// (the other display hooks stay as they are) and the result hooks of the viewer's
// opening and closing (its marathon and capture hooks stay as they are).
void Connect();

}  // namespace Result_Window_Connection
