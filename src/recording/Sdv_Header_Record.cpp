/*
 * Reads and writes members directly in the record's byte array, so a setter changes only its own
 * bytes. Numbers are assembled byte by byte, which makes the result independent of the machine's
 * byte order and of alignment, as members also lie at odd offsets.
 */
#include "recording/Sdv_Header_Record.h"

#include <algorithm>

#include "platform/vb_error.h"

// The view points into the record: it has no terminating NUL, shows later changes and must not
// outlive the record.
std::string_view Sdv_Header_Record::magic() const {
    return {reinterpret_cast<const char*>(bytes_.data()), 4};
}

void Sdv_Header_Record::set_magic(std::string_view magic) {
    // Zeroing first keeps no old characters behind a shorter text: "AB" is stored as 41 42 00 00.
    // Longer texts are cut to 4 bytes.
    std::fill_n(bytes_.begin(), 4, uint8_t{0});
    std::copy_n(magic.begin(), std::min<std::size_t>(magic.size(), 4), bytes_.begin());
}

std::string_view Sdv_Header_Record::heat_tag() const {
    return {reinterpret_cast<const char*>(bytes_.data()) + 6468, 4};
}

void Sdv_Header_Record::set_heat_tag(std::string_view tag) {
    std::fill_n(bytes_.begin() + 6468, 4, uint8_t{0});
    std::copy_n(tag.begin(), std::min<std::size_t>(tag.size(), 4), bytes_.begin() + 6468);
}

std::size_t Sdv_Header_Record::Heat_Slot_At(int16_t slot) {
    if (slot < 0 || slot >= Heat_Slots) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range);
    }
    // Slot 3 starts at 6472 + 3 * 360 = 7552.
    return 6472 + 360 * static_cast<std::size_t>(slot);
}

// Writes through this span change the record; the caller must zero-fill the rest behind a shorter
// ID.
std::span<uint8_t> Sdv_Header_Record::heat_id(int16_t slot) {
    return std::span<uint8_t>(bytes_).subspan(Heat_Slot_At(slot), 10);
}

std::span<const uint8_t> Sdv_Header_Record::heat_id(int16_t slot) const {
    return std::span<const uint8_t>(bytes_).subspan(Heat_Slot_At(slot), 10);
}

int32_t Sdv_Header_Record::get32(std::size_t at) const {
    return static_cast<int32_t>(uint32_t{bytes_[at]} | uint32_t{bytes_[at + 1]} << 8 |
                                uint32_t{bytes_[at + 2]} << 16 | uint32_t{bytes_[at + 3]} << 24);
}

int16_t Sdv_Header_Record::get16(std::size_t at) const {
    return static_cast<int16_t>(uint16_t{bytes_[at]} | uint16_t(bytes_[at + 1] << 8));
}

void Sdv_Header_Record::set32(std::size_t at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    // Lowest byte first: 144000 (0x00023280) is stored as 80 32 02 00.
    for (std::size_t i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void Sdv_Header_Record::set16(std::size_t at, int16_t value) {
    // The unsigned copy keeps the bit pattern, so -1 is stored as FF FF and get16 gives -1 back.
    const auto v = static_cast<uint16_t>(value);
    bytes_[at] = static_cast<uint8_t>(v);
    bytes_[at + 1] = static_cast<uint8_t>(v >> 8);
}
