#pragma once
// The viewer's File submenu "Open Newest File": its four entries name the newest
// recordings (own containers above 1 MiB) of the folder opened from last ("last_dir" of
// the settings), newest first; choosing one opens it.
#include <array>
#include <string>
#include <vector>

class Frm_kanot_2;

namespace Viewer_Recent_Files {

inline constexpr int Entry_Count = 4;
// The one entry shown when the folder gives no list at all.
inline constexpr const char* No_Files = "[no files]";

// The file names the entries take from the folder's listing (fso_Youngest_files: a
// stamp of 19 characters, then the name; empty for other files): "[no files]" and three
// empty names for an empty listing, else the names of the first four listed (empty ones
// stay empty).
std::array<std::string, Entry_Count> Entry_Names(const std::vector<std::string>& listing);

// Run as the submenu opens: g_Folders.Recording_Folder := "last_dir", and the entries
// name the newest recordings there.
void Update_Recent_Files(Frm_kanot_2& form);

// The file name entry `index` (0 to 3) holds; empty for an empty entry.
std::string Entry_Name(const Frm_kanot_2& form, int index);

// Opens the recording entry `index` names, in Recording_Folder; nothing for an empty
// entry. Trapped ("item_open_newest_Click of Form Frm_kanot_2").
void item_Open_Newest_Click(Frm_kanot_2& form, int index);

}  // namespace Viewer_Recent_Files
