#pragma once
// The disk write test of the viewer's "Disk performance" service command: writes one
// block of 5,000,000 zero bytes many times into a test file of the temporary folder,
// timed with the millisecond counter around the writes alone, and gives the rate as
// "85.3 MBytes/sec" (a megabyte being 1,048,576 bytes). The test file is gone afterwards,
// also when the test fails.
#include <cstdint>
#include <filesystem>
#include <string>

class Class_disk_mem_perf {
  public:
    // Tests in the system's temporary folder.
    Class_disk_mem_perf();
    // Tests in `folder` instead.
    explicit Class_disk_mem_perf(std::filesystem::path folder);

    // Writes the block 75 times (375,000,000 bytes) into "perftest". A test file that
    // cannot be made raises "Path/File access error" (75) or "Permission denied" (70); a
    // full disk "Disk full" (61), any other write failure 75.
    std::string DiskPerf();

    // Writes the block 10 times (50,000,000 bytes) into "testperf"; an empty text when the
    // file cannot be made; write failures raise as DiskPerf's do.
    std::string DiskPerf2();

    // The rate text of `bytes` written in `elapsed_ms` milliseconds: the rate in
    // MBytes a second, rounded to one decimal (halves to even), without a decimal part
    // when it is 0 ("120 MBytes/sec"). A time below 1 ms counts as 1 ms.
    static std::string Rate_Text(double bytes, int32_t elapsed_ms);

    static constexpr std::size_t Block_Size = 5'000'000;

  private:
    std::filesystem::path folder_;
};
