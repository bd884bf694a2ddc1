// The trace-point record's byte layout.
#include "recording/Trace_Data.h"

#include <algorithm>

#include "core/Non_dependant_byte_arrays.h"
#include "platform/vb_error.h"
#include "recording/DV_Extra_Data_Composite.h"

namespace {

// The record must neither overlap the capture record nor run past an NTSC frame.
static_assert(DV_Extra_Data_Composite::Default_Offset + DV_Extra_Data_Composite::Size <=
              Trace_Data::Frame_Offset);
// The record ends at byte 48096. A PAL frame is longer than an NTSC one, so this bound covers
// both.
static_assert(Trace_Data::Frame_Offset + Trace_Data::Size <= 120'000);

// Offset of a channel's coordinate in one block.
std::size_t Point_Offset(std::size_t block, int16_t channel, int32_t field) {
    // Checked before the subtractions below, since channel 0 would turn into a huge unsigned
    // offset.
    if (channel < 1 || channel > Trace_Data::Channels || field < 1 || field > 2) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range);
    }
    // Channel 3, field 2 in Y_Block gives 48 + 8 + 2 = 58; channel 10, field 2 in X_Block gives
    // 46, the last slot before Y_Block.
    return block + 4 * static_cast<std::size_t>(channel - 1) +
           2 * static_cast<std::size_t>(field - 1);
}

}  // namespace

std::optional<Trace_Data> Trace_Data::From_Frame(std::span<const uint8_t> frame) {
    // Only the length is tested: a frame without the tag still yields a record, which Has_Tag
    // tells apart.
    if (frame.size() < Frame_Offset + Size) return std::nullopt;
    Trace_Data record;
    std::copy_n(frame.begin() + Frame_Offset, Size, record.bytes.begin());
    return record;
}

void Trace_Data::Into_Frame(std::span<uint8_t> frame) const {
    if (frame.size() < Frame_Offset + Size) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range,
                              "The frame is too short to hold trace points");
    }
    std::copy(bytes.begin(), bytes.end(), frame.begin() + Frame_Offset);
}

bool Trace_Data::Has_Tag() const {
    return Non_dependant::Byte_Array_Starts_With(bytes, Tag_Text);
}

void Trace_Data::Mark_Written() {
    Non_dependant::Text_to_Byte_Array(Tag_Text, std::span<uint8_t>(bytes).first(Tag_Text.size()));
    set_int16(Length, Length_Mark);
}

int16_t Trace_Data::x(int16_t channel, int32_t field) const {
    return int16_at(Point_Offset(X_Block, channel, field));
}

int16_t Trace_Data::y(int16_t channel, int32_t field) const {
    return int16_at(Point_Offset(Y_Block, channel, field));
}

void Trace_Data::set_point(int16_t channel, int32_t field, int16_t x, int16_t y) {
    const std::size_t x_at = Point_Offset(X_Block, channel, field);
    const std::size_t y_at = Point_Offset(Y_Block, channel, field);
    set_int16(x_at, x);
    set_int16(y_at, y);
}

void Trace_Data::Clear_Points() {
    // Y_Block follows X_Block directly and runs to the end of the record, so one fill of 80 bytes
    // clears both.
    std::fill(bytes.begin() + X_Block, bytes.end(), uint8_t{0});
}

int16_t Trace_Data::int16_at(std::size_t offset) const {
    // Going through uint16_t keeps the bit pattern, so bytes FE FF read as 0xFFFE and come back as
    // -2.
    return static_cast<int16_t>(
        static_cast<uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8));
}

void Trace_Data::set_int16(std::size_t offset, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    // Offset 87 would store this low byte before at() throws std::out_of_range for the high one,
    // so callers must pass 86 at most.
    bytes.at(offset) = static_cast<uint8_t>(bits & 0xFF);
    bytes.at(offset + 1) = static_cast<uint8_t>(bits >> 8);
}
