/*
 * Checks the memory status against scripted readings, the reading of a meminfo text against fixed
 * texts, and a real reading against the `free` tool. The scripted tests give the status a reader
 * over a list, call get_phys once per value and compare the latest, first and lowest readings it
 * kept. The meminfo text goes to a free function and needs no status. Only the last test reads the
 * machine itself, and it is skipped where `free` is absent.
 */
#include "core/Cls_memory_status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "support/run_tool.h"

namespace {

// 64 bits wide from the start: 3 * GiB is 3221225472, more than a 32-bit int can hold.
constexpr int64_t GiB = int64_t{1} << 30;

// A memory status whose readings come from a list.
Cls_memory_status reading(const std::vector<int64_t>& values, std::size_t& next) {
    // Both captures are references, so the caller's list and index must outlive the status. at()
    // throws when more readings are asked for than the list holds, instead of reading past its
    // end.
    return Cls_memory_status([&values, &next] { return values.at(next++); });
}

TEST(Cls_memory_status, StartsAtZeroAndKeepsFirstLowestAndLatest) {
    std::vector<int64_t> values{0, 500, 300, 800, 200, 600};
    std::size_t next = 0;
    Cls_memory_status status = reading(values, next);
    // Constructing takes no reading: had it used up the leading 0, the first round below would see
    // 500.
    EXPECT_EQ(status.last_phys(), 0);
    EXPECT_EQ(status.initial_phys(), 0);
    EXPECT_EQ(status.min_phys(), 0);

    // What must hold after each get_phys. 800 moves only the latest, 200 also lowers the lowest
    // from 300, and 600 again moves only the latest.
    struct After {
        int64_t last, initial, min;
    };
    // A zero reading leaves the first and the lowest unset; the first non-zero one sets
    // them.
    for (const After expected :
         {After{0, 0, 0}, After{500, 500, 500}, After{300, 500, 300}, After{800, 500, 300},
          After{200, 500, 200}, After{600, 500, 200}}) {
        status.get_phys();
        EXPECT_EQ(status.last_phys(), expected.last);
        EXPECT_EQ(status.initial_phys(), expected.initial);
        EXPECT_EQ(status.min_phys(), expected.min);
    }
}

// Readings of 2 GiB and more stay the positive byte counts they are.
TEST(Cls_memory_status, ReadingsOfTwoGibibytesAndMoreStayPositive) {
    // The lowest stands in the middle, so first, lowest and latest differ and none can pass for
    // another.
    std::vector<int64_t> values{3 * GiB, 2 * GiB, 5 * GiB};
    std::size_t next = 0;
    Cls_memory_status status = reading(values, next);
    for (std::size_t i = 0; i < values.size(); ++i) status.get_phys();
    EXPECT_EQ(status.initial_phys(), 3 * GiB);
    EXPECT_EQ(status.min_phys(), 2 * GiB);
    EXPECT_EQ(status.last_phys(), 5 * GiB);
}

TEST(Cls_memory_status, AvailableMemoryOfAMeminfoText) {
    struct Case {
        const char* text;
        std::optional<int64_t> bytes;
    };
    // MemAvailable wins over MemFree, which serves when the former is missing. A longer key with
    // the same beginning is not taken for it, and a tab or a missing last line break does no harm.
    // With neither key, or no number, there is no value. A kB is 1024 bytes: 2048 kB give 2097152.
    for (const Case c : {
             Case{"MemTotal:       16315508 kB\nMemFree:         1024 kB\n"
                  "MemAvailable:   12000000 kB\nBuffers:  1 kB\n",
                  int64_t{12000000} * 1024},
             Case{"MemTotal: 100 kB\nMemFree:   2048 kB\n", int64_t{2048} * 1024},
             Case{"MemAvailableX: 5 kB\nMemAvailable:\t7 kB", int64_t{7} * 1024},
             Case{"MemTotal: 100 kB\n", std::nullopt},
             Case{"MemAvailable: lots\n", std::nullopt},
             Case{"", std::nullopt},
         }) {
        EXPECT_EQ(Available_Physical_Memory(c.text), c.bytes) << c.text;
    }
}

// The reading agrees with the "available" column of `free -b`, taken just before and after
// (memory moves a little between the two).
TEST(Cls_memory_status, ReadingAgreesWithFree) {
    if (!test_support::tool_available("free")) GTEST_SKIP() << "free is not installed";
    const auto available = [] {
        const auto shown = test_support::run_tool({"free", "-b"});
        std::istringstream lines(shown.out);
        std::string line;
        std::getline(lines, line);  // total used free shared buff/cache available
        std::getline(lines, line);  // Mem: ...
        std::istringstream fields(line);
        std::string label;
        int64_t value = 0;
        std::vector<int64_t> numbers;
        fields >> label;
        while (fields >> value) numbers.push_back(value);
        // The sixth number after the label. Too few columns give -1, which the ASSERT_GT below
        // turns into a failure.
        return numbers.size() >= 6 ? numbers[5] : int64_t{-1};
    };
    const int64_t before = available();
    Cls_memory_status status;
    status.get_phys();
    const int64_t after = available();
    ASSERT_GT(before, 0);
    const int64_t slack = 64 << 20;
    EXPECT_GE(status.last_phys(), std::min(before, after) - slack);
    EXPECT_LE(status.last_phys(), std::max(before, after) + slack);
    EXPECT_EQ(status.initial_phys(), status.last_phys());
}

}  // namespace
