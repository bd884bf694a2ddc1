#pragma once
// The state of printing: where print jobs go (preview or printer), the surface they draw
// on, the title of the job under way and the first free line below the page header.
// Reset_Print_Globals puts everything back to the program's start (tests).
#include <cstdint>
#include <string>

class Print_Surface;
class Printer_Page;

namespace Module_canoe {

// True: jobs go to the preview; False: to the printer.
inline bool b_Print_Preview = true;
// The surface all printing draws on: the preview page or the printer; null until the
// result window has loaded.
inline Print_Surface* g_Print_Target = nullptr;
// The title of the current job; the application title while it prints.
inline std::string g_Print_Title;
// Twips: the first free y below the page header drawn last.
inline int16_t g_Header_Bottom = 0;

// The printer surface, one for the whole run.
Printer_Page& Printer();

void Reset_Print_Globals();

}  // namespace Module_canoe
