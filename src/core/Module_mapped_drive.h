#pragma once
// The network share behind a folder, for the result window's "Get mapped drive" debug
// command. Mount points stand in for drive letters: a network file system mounted at a
// folder is what a mapped drive was.
#include <string>
#include <string_view>
#include <vector>

#include "core/Mount_Table.h"

namespace Module_mapped_drive {

// The network path the mount point `device` is connected to ("//server/share"), or an
// empty text. Shows (information icon, OK only) and gives an empty text for:
// "Error: Not Connected" (a mount point of a local file system),
// "Error: Bad Device" (no mount point: not a folder, or a folder within a mount),
// "Error: More Data" (a network path of 255 characters or more), and the failure's
// description when the mount table cannot be read.
std::string Get_Network_Path(std::string_view device);
// The same on a given mount table (tests).
std::string Get_Network_Path(std::string_view device,
                             const std::vector<Mount_Table::Mount>& mounts);

// The share name of the mount that holds `path` followed directly by the unchanged path:
// "//server/share" + "/mnt/results/heat1"; for a path on a local file system the share
// name is empty and the result is the path itself. Traps nothing: a path that is not
// absolute raises "Invalid procedure call or argument" (5), an unreadable mount table
// "Device unavailable" (68).
std::string Get_Share_Name(std::string_view path);
std::string Get_Share_Name(std::string_view path, const std::vector<Mount_Table::Mount>& mounts);

}  // namespace Module_mapped_drive
