/*
 * Turns the kernel's meminfo text into a byte count and keeps running figures of successive
 * readings. A reading goes from the file through a line-by-line search to a checked conversion,
 * and a failure anywhere on that path reaches the object as 0. The object calls a replaceable
 * reader, so its bookkeeping does not depend on the system file.
 */
#include "core/Cls_memory_status.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

// The number of kB on the line "<key>:   <n> kB" of a meminfo text.
std::optional<int64_t> kilobytes_of(std::string_view meminfo, std::string_view key) {
    std::size_t start = 0;
    while (start < meminfo.size()) {
        std::size_t end = meminfo.find('\n', start);
        if (end == std::string_view::npos) end = meminfo.size();
        std::string_view line = meminfo.substr(start, end - start);
        start = end + 1;
        // The size test comes before the index that relies on it. The colon must follow the key
        // directly, so "MemFree" does not match a line beginning "MemFreeExtra:".
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ':') {
            continue;
        }
        line.remove_prefix(key.size() + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        int64_t value = 0;
        const auto [next, error] = std::from_chars(line.data(), line.data() + line.size(), value);
        // from_chars stops at the blank before "kB", so text after the digits is no error; a line
        // without digits is.
        if (error != std::errc{} || next == line.data() || value < 0) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<int64_t> Available_Physical_Memory(std::string_view meminfo) {
    auto kilobytes = kilobytes_of(meminfo, "MemAvailable");
    if (!kilobytes) kilobytes = kilobytes_of(meminfo, "MemFree");
    // The limit is tested before the multiplication because signed overflow is undefined.
    if (!kilobytes || *kilobytes > std::numeric_limits<int64_t>::max() / 1024) return std::nullopt;
    return *kilobytes * 1024;
}

int64_t Read_Available_Physical_Memory() {
    std::ifstream in("/proc/meminfo");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Available_Physical_Memory(text).value_or(0);
}

Cls_memory_status::Cls_memory_status() : Cls_memory_status(Read_Available_Physical_Memory) {}

Cls_memory_status::Cls_memory_status(Reader reader) : reader_(std::move(reader)) {}

void Cls_memory_status::get_phys() {
    const int64_t m = reader_();
    last_phys_ = m;
    // Here 0 means "no reading yet": readings of 0, 500 and 300 give an initial value of 500 and a
    // minimum of 300.
    if (initial_phys_ == 0) initial_phys_ = m;
    if (min_phys_ == 0) min_phys_ = m;
    if (m < min_phys_) min_phys_ = m;
}
