/*
 * Checks how a disk rate is put into words and what the two disk measurements leave behind. The
 * fixture points TMPDIR at an empty folder of its own, so looking at that folder after a run shows
 * whether the test files were removed. Measured speeds differ from run to run, so those tests
 * compare only the form of the text, while exact figures are checked on fixed input.
 */
#include "core/Class_disk_mem_perf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>

#include "platform/vb_error.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

TEST(Class_disk_mem_perf, RateTextInMegabytesOfOneDecimal) {
    constexpr double MB = 1048576.0;
    struct Case {
        double bytes;
        int32_t elapsed_ms;
        const char* text;
    };
    for (const Case c : {
             // 375e6 bytes in 4 s are 93.75e6 a second, and divided by 1048576 that is 89.41,
             // shown as 89.4. The later values 85.25 and 85.75 are exact in binary, so they are
             // true ties for the rounding.
             Case{375e6, 4000, "89.4 MBytes/sec"},
             Case{120 * MB, 1000, "120 MBytes/sec"},     // no decimal part when it is 0
             Case{85.25 * MB, 1000, "85.2 MBytes/sec"},  // halves to even
             Case{85.75 * MB, 1000, "85.8 MBytes/sec"},
             Case{0.04 * MB, 1000, "0 MBytes/sec"},
             Case{50e6, 0, "47683.7 MBytes/sec"},  // under 1 ms counts as 1 ms
             Case{50e6, 1, "47683.7 MBytes/sec"},
         }) {
        EXPECT_EQ(Class_disk_mem_perf::Rate_Text(c.bytes, c.elapsed_ms), c.text)
            << c.bytes << " in " << c.elapsed_ms;
    }
}

class Class_disk_mem_perf_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        const char* tmpdir = std::getenv("TMPDIR");
        // Copied because the later setenv may invalidate the pointer. An empty optional records
        // that the variable was not set at all, so TearDown can unset it again.
        if (tmpdir) old_tmpdir_ = tmpdir;
        temp_ = home() / "tmp";
        fs::create_directories(temp_);
        setenv("TMPDIR", temp_.c_str(), 1);
    }
    void TearDown() override {
        if (old_tmpdir_) {
            setenv("TMPDIR", old_tmpdir_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        Temp_Home_Test::TearDown();
    }

    bool temp_is_empty() const { return fs::is_empty(temp_); }

    fs::path temp_;

  private:
    std::optional<std::string> old_tmpdir_;
};

// The decimal part is optional because a zero tenth is left out. regex_match has to cover the
// whole text, so an empty result fails.
const std::regex rate_text(R"(\d+(\.\d)? MBytes/sec)");

TEST_F(Class_disk_mem_perf_Test, BothTestsWriteInTheTemporaryFolderAndLeaveNoFile) {
    Class_disk_mem_perf perf;
    const std::string first = perf.DiskPerf();
    EXPECT_TRUE(std::regex_match(first, rate_text)) << first;
    EXPECT_TRUE(temp_is_empty());
    const std::string second = perf.DiskPerf2();
    EXPECT_TRUE(std::regex_match(second, rate_text)) << second;
    EXPECT_TRUE(temp_is_empty());
}

// A test file left from before is replaced; a link planted in its name is removed, never
// followed, so the file it points at keeps its bytes.
TEST_F(Class_disk_mem_perf_Test, FilesInTheTestFilesPlaceAreNeverWrittenThrough) {
    test_support::write_file(temp_ / "perftest", "stale");
    const fs::path victim = home() / "victim.txt";
    test_support::write_file(victim, "keep me");
    fs::create_symlink(victim, temp_ / "testperf");

    Class_disk_mem_perf perf;
    perf.DiskPerf();
    perf.DiskPerf2();
    // A symbolic link is a folder entry whatever it points at, so an empty folder proves that the
    // link itself is gone.
    EXPECT_TRUE(temp_is_empty());
    EXPECT_EQ(test_support::read_file(victim), "keep me");
}

TEST_F(Class_disk_mem_perf_Test, FolderThatCannotTakeTheFile) {
    // The two measurements fail differently: the first throws a file access error, the second
    // gives empty text. Neither creates the missing folder.
    Class_disk_mem_perf perf(home() / "no such folder");
    try {
        perf.DiskPerf();
        ADD_FAILURE() << "no failure";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), platform::vb_err::Path_file_access_error);
    }
    EXPECT_EQ(perf.DiskPerf2(), "");
    EXPECT_FALSE(fs::exists(home() / "no such folder"));
}

}  // namespace
