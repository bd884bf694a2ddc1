/*
 * Checks that the folder functions follow the environment as it stands at the call, create the
 * application folders they return and report a folder that cannot be made as a VbError.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/vb_error.h"
#include "support/temp_home.h"

namespace {
namespace fs = std::filesystem;

using Paths_Test = test_support::Temp_Home_Test;

TEST_F(Paths_Test, FoldersFollowTheEnvironmentAndAreCreated) {
    EXPECT_EQ(platform::paths::home_folder(), home());
    // The call itself makes the folder, so it must come before the is_directory check.
    EXPECT_EQ(platform::paths::app_data_folder(), data_home() / "Kestrova");
    EXPECT_TRUE(fs::is_directory(data_home() / "Kestrova"));
    EXPECT_EQ(platform::paths::data_folder(), home() / "Kestrova_Data");
    EXPECT_TRUE(fs::is_directory(home() / "Kestrova_Data"));
    EXPECT_EQ(platform::paths::runtime_folder(), runtime_dir());
}

TEST_F(Paths_Test, DefaultsWithoutXdgVariables) {
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::paths::app_data_folder(), home() / ".local" / "share" / "Kestrova");
    EXPECT_EQ(platform::paths::runtime_folder(), platform::paths::temp_folder());
}

TEST_F(Paths_Test, FolderThatCannotBeMadeIsAFailureNamingIt) {
    const fs::path blocked = home() / "blocked";
    test_support::write_file(blocked, "a file, not a folder");
    // A plain file now stands where the parent folder should be, so no folder can be created below
    // it.
    setenv("XDG_DATA_HOME", blocked.c_str(), 1);
    try {
        platform::paths::app_data_folder();
        // Without this the test would pass when nothing is thrown.
        FAIL() << "expected a failure";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), 76);
        EXPECT_NE(e.description().find(blocked.string()), std::string::npos);
    }
}

}  // namespace
