/*
 * Asks for a folder through the platform's prompt and evens out its ending.
 */
#include "marathon/Marathon_Folder_Choice.h"

#include "platform/prompts.h"

namespace Marathon_Folder_Choice {

std::string Browse(QWidget&, const std::string& start_folder) {
    platform::prompts::File_Request request;
    request.title = "Front office data folder";
    request.folder = start_folder;
    std::string folder = platform::prompts::choose_folder(request).value_or("");
    // An empty text stays empty: with a slash added, a cancel would read as the root folder.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace Marathon_Folder_Choice
