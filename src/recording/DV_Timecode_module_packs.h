#pragma once
// The metadata packs a DV camera writes into the first DIF sequence of every frame
// (IEC 61834 pack structure): the timecode in the subcode blocks, the recording date and
// time and the camera settings in the VAUX blocks. Only the first 480 bytes of a frame
// hold what is read here, the same in PAL and NTSC frames:
//
//   bytes   0- 79  header block
//   bytes  80-239  two subcode blocks, six 8-byte sync blocks each from byte 3 of the
//                  block, a 5-byte pack in bytes 3-7 of each sync block
//   bytes 240-479  three VAUX blocks, 15 packs of 5 bytes each from byte 3 of the block
//
// A pack is the pack type followed by the data bytes PC1 to PC4.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace DV_Timecode_module {

inline constexpr std::size_t Parsed_area_size = 480;
using Parsed_Area = std::array<uint8_t, Parsed_area_size>;

// Pack types read.
inline constexpr uint8_t Pack_timecode = 0x13;        // subcode
inline constexpr uint8_t Pack_source = 0x60;          // VAUX: 50/60 fields
inline constexpr uint8_t Pack_source_control = 0x61;  // VAUX: wide screen
inline constexpr uint8_t Pack_rec_date = 0x62;
inline constexpr uint8_t Pack_rec_time = 0x63;
inline constexpr uint8_t Pack_camera_1 = 0x70;  // iris, AE, AGC, white balance, focus
inline constexpr uint8_t Pack_camera_2 = 0x71;  // focal length, zoom
inline constexpr uint8_t Pack_shutter = 0x7F;

// Offsets in the frame of the pack types: subcode block b (1..2), sync block s (1..6);
// VAUX block v (1..3), pack p (1..15).
constexpr std::size_t subcode_pack_offset(int b, int s) {
    return 86 + 80 * static_cast<std::size_t>(b - 1) + 8 * static_cast<std::size_t>(s - 1);
}
constexpr std::size_t vaux_pack_offset(int v, int p) {
    return 243 + 80 * static_cast<std::size_t>(v - 1) + 5 * static_cast<std::size_t>(p - 1);
}

// The values of the last parsed frame. Zero, empty and False mean "no pack gave it".
struct DV_Pack_Values {
    int16_t field_rate = 0;  // 50, 60, or 0
    int16_t wide_flag = 0;   // non-zero: 16:9
    int16_t rec_year = 0;    // four digits
    int16_t rec_month = 0;
    int16_t rec_day = 0;
    int16_t rec_hours = 0;
    int16_t rec_minutes = 0;
    int16_t rec_seconds = 0;
    float iris = 0;             // F-number, one decimal
    std::string ae_mode;        // "Fully automatic", ...
    std::string wb_mode;        // "auto", "Hold", ...
    std::string white_balance;  // "Sunlight", ...
    std::string focus_mode;     // "auto" or "manual"
    int16_t agc = 0;
    int16_t focal_length = 0;
    int16_t zoom = 0;
    float shutter = 0;  // denominator of the exposure time 1/x
    int32_t tc_hours = 0;
    int32_t tc_minutes = 0;
    int32_t tc_seconds = 0;
    int16_t tc_frames = 0;
    bool tc_found = false;  // set by the first timecode pack
};

// Decodes the packs of the area into the values, which the caller has reset: every VAUX
// pack position in order (a later pack of a type overwrites an earlier one), then the
// subcode pack positions, where the first timecode pack counts.
void decode_packs(const Parsed_Area& area, DV_Pack_Values& values);

// The texts of the camera pack's codes.
std::string_view ae_mode_text(int code);
std::string_view wb_mode_text(int code);
std::string_view white_balance_text(int code);

// The F-number of an iris code: 2 to the power code / 8, rounded to one decimal.
float iris_f_number(int code);

// The shutter denominator of a 15-bit shutter value: 15000 / value worked out in 32-bit
// floating point and rounded to a whole number, halves to the even neighbour. A value of
// 0 names no exposure time and gives 0.
float shutter_denominator(int value);

}  // namespace DV_Timecode_module
