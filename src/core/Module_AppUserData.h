#pragma once
// The per-user application-data folder of the module Module_AppUserData:
// $XDG_DATA_HOME/Kestrova (default ~/.local/share/Kestrova), made when missing.
#include <string>

namespace Module_AppUserData {

// The application-data folder. When it can be neither found nor made, a built program
// (b_Compiled) shows "Error in AppuserData module" and gives an empty text, which callers
// must take as the failure it is; in a development run the failure reaches the caller.
std::string Get_AppData_Folder();

}  // namespace Module_AppUserData
