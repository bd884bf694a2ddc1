#pragma once
// The kind of drive a chosen folder lies on, as the result window's export block shows it
// beside the folder: "Removable" (a file system on a removable disk, such as a USB stick),
// "Local" (any other disk), or the share name of a network file system ("//server/share").
// Mount points stand in for drive letters: the drive is the file system holding the folder.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Mount_Table.h"

namespace Folder_Drive_Kind {

// The text for the folder; empty optional for the other kinds (CD, RAM disk), which leave
// the shown text as it was. A folder that cannot be examined (not an absolute path, no
// such folder, an unreadable mount table) gives the failure's description.
std::optional<std::string> Text(const std::string& folder);

// The same with the drive type (platform/drive_type numbers) and the mount table given.
std::optional<std::string> Text(const std::string& folder, int32_t drive_type,
                                const std::vector<Mount_Table::Mount>& mounts);

}  // namespace Folder_Drive_Kind
