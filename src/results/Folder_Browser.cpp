/*
 * Turns a stored folder text into a place to start, asks the operator for a folder, and returns
 * the answer in a form that a file name can be appended to. Choose sets up a browser and calls
 * Browse, which takes its start from Starting_Folder; both results pass through With_Separator.
 */
#include "results/Folder_Browser.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "platform/prompts.h"

namespace {

namespace fs = std::filesystem;

bool Is_Folder(const fs::path& path) {
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be examined counts as no folder, and
    // the climb goes on.
    return fs::is_directory(path, ec);
}

}  // namespace

std::string Folder_Browser::With_Separator(std::string_view folder) {
    std::string text(folder);
    if (!text.empty() && text.back() != '/') text += '/';
    return text;
}

std::string Folder_Browser::Starting_Folder(std::string_view configured) {
    std::string text(configured);
    std::replace(text.begin(), text.end(), '\\', '/');
    fs::path folder(text);
    if (folder.is_absolute()) {
        // With only "/data" present, "/data/heats/day1" takes two steps up and gives "/data/". The
        // root is its own parent, so the second test ends the loop there.
        for (; !folder.empty(); folder = folder.parent_path()) {
            if (Is_Folder(folder)) return With_Separator(folder.lexically_normal().string());
            if (folder == folder.parent_path()) break;
        }
    }
    // Relative and empty texts come straight here.
    try {
        return With_Separator(platform::paths::home_folder().string());
    } catch (...) {
        return "/";
    }
}

std::string Folder_Browser::Browse() const {
    platform::prompts::File_Request request;
    request.title = "Select folder";
    request.folder = Starting_Folder(start_);
    request.owner = owner_;
    request.folder_options = {.new_folders = new_folders_,
                              .folders_only = folders_only_,
                              .resolve_links = resolve_links_,
                              .own_dialog = own_dialog_};
    const auto chosen = platform::prompts::choose_folder(request);
    if (!chosen || chosen->empty()) return {};
    return With_Separator(*chosen);
}

std::string Folder_Browser::Choose(QWidget* owner, std::string_view start_folder) {
    Folder_Browser browser;
    browser.Owner_hWnd(owner);
    browser.Start_Folder(start_folder);
    browser.New_Folder_Button(true);
    browser.Folders_Only(true);
    browser.Resolve_Links(true);
    browser.Own_Dialog(true);
    return browser.Browse();
}
