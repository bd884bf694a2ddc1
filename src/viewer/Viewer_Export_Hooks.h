#pragma once
// What the frame export takes from the result procedures, which live above the viewer:
// the heat text of a recording's file name. The program's installation connects it; not
// connected, the heat text is empty.
#include <functional>
#include <string>
#include <string_view>

namespace Viewer_Export_Hooks {

using Heat_Number_Hook = std::function<std::string(std::string_view file_name)>;

// Replaces the hook (an empty function disconnects it).
void Set_Heat_Number_Hook(Heat_Number_Hook hook);

// Module_canoe.Heat_number_from_Filename of the name; empty when not connected.
std::string Heat_number_from_Filename(std::string_view file_name);

}  // namespace Viewer_Export_Hooks
