#pragma once
// The printer page that every printout is laid out on: whether a printer is there, the
// size of its page, the four page margins the viewer's load derives from it, and the
// footer line every printed page carries. Lengths are twips (1/1440 inch).
#include <cstdint>
#include <string>

namespace Module_canoe {

inline int16_t g_Printer_Count = 0;  // 1 when there is a printer to print on, else 0
inline int16_t g_Page_Width = 0;
inline int16_t g_Page_Height = 0;
inline float g_Margin_Left = 0;
inline float g_Margin_Top = 0;
inline float g_Margin_Right = 0;  // coordinates of the frame's edges, not widths
inline float g_Margin_Bottom = 0;
inline std::string g_Print_Footer;  // empty while no printer was found

// The page used when no printer is installed or its page cannot be read.
inline constexpr int16_t Default_Page_Width = 11904;
inline constexpr int16_t Default_Page_Height = 16834;

// Sets g_Printer_Count, and g_Page_Width and g_Page_Height to the default printer's
// page, or to 11904 x 16834 when there is none or its page size cannot be taken (a
// page beyond 32767 twips). Never fails.
void Check_Printer();

// Margins from the page: 0.05 and 0.95 of the width, 0.02 and 0.95 of the height.
void Set_Print_Margins();

// With a printer: g_Print_Footer := "Printed by Kestrova at: " + date and time +
// " /" + g_Version_Stamp + " /Computer: " + computer name + " /Printer: " + the
// printer's name. Without one nothing changes.
void Make_Print_footer();

void Reset_Printer_Globals();

}  // namespace Module_canoe
