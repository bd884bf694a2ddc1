/*
 * Checks that replace_file puts new content in place of a file as a whole and leaves nothing else
 * changed. Its result converts to true on failure, so EXPECT_FALSE means success here.
 */
#include "platform/replace_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_home.h"

namespace {
namespace fs = std::filesystem;

using Replace_File_Test = test_support::Temp_Home_Test;

// Directory iteration has no fixed order, so the caller looks at each name instead of comparing
// the list.
std::vector<std::string> folder_entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    return names;
}

TEST_F(Replace_File_Test, NewAndReplacedFilesLeaveNoTemporaryFileBehind) {
    const fs::path file = home() / "store.txt";
    EXPECT_FALSE(platform::replace_file(file, "first"));
    EXPECT_EQ(test_support::read_file(file), "first");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));

    // Rights narrower than the 0644 of a new file would show up as lost if the replacement simply
    // got the default ones.
    fs::permissions(file, fs::perms(0600));
    EXPECT_FALSE(platform::replace_file(file, std::string("second\0", 7)));
    EXPECT_EQ(test_support::read_file(file), std::string("second\0", 7));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600)) << "the file keeps its rights";
    for (const std::string& name : folder_entries(home())) {
        EXPECT_FALSE(name.starts_with(".store.txt")) << name;
    }
}

TEST_F(Replace_File_Test, ALinkKeepsPointingAtTheReplacedFile) {
    const fs::path target = home() / "real.txt";
    const fs::path link = home() / "link.txt";
    test_support::write_file(target, "old");
    fs::create_symlink(target, link);
    // Renaming a new file onto the link itself would turn the link into a plain file and leave
    // real.txt with "old".
    EXPECT_FALSE(platform::replace_file(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test_support::read_file(target), "new");
}

TEST_F(Replace_File_Test, FailuresLeaveTheTargetAsItWas) {
    // A missing parent folder is an error and is not created on the way.
    EXPECT_TRUE(platform::replace_file(home() / "missing" / "file.txt", "x"));
    EXPECT_FALSE(fs::exists(home() / "missing"));

    const fs::path folder = home() / "a folder";
    fs::create_directories(folder);
    EXPECT_TRUE(platform::replace_file(folder, "x"));
    EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
