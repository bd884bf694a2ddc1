#pragma once
// The header record at byte 0 of an old single-file recording (".sdv") as the service
// command "Convert file" reads it: 13,957 bytes, little-endian numbers, fixed-length
// texts of single-byte characters. Only the members the conversion copies are named.
#include <array>
#include <cstdint>
#include <span>
#include <string>

class Sdv_Convert_Record {
  public:
    static constexpr std::size_t Size = 13'957;
    // The lane table holds lanes 1 to 10.
    static constexpr int16_t Table_Lanes = 10;

    struct Lane_Position {
        int32_t x = 0;
        int32_t y = 0;
    };

    // Takes the record from the first Size bytes; fewer bytes are refused (Input past end
    // of file, 62).
    static Sdv_Convert_Record from_bytes(std::span<const uint8_t> bytes);

    int32_t data_offset() const { return get32(4); }
    // The creation date and event name, cut at their first NUL byte, cp1252 read as UTF-8.
    std::string creation_date() const { return text(8, 20); }
    std::string event_name() const { return text(56, 100); }
    int32_t goal_x1() const { return get32(40); }
    int32_t goal_y1() const { return get32(44); }
    int32_t goal_x2() const { return get32(48); }
    int32_t goal_y2() const { return get32(52); }
    bool lanes_flipped() const { return get16(166) != 0; }
    // Lane 1 to 10 of the lane table; Subscript out of range (9) for any other lane.
    Lane_Position lane(int16_t lane) const;
    int16_t lane_count() const { return get16(3975); }
    // Milliseconds since local midnight.
    int32_t heat_start() const { return get32(4345); }

    std::span<uint8_t> bytes() { return bytes_; }

  private:
    int32_t get32(std::size_t at) const;
    int16_t get16(std::size_t at) const;
    std::string text(std::size_t at, std::size_t width) const;

    std::array<uint8_t, Size> bytes_{};
};
