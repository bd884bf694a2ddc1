#pragma once
// Connects the result window to the viewer: the viewer loads it by name beside itself,
// and every rebuild of the ranking blanks its rows and fills them again.
namespace Result_Window_Connection {

// Installs the loader of "Frm_results" and the Clear_Results and Fill_Results display
// hooks (the other display hooks stay as they are).
void Connect();

}  // namespace Result_Window_Connection
