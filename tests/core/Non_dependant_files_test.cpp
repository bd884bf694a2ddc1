/*
 * Tests the splitting of paths, which works on the text alone and takes both slash and backslash
 * as separators, and the facts read from real files below a temporary home. Failures surface in
 * two ways: ParsePath shows a message and returns an empty text, while File_Size and
 * Last_Change_Stamp throw a platform::VbError.
 */
#include "core/Non_dependant_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "platform/vb_error.h"
#include "support/temp_home.h"

namespace {

using namespace Non_dependant;
namespace fs = std::filesystem;

TEST(File_Suffix, TextAfterTheLastDot) {
    struct Case {
        const char* path;
        const char* suffix;
    };
    // The suffix keeps its case and comes without the dot. A path with no dot, or with nothing
    // after the last one, gives an empty text.
    for (const Case c : {
             Case{"heat1.ve2", "ve2"},
             {"/home/race/heat1.VE2", "VE2"},
             {"a.b.c", "c"},
             {"noext", ""},
             {"trailing.", ""},
             {"", ""},
             {"C:\\race.2013\\heat1", "2013\\heat1"},  // a dot in the folder counts
             {"/data/race.2013/heat1", "2013/heat1"},
         }) {
        EXPECT_EQ(File_Suffix(c.path), c.suffix) << c.path;
    }
}

class ParsePath_Test : public test_support::Temp_Home_Test {};

TEST_F(ParsePath_Test, PartsWithEitherSeparator) {
    struct Case {
        const char* path;
        int16_t part;
        bool without_separator;
        const char* result;
    };
    // The split falls at the last separator of either kind, so "C:\data/sub\x.ve2" gives the
    // folder "C:\data/sub\". The flag removes only the folder's final separator, which leaves
    // nothing for "/heat.ve2". A part number that is neither folder nor file name, here 5, returns
    // the whole path.
    for (const Case c : {
             Case{"C:\\data\\heat1.ve2", Path_Folder, false, "C:\\data\\"},
             {"C:\\data\\heat1.ve2", Path_Folder, true, "C:\\data"},
             {"C:\\data\\heat1.ve2", Path_File_Name, false, "heat1.ve2"},
             {"C:\\data\\heat1.ve2", 5, false, "C:\\data\\heat1.ve2"},
             {"/home/u/data/heat1.ve2", Path_Folder, false, "/home/u/data/"},
             {"/home/u/data/heat1.ve2", Path_Folder, true, "/home/u/data"},
             {"/home/u/data/heat1.ve2", Path_File_Name, false, "heat1.ve2"},
             {"/home/u/data/heat1.ve2", 5, true, "/home/u/data/heat1.ve2"},
             {"C:\\data/sub\\x.ve2", Path_Folder, false, "C:\\data/sub\\"},
             {"/data/old\\x.ve2", Path_File_Name, false, "x.ve2"},
             {"/data/", Path_File_Name, false, ""},
             {"C:\\data\\", Path_File_Name, false, ""},
             {"/heat.ve2", Path_Folder, true, ""},
             {"", Path_Folder, false, ""},
         }) {
        EXPECT_EQ(ParsePath(c.path, c.part, c.without_separator), c.result)
            << c.path << " part " << c.part << " flag " << c.without_separator;
    }
    // Even the empty path in the table passes without a message; only a name with no separator at
    // all raises one, as the next test shows.
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(ParsePath_Test, BareFileNameFailsWithItsMessage) {
    // One answer for each of the two calls below. The failure does not depend on the part asked
    // for: even part 5, which otherwise returns the path unchanged, gives an empty text.
    prompts->answer_message(platform::prompts::Answer::OK);
    prompts->answer_message(platform::prompts::Answer::OK);
    EXPECT_EQ(ParsePath("heat1.ve2", Path_File_Name), "");
    EXPECT_EQ(ParsePath("heat1.ve2", 5), "");
    EXPECT_EQ(prompts->messages_shown(),
              (std::vector<std::string>{"5 5 *Error in ParsePath", "5 5 *Error in ParsePath"}));
}

class File_Facts : public test_support::Temp_Home_Test {};

TEST_F(File_Facts, SizeInBytes) {
    const fs::path file = home() / "heat.ve2";
    test_support::write_file(file, std::string(100'005, 'x'));
    EXPECT_EQ(File_Size(file.string()), 100'005);
    // An empty path is no failure and counts as size 0, unlike a path that names no file.
    EXPECT_EQ(File_Size(""), 0);

    // Sizes past 4 GiB (a sparse file costs no disk).
    const fs::path big = home() / "big.ve2";
    test_support::write_file(big, "");
    // 5 << 30 is 5,368,709,120 bytes, which no 32-bit size can hold, so a narrowed result would
    // show up here.
    fs::resize_file(big, 5LL << 30);
    EXPECT_EQ(File_Size(big.string()), 5LL << 30);
}

TEST_F(File_Facts, SizeOfNoFileIsFileNotFound) {
    // The second path is an existing folder; it is refused with the same error number as a missing
    // file.
    for (const fs::path& p : {home() / "missing.ve2", home()}) {
        try {
            File_Size(p.string());
            FAIL() << p;
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.number(), platform::vb_err::File_not_found) << p;
        }
    }
}

TEST_F(File_Facts, LastChangeStampInLocalTime) {
    const fs::path file = home() / "heat.ve2";
    test_support::write_file(file, "x");
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so month 5 is June.
    local.tm_year = 2013 - 1900;
    local.tm_mon = 5;
    local.tm_mday = 9;
    local.tm_hour = 14;
    local.tm_min = 39;
    local.tm_sec = 5;
    // With -1, mktime works out for itself whether daylight saving applies on that date. A fixed
    // value could shift the file's time by an hour in some time zones.
    local.tm_isdst = -1;
    // utimensat takes the access time first and the modification time second; both are set alike.
    const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    EXPECT_EQ(Last_Change_Stamp(file.string()), "2013-06-09 14:39:05");
    EXPECT_THROW(Last_Change_Stamp((home() / "missing").string()), platform::VbError);
}

}  // namespace
