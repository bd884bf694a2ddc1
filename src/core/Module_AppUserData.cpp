/*
 * Fetches the path under Helper_Trap, so a failure that the trap swallows leaves the returned text
 * as it began, empty.
 */
#include "core/Module_AppUserData.h"

#include "core/Helper_Trap.h"
#include "platform/paths.h"

namespace Module_AppUserData {

std::string Get_AppData_Folder() {
    std::string folder;
    Helper_Trap::run(
        Helper_Trap::When::Compiled_only,
        [&] { folder = platform::paths::app_data_folder().string(); },
        [](const Helper_Trap::Failure&) { return std::string("Error in AppuserData module"); });
    return folder;
}

}  // namespace Module_AppUserData
