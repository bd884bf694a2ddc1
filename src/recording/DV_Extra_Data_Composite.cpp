// The capture record's byte layout: reading and writing its fields.
#include "recording/DV_Extra_Data_Composite.h"

#include <algorithm>
#include <cstring>

#include "core/Non_dependant_byte_arrays.h"
#include "platform/ansi_code_page.h"

// Starts from the zeroed array, so fields not set here, such as the ticks and flags, read as 0.
DV_Extra_Data_Composite DV_Extra_Data_Composite::Fresh() {
    DV_Extra_Data_Composite record;
    record.set_tag(Tag, Tag_Text);
    record.set_int32(Record_Length, static_cast<int32_t>(Size));
    record.set_tag(Version, Version_Text);
    record.set_tag(Fc_Tag, Fc_Tag_Text);
    record.set_tag(End_Marker, End_Marker_Text);
    return record;
}

std::optional<DV_Extra_Data_Composite> DV_Extra_Data_Composite::From_Frame(
    std::span<const uint8_t> frame, std::size_t offset) {
    // The first test keeps the unsigned subtraction from wrapping. In a frame of 144,000 bytes,
    // 143,808 is the last offset that fits.
    if (offset > frame.size() || frame.size() - offset < Size) return std::nullopt;
    DV_Extra_Data_Composite record;
    std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(offset), Size, record.bytes.begin());
    return record;
}

std::optional<int32_t> DV_Extra_Data_Composite::Find_In_Frame(std::span<const uint8_t> frame) {
    if (frame.size() < Size) return std::nullopt;
    // The last offset where a tag may start: 30,000 for a full frame of 144,000 bytes, but 808 for
    // one of 1,000. The part searched is longer by the tag's length, so a tag starting exactly
    // there is still found.
    const std::size_t last =
        std::min<std::size_t>(static_cast<std::size_t>(Max_Search_Offset), frame.size() - Size);
    // Counting the first byte as 1 tells a match at offset 0 from no match.
    const int32_t found =
        Non_dependant::Find_Text_in_Byte_Array(Tag_Text, frame.first(last + Tag_Text.size()), 1);
    if (found == 0) return std::nullopt;
    return found - 1;
}

bool DV_Extra_Data_Composite::Has_Tag() const {
    return Non_dependant::Byte_Array_Starts_With(bytes, Tag_Text);
}

int16_t DV_Extra_Data_Composite::int16_at(std::size_t offset) const {
    // Low byte first: FE FF becomes 0xFFFE, which the cast turns into -2. An offset past the
    // record makes at() throw.
    const auto value = static_cast<uint16_t>(bytes.at(offset) | (bytes.at(offset + 1) << 8));
    return static_cast<int16_t>(value);
}

int32_t DV_Extra_Data_Composite::int32_at(std::size_t offset) const {
    uint32_t value = 0;
    // Each byte is widened to unsigned 32 bits before the shift, so a high byte of 0x80 or more
    // does not shift into the sign bit of an int.
    for (std::size_t i = 0; i < 4; ++i) value |= uint32_t{bytes.at(offset + i)} << (8 * i);
    return static_cast<int32_t>(value);
}

void DV_Extra_Data_Composite::set_int16(std::size_t offset, int16_t value) {
    // Going through the unsigned type gives negative values a defined bit pattern: -1 is stored as
    // FF FF.
    const auto bits = static_cast<uint16_t>(value);
    bytes.at(offset) = static_cast<uint8_t>(bits & 0xFF);
    bytes.at(offset + 1) = static_cast<uint8_t>(bits >> 8);
}

void DV_Extra_Data_Composite::set_int32(std::size_t offset, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(bits >> (8 * i));
}

// Writes just the characters, with no closing zero and no padding, so bytes behind a shorter tag
// keep their values.
void DV_Extra_Data_Composite::set_tag(std::size_t offset, std::string_view tag) {
    for (std::size_t i = 0; i < tag.size(); ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(tag[i]);
}

std::string DV_Extra_Data_Composite::comment() const {
    const std::span<const uint8_t> field(bytes.data() + Comment, Comment_Length);
    // When the field holds no zero byte, end is the field's end, which keeps the text from running
    // into the fields behind it.
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    return platform::ansi::from_ansi(
        std::string_view(reinterpret_cast<const char*>(field.data()),
                         static_cast<std::size_t>(end - field.begin())));
}

void DV_Extra_Data_Composite::set_comment(std::string_view text) {
    const std::span<uint8_t> field(bytes.data() + Comment, Comment_Length);
    // Clearing first removes the rest of a longer earlier comment, which would otherwise show
    // behind a shorter new one.
    std::fill(field.begin(), field.end(), uint8_t{0});
    const std::string ansi = platform::ansi::to_ansi(text);
    // Cut by ANSI bytes, after the conversion, because the UTF-8 text may be longer than its
    // stored form. A text that fills all 80 bytes is stored without a closing zero.
    std::memcpy(field.data(), ansi.data(), std::min(ansi.size(), Comment_Length));
}
