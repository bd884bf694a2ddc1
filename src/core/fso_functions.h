#pragma once
// Folder listings of the module fso_functions.
#include <string>
#include <string_view>
#include <vector>

namespace fso_functions {

// Size a recording must exceed to be listed: 1 MiB.
inline constexpr long long Youngest_Files_Min_Size = 1'048'576;

// The recordings of the folder, newest first: one slot per file of the folder; a file
// whose suffix is exactly "ve2" and whose size is above 1 MiB fills a slot with its
// last-change time "yyyy-mm-dd hh:nn:ss" (19 characters) followed directly by its name;
// the slots of the other files stay empty and sort behind. No slots at all for an empty
// folder text, a missing folder or a folder without files. A failure (a folder of more
// than 32,767 files, an unreadable folder) is reported as "fso_Youngest_files of Module
// fso_functions" in a built program and gives no slots.
std::vector<std::string> fso_Youngest_files(std::string_view folder);

}  // namespace fso_functions
