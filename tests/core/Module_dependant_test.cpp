/*
 * Tests the file helpers against real files in a temporary home: FileExists and FolderExists must
 * tell the two kinds apart, and Delete_File must report truthfully whether it removed a file. Its
 * second argument suppresses the message about a read-only file but does not change the result.
 * Several tests also check that no prompt appeared.
 */
#include "core/Module_dependant.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_home.h"

namespace {

using namespace Module_dependant;
namespace fs = std::filesystem;

class Module_dependant_Test : public test_support::Temp_Home_Test {
  protected:
    fs::path make_file(const char* name) {
        const fs::path p = home() / name;
        test_support::write_file(p, "data");
        return p;
    }
};

TEST_F(Module_dependant_Test, FileAndFolderTests) {
    const fs::path file = make_file("heat.ve2");
    // The dot makes the folder look like a file name with an extension, so the kind has to come
    // from the file system and not from the text.
    fs::create_directories(home() / "race.2013");
    EXPECT_TRUE(FileExists(file.string()));
    EXPECT_FALSE(FileExists((home() / "race.2013").string())) << "a folder is no file";
    EXPECT_FALSE(FileExists((home() / "missing.ve2").string()));
    EXPECT_FALSE(FileExists(""));
    // A path that continues below a regular file cannot be resolved. The answer is a plain false
    // and not an error.
    EXPECT_FALSE(FileExists((file / "below").string()));

    EXPECT_TRUE(FolderExists((home() / "race.2013").string()));
    EXPECT_TRUE(FolderExists(home().string() + "/"));
    EXPECT_FALSE(FolderExists(file.string()));
    EXPECT_FALSE(FolderExists((home() / "missing").string()));
    EXPECT_FALSE(FolderExists(""));
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Module_dependant_Test, DeleteRemovesAnExistingFile) {
    for (const bool quiet : {false, true}) {
        // The file is created anew on each pass because the previous one deleted it.
        const fs::path file = make_file("heat.ve2");
        EXPECT_TRUE(Delete_File(file.string(), quiet)) << quiet;
        EXPECT_FALSE(fs::exists(file)) << quiet;
    }
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Module_dependant_Test, DeleteOfNoFileIsFalseWithoutAMessage) {
    fs::create_directories(home() / "folder");
    for (const bool quiet : {false, true}) {
        EXPECT_FALSE(Delete_File((home() / "missing.ve2").string(), quiet));
        // The folder is empty, and std::filesystem::remove would delete such a folder, so
        // Delete_File has to rule out folders beforehand.
        EXPECT_FALSE(Delete_File((home() / "folder").string(), quiet));
        EXPECT_FALSE(Delete_File("", quiet));
    }
    EXPECT_TRUE(fs::is_directory(home() / "folder"));
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Module_dependant_Test, ReadOnlyFileStaysAndSaysSo) {
    const fs::path file = make_file("locked.ve2");
    // On POSIX systems, removing a file depends on the permissions of its folder and not on its
    // own. The file stays only if Delete_File looks at the file's write permission itself.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    prompts->answer_message(platform::prompts::Answer::OK);
    EXPECT_FALSE(Delete_File(file.string(), false));
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Could not delete file: " + file.string() +
                                       ", the file is probably read-only!"});
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(Module_dependant_Test, QuietDeleteOfAReadOnlyFileReportsItIsStillThere) {
    const fs::path file = make_file("locked.ve2");
    fs::permissions(file, fs::perms::owner_read);
    // The quiet form still returns false, so a caller can notice that the file remains.
    EXPECT_FALSE(Delete_File(file.string(), true));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(prompts->shown().empty());
}

}  // namespace
