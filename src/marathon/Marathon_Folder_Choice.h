#pragma once
// The folder chooser of the marathon window's front-office folder: the operator picks a
// folder, starting at the folder now configured. The chosen folder comes back ending with
// a path separator, since the front office's file name is appended to it directly.
#include <string>

class QWidget;

namespace Marathon_Folder_Choice {

// The chosen folder ending in "/", or an empty text when the operator cancels.
std::string Browse(QWidget& owner, const std::string& start_folder);

}  // namespace Marathon_Folder_Choice
