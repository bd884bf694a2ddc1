// The folder chooser as its three callers use it: the window it is modal to, the folder it
// starts in, its switches, and the path it gives back (always ending in "/", empty on
// cancel).
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <string>

#include "results/Folder_Browser.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

class Folder_Browser_Test : public test_support::Temp_Home_Test {};

TEST_F(Folder_Browser_Test, A_chosen_folder_comes_back_ending_in_a_separator) {
    const fs::path results = home() / "results";
    fs::create_directories(results);
    QWidget owner;
    // The answer is queued before the call, because Choose asks and returns within one statement.
    // It is queued without a trailing "/", so the comparison shows Choose adding it.
    prompts->answer_file(results.string());

    EXPECT_EQ(Folder_Browser::Choose(&owner, results.string()), results.string() + "/");

    ASSERT_EQ(prompts->file_requests().size(), 1u);
    const auto& request = prompts->file_requests()[0];
    EXPECT_EQ(prompts->shown()[0].kind, "folder");
    EXPECT_EQ(request.owner, &owner);
    // The dialog also receives its starting folder with "/" added, though it was passed in without
    // one.
    EXPECT_EQ(request.folder, results.string() + "/");
    EXPECT_TRUE(request.folder_options.new_folders);
    EXPECT_TRUE(request.folder_options.folders_only);
    EXPECT_TRUE(request.folder_options.resolve_links);
    EXPECT_TRUE(request.folder_options.own_dialog);
}

TEST_F(Folder_Browser_Test, Cancel_gives_an_empty_text) {
    prompts->answer_file(std::nullopt);
    EXPECT_EQ(Folder_Browser::Choose(nullptr, home().string()), "");
}

TEST_F(Folder_Browser_Test, A_path_with_its_separator_or_the_root_is_given_unchanged) {
    // Answers are used in the order they were queued, one for each Choose. "/" already ends in a
    // separator, so adding another blindly would give "//".
    prompts->answer_file("/");
    prompts->answer_file("/srv/share/");
    EXPECT_EQ(Folder_Browser::Choose(nullptr, "/"), "/");
    EXPECT_EQ(Folder_Browser::Choose(nullptr, "/"), "/srv/share/");
}

TEST_F(Folder_Browser_Test, It_starts_in_the_nearest_existing_folder_or_at_home) {
    fs::create_directories(home() / "regatta");
    const std::string home_folder = home().string() + "/";
    const struct {
        std::string configured;
        std::string start;
    } cases[] = {
        {(home() / "regatta").string(), home_folder + "regatta/"},
        {(home() / "regatta/gone/deeper/").string(), home_folder + "regatta/"},
        {"C:\\", home_folder},  // a value stored on Windows
        {"N/A", home_folder},
        {"", home_folder},
    };
    // "regatta/gone/deeper/" climbs past two missing levels to "regatta/", while the last three
    // values lead to no existing folder and fall back to home. Each round cancels because only the
    // request matters, and back() picks this round's request from the growing list.
    for (const auto& c : cases) {
        prompts->answer_file(std::nullopt);
        Folder_Browser::Choose(nullptr, c.configured);
        EXPECT_EQ(prompts->file_requests().back().folder, c.start) << c.configured;
    }
    // A folder written with "\" separators is read with "/".
    std::string windows_form = (home() / "regatta").string();
    // The leading "/" is turned round as well, so the text is not an absolute path until it is
    // converted back. Starting_Folder is called directly, with no dialog answer queued.
    std::replace(windows_form.begin(), windows_form.end(), '/', '\\');
    EXPECT_EQ(Folder_Browser::Starting_Folder(windows_form), home_folder + "regatta/");
}

}  // namespace
