#pragma once
// The header record of an old single-file recording (".sdv"), 21,974 bytes at byte 0 of
// the file; the same record forms the data of a "VOHD" chunk in an AVI recording. The
// record is kept as its bytes, so that every member this program does not name is
// written back unchanged; the named members are read and set in place (little-endian).
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class Sdv_Header_Record {
  public:
    static constexpr std::size_t Size = 21'974;

    std::span<uint8_t> bytes() { return bytes_; }
    std::span<const uint8_t> bytes() const { return bytes_; }

    // Bytes 0-3, "VODV" in the records this program writes (not tested when reading).
    std::string_view magic() const;
    void set_magic(std::string_view magic);
    // Bytes 4-7: file position (from 0) of the first frame.
    int32_t data_offset() const { return get32(4); }
    void data_offset(int32_t value) { set32(4, value); }
    // Bytes 28-31: the number of streams.
    int32_t streams() const { return get32(28); }
    void streams(int32_t value) { set32(28, value); }
    // Bytes 32-35: the number of frames.
    int32_t frames() const { return get32(32); }
    void frames(int32_t value) { set32(32, value); }
    // Bytes 79-80: the model flag (16-bit Boolean).
    bool model() const { return get16(79) != 0; }
    // Bytes 3,615-3,616 and 3,617-3,618: the selection start and end.
    int16_t selection_start() const { return get16(3615); }
    void selection_start(int16_t value) { set16(3615, value); }
    int16_t selection_end() const { return get16(3617); }
    void selection_end(int16_t value) { set16(3617, value); }

    // ---- Heat members, as the multi-stream DV writer sets them ----
    // They lie together at the end of the 114-byte block 6,358-6,471 and in the four
    // 360-byte heat records 6,472-7,911 behind it:
    //   6,462-6,465  first hit field (32-bit)      6,466-6,467  first boat field (16-bit)
    //   6,468-6,471  heat tag, "HEID"
    //   heat record k (0 to 3) at 6,472 + 360 k: heat ID (10 bytes of ANSI text,
    //   zero-filled) at +0, heat start (32-bit) at +22, its correction (32-bit) at +26.
    static constexpr int16_t Heat_Slots = 4;
    int32_t first_hit_field() const { return get32(6462); }
    void first_hit_field(int32_t value) { set32(6462, value); }
    int16_t first_boat_field() const { return get16(6466); }
    void first_boat_field(int16_t value) { set16(6466, value); }
    std::string_view heat_tag() const;
    void set_heat_tag(std::string_view tag);
    // The heat slot's fields; a slot outside 0 to 3 is Subscript out of range (9).
    std::span<uint8_t> heat_id(int16_t slot);
    std::span<const uint8_t> heat_id(int16_t slot) const;
    int32_t heat_start(int16_t slot) const { return get32(Heat_Slot_At(slot) + 22); }
    void heat_start(int16_t slot, int32_t value) { set32(Heat_Slot_At(slot) + 22, value); }
    int32_t heat_start_correction(int16_t slot) const { return get32(Heat_Slot_At(slot) + 26); }

  private:
    static std::size_t Heat_Slot_At(int16_t slot);

    int32_t get32(std::size_t at) const;
    int16_t get16(std::size_t at) const;
    void set32(std::size_t at, int32_t value);
    void set16(std::size_t at, int16_t value);

    std::array<uint8_t, Size> bytes_{};
};
