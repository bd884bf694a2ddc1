/*
 * Checks the listing of the newest recordings in a folder and the descending bubble sort. The
 * fixture creates files of a chosen size and change time in a folder under the temporary home, and
 * the tests compare the whole returned list. Each filled entry is a 19-character local time with
 * the file name directly after it, so sorting the texts in descending order also sorts them by
 * time. The sort is then tested by itself on texts and numbers.
 */
#include "core/fso_functions.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "core/Module_Bubblesort.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using fso_functions::fso_Youngest_files;

class Youngest_Files : public test_support::Temp_Home_Test {
  protected:
    fs::path folder() const { return home() / "recordings"; }

    // A file of `size` bytes (sparse) last changed at the given local time.
    void make(const char* name, long long size, int year, int month, int day, int hour, int minute,
              int second) {
        const fs::path p = folder() / name;
        test_support::write_file(p, "");
        fs::resize_file(p, static_cast<std::uintmax_t>(size));
        std::tm local{};
        // std::tm counts years from 1900 and months from 0, so June 2013 is stored as 113 and 5.
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        // With -1 mktime itself works out whether daylight saving applies on that date, so a
        // summer and a winter hour both read back as given.
        local.tm_isdst = -1;
        const std::time_t t = std::mktime(&local);
        const timespec times[2] = {{t, 0}, {t, 0}};
        // The times are set last, because creating and resizing the file both change its
        // modification time.
        ASSERT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    }

    static constexpr long long MiB = 1'048'576;
};

TEST_F(Youngest_Files, RecordingsNewestFirstThenEmptySlots) {
    make("heat_a.ve2", MiB + 1, 2013, 6, 9, 14, 39, 5);
    make("heat_b.ve2", 3 * MiB, 2013, 6, 10, 8, 0, 0);
    make("heat_c.ve2", 2 * MiB, 2012, 12, 31, 23, 59, 59);
    make("exact.ve2", MiB, 2014, 1, 1, 0, 0, 0);        // not above 1 MiB
    make("CAPITAL.VE2", 2 * MiB, 2014, 1, 1, 0, 0, 0);  // suffix case counts
    fs::create_directories(folder() / "sub.ve2");       // folders are no files

    const auto list = fso_Youngest_files(folder().string());
    // There is one slot for each file in the folder: five files, of which three qualify, leave two
    // empty texts at the end. The subfolder gets no slot.
    EXPECT_EQ(list, (std::vector<std::string>{"2013-06-10 08:00:00heat_b.ve2",
                                              "2013-06-09 14:39:05heat_a.ve2",
                                              "2012-12-31 23:59:59heat_c.ve2", "", ""}));
    EXPECT_EQ(list[0].substr(19), "heat_b.ve2") << "the name from the 20th character on";
}

TEST_F(Youngest_Files, SameTimeSortsByNameDescending) {
    make("heat_1.ve2", 2 * MiB, 2013, 6, 9, 10, 0, 0);
    make("heat_2.ve2", 2 * MiB, 2013, 6, 9, 10, 0, 0);
    EXPECT_EQ(fso_Youngest_files(folder().string()),
              (std::vector<std::string>{"2013-06-09 10:00:00heat_2.ve2",
                                        "2013-06-09 10:00:00heat_1.ve2"}));
}

TEST_F(Youngest_Files, NoSlotsWithoutFiles) {
    EXPECT_TRUE(fso_Youngest_files("").empty());
    EXPECT_TRUE(fso_Youngest_files((home() / "missing").string()).empty());
    fs::create_directories(folder() / "only_a_folder");
    EXPECT_TRUE(fso_Youngest_files(folder().string()).empty());
    make("notes.txt", 10, 2013, 6, 9, 10, 0, 0);
    // The text file does not qualify but still counts as a file, so it gives one empty slot.
    EXPECT_EQ(fso_Youngest_files(folder().string()), std::vector<std::string>{""});
}

TEST(BubbleSort, SortsDescending) {
    std::vector<std::string> texts{"b", "a", "c"};
    Module_Bubblesort::BubbleSort(texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"c", "b", "a"}));

    std::vector<std::string> with_empty{"", "x", "", "y", "Y"};
    Module_Bubblesort::BubbleSort(with_empty);
    // Order follows the character codes, so "Y" comes after both small letters, and empty texts
    // sort last.
    EXPECT_EQ(with_empty, (std::vector<std::string>{"y", "x", "Y", "", ""}));

    int numbers[] = {3, 1, 2, 5, 5, -1};
    Module_Bubblesort::BubbleSort(std::span<int>(numbers));
    EXPECT_EQ(std::vector<int>(std::begin(numbers), std::end(numbers)),
              (std::vector<int>{5, 5, 3, 2, 1, -1}));

    std::vector<int> none;
    Module_Bubblesort::BubbleSort(none);
    std::vector<int> one{7};
    Module_Bubblesort::BubbleSort(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

}  // namespace
