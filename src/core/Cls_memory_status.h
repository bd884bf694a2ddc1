#pragma once
// Readings of the computer's available physical memory: the latest, the first and the
// lowest so far. The viewer takes one reading at its load; nothing reads them back yet.
//
// A reading is the kernel's estimate of the memory available to start new programs
// without swapping ("MemAvailable" of /proc/meminfo), in bytes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

class Cls_memory_status {
  public:
    // Gives the available physical memory in bytes.
    using Reader = std::function<int64_t()>;

    // Reads the system's memory status.
    Cls_memory_status();
    // Reads through `reader` instead (tests).
    explicit Cls_memory_status(Reader reader);

    int64_t min_phys() const { return min_phys_; }
    int64_t initial_phys() const { return initial_phys_; }
    int64_t last_phys() const { return last_phys_; }

    // Takes a reading: it becomes last_phys, initial_phys while that is still 0, and
    // min_phys while that is 0 or higher than the reading.
    void get_phys();

  private:
    Reader reader_;
    int64_t min_phys_ = 0;
    int64_t initial_phys_ = 0;
    int64_t last_phys_ = 0;
};

// The available physical memory in bytes named by a /proc/meminfo text: "MemAvailable",
// or, from kernels that do not give it, "MemFree"; nothing when the text holds neither.
std::optional<int64_t> Available_Physical_Memory(std::string_view meminfo);

// The available physical memory of this computer now, in bytes; 0 when it cannot be read.
int64_t Read_Available_Physical_Memory();
