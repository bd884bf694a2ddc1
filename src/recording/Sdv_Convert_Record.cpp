/*
 * Keeps a copy of the record's bytes and decodes a member each time it is asked for. from_bytes
 * checks the size once; the decoding helpers check no offset, so callers must pass positions
 * inside the record.
 */
#include "recording/Sdv_Convert_Record.h"

#include <algorithm>
#include <string_view>

#include "platform/ansi_code_page.h"
#include "platform/vb_error.h"

Sdv_Convert_Record Sdv_Convert_Record::from_bytes(std::span<const uint8_t> bytes) {
    if (bytes.size() < Size) {
        platform::raise_error(platform::vb_err::Input_past_end_of_file,
                              "The file is shorter than the header record of an old "
                              "single-file recording");
    }
    Sdv_Convert_Record record;
    std::copy_n(bytes.begin(), Size, record.bytes_.begin());
    return record;
}

Sdv_Convert_Record::Lane_Position Sdv_Convert_Record::lane(int16_t lane) const {
    if (lane < 1 || lane > Table_Lanes) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range);
    }
    constexpr std::size_t table = 168;
    constexpr std::size_t lane_record = 22;
    // Lanes count from 1: lane 3 lies at 168 + 2 * 22 = 212, with x at 212 and y at 216.
    const std::size_t at = table + static_cast<std::size_t>(lane - 1) * lane_record;
    return {get32(at), get32(at + 4)};
}

int32_t Sdv_Convert_Record::get32(std::size_t at) const {
    // Bytes are widened to unsigned before shifting, so a high byte of 0x80 or more does not
    // overflow a signed int; FF FF FF FF gives -1.
    return static_cast<int32_t>(
        static_cast<uint32_t>(bytes_[at]) | static_cast<uint32_t>(bytes_[at + 1]) << 8 |
        static_cast<uint32_t>(bytes_[at + 2]) << 16 | static_cast<uint32_t>(bytes_[at + 3]) << 24);
}

int16_t Sdv_Convert_Record::get16(std::size_t at) const {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes_[at]) |
                                static_cast<uint16_t>(bytes_[at + 1]) << 8);
}

std::string Sdv_Convert_Record::text(std::size_t at, std::size_t width) const {
    const auto* first = reinterpret_cast<const char*>(bytes_.data() + at);
    std::string_view raw(first, width);
    // Without a NUL, find gives npos and substr keeps the full width.
    raw = raw.substr(0, raw.find('\0'));
    return platform::ansi::from_ansi(raw);
}
