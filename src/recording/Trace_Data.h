#pragma once
// The trace-point record ("VETD"): 88 bytes that the sibling applications write into a DV
// frame at byte 48008 to keep up to 10 traced points (channels) for each of the frame's two
// fields. Integers are little-endian; within each coordinate block the field varies
// fastest: x of channel c in field f lies at byte 8 + 4 (c - 1) + 2 (f - 1), its y 40 bytes
// further on.
//
// In a PAL or NTSC DV frame byte 48008 lies inside the header block of the fifth DIF
// sequence (and the first 16 bytes of its first subcode block), so the record touches no
// picture or sound data, and lies well behind the capture record at byte 12000.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

struct Trace_Data {
    static constexpr std::size_t Size = 88;
    static constexpr std::size_t Frame_Offset = 48'008;  // inside the frame, from 0
    static constexpr int16_t Channels = 10;
    static constexpr std::string_view Tag_Text = "VETD";
    // What a record written by the program holds at bytes 4-5 (one less than its size).
    static constexpr int16_t Length_Mark = 87;

    enum Offset : std::size_t {
        Tag = 0,
        Length = 4,
        Spare = 6,  // kept as the record held it
        X_Block = 8,
        Y_Block = 48,
    };

    std::array<uint8_t, Size> bytes{};

    // The 88 bytes at Frame_Offset of a frame; nullopt when the frame is shorter.
    static std::optional<Trace_Data> From_Frame(std::span<const uint8_t> frame);
    // Copies the record to Frame_Offset of the frame. Subscript out of range (9) when
    // the frame is too short to hold it; the frame is then untouched.
    void Into_Frame(std::span<uint8_t> frame) const;

    // True when the record begins with "VETD".
    bool Has_Tag() const;
    // The tag "VETD" and the length mark 87, as every change by the program leaves them.
    void Mark_Written();

    // A channel's coordinates in field 1 or 2. A channel outside 1 to 10 or a field
    // outside 1 and 2 is Subscript out of range (9), and a set then changes nothing.
    int16_t x(int16_t channel, int32_t field) const;
    int16_t y(int16_t channel, int32_t field) const;
    void set_point(int16_t channel, int32_t field, int16_t x, int16_t y);
    // Sets every x and y to 0; the tag and bytes 4 to 7 stay.
    void Clear_Points();

    int16_t int16_at(std::size_t offset) const;
    void set_int16(std::size_t offset, int16_t value);

    friend bool operator==(const Trace_Data&, const Trace_Data&) = default;
};
