/*
 * Decodes the fixed pack positions at the start of a DV frame into DV_Pack_Values. decode_packs
 * walks the VAUX positions and hands them to decode_vaux_pack, which picks the fields by pack
 * type, then searches the subcode positions for a timecode. The helpers at the end turn camera
 * codes into texts and numbers. Nothing is kept between calls, and a field whose pack is absent
 * stays as the caller set it.
 */
#include "recording/DV_Timecode_module_packs.h"

#include <cmath>

#include "core/vb_conversions.h"

namespace DV_Timecode_module {
namespace {

// A value stored as two decimal digits: the tens under the mask (all masks start at bit
// 4), the units in the low four bits.
int16_t bcd(uint8_t byte, uint8_t tens_mask) {
    // With mask 0x70, 0x59 gives 50 + 9 = 59. The mask drops flag bits above the tens. The units
    // are not limited to 9, so 0xFF with mask 0x30 gives 30 + 15 = 45.
    return static_cast<int16_t>(10 * ((byte & tens_mask) >> 4) + (byte & 0x0F));
}

struct Pack {
    uint8_t type, pc1, pc2, pc3, pc4;
};

Pack pack_at(const Parsed_Area& area, std::size_t offset) {
    // The offset must leave five bytes in the area. The highest one used, VAUX block 3 pack 15, is
    // 473 and ends at byte 477.
    return {area[offset], area[offset + 1], area[offset + 2], area[offset + 3], area[offset + 4]};
}

void decode_vaux_pack(const Pack& p, DV_Pack_Values& v) {
    switch (p.type) {
        case Pack_source:
            v.field_rate = (p.pc3 & 0x20) ? 50 : 60;
            break;
        case Pack_source_control:
            // Either of bits 0 and 2 marks wide screen, so the stored value can be 1, 4 or 5.
            v.wide_flag = static_cast<int16_t>(p.pc2 & 0x05);
            break;
        case Pack_rec_date: {
            v.rec_day = bcd(p.pc2, 0x30);
            v.rec_month = bcd(p.pc3, 0x10);
            const int16_t year = bcd(p.pc4, 0xF0);
            // Two-digit years split at 40: 13 becomes 2013, 39 becomes 2039 and 40 becomes 1940.
            v.rec_year = static_cast<int16_t>(year < 40 ? 2000 + year : 1900 + year);
            break;
        }
        case Pack_rec_time:
            v.rec_seconds = bcd(p.pc2, 0x70);
            v.rec_minutes = bcd(p.pc3, 0x70);
            v.rec_hours = bcd(p.pc4, 0x30);
            break;
        case Pack_camera_1:
            v.iris = iris_f_number(p.pc1 & 0x3F);
            // One byte holds two codes: 0x24 gives AE code 2, "Shutter priority", and AGC 4.
            v.ae_mode = ae_mode_text(p.pc2 >> 4);
            v.agc = static_cast<int16_t>(p.pc2 & 0x0F);
            v.wb_mode = wb_mode_text(p.pc3 >> 5);
            v.white_balance = white_balance_text(p.pc3 & 0x1F);
            v.focus_mode = (p.pc4 & 0x80) ? "manual" : "auto";
            break;
        case Pack_camera_2:
            // 0xFF means no value here, so the field keeps its reset 0 or what an earlier pack of
            // this type gave.
            if (p.pc3 != 0xFF) v.focal_length = p.pc3;
            if (p.pc4 != 0xFF) v.zoom = static_cast<int16_t>((p.pc4 & 0x70) >> 4);
            break;
        case Pack_shutter:
            // PC4 supplies the high seven bits and its top bit is masked off: PC3 0x3C with PC4
            // 0x80 gives 60, a denominator of 250.
            v.shutter = shutter_denominator(p.pc3 + 256 * (p.pc4 & 0x7F));
            break;
        default:
            break;
    }
}

}  // namespace

void decode_packs(const Parsed_Area& area, DV_Pack_Values& values) {
    for (int v = 1; v <= 3; ++v) {
        for (int p = 1; p <= 15; ++p)
            decode_vaux_pack(pack_at(area, vaux_pack_offset(v, p)), values);
    }
    // tc_found ends both loops at the first timecode pack. It must be false on entry, or no
    // timecode is read.
    for (int b = 1; b <= 2 && !values.tc_found; ++b) {
        for (int s = 1; s <= 6 && !values.tc_found; ++s) {
            const Pack p = pack_at(area, subcode_pack_offset(b, s));
            if (p.type != Pack_timecode) continue;
            values.tc_frames = bcd(p.pc1, 0x30);
            values.tc_seconds = bcd(p.pc2, 0x70);
            values.tc_minutes = bcd(p.pc3, 0x70);
            values.tc_hours = bcd(p.pc4, 0x30);
            values.tc_found = true;
        }
    }
}

// The views returned here and by the two functions below point at string literals, so they stay
// valid after the call.
std::string_view ae_mode_text(int code) {
    switch (code) {
        case 0:
            return "Fully automatic";
        case 1:
            return "Gain priority";
        case 2:
            return "Shutter priority";
        case 3:
            return "Iris priority";
        case 4:
            return "Manual";
        default:
            return "No information";
    }
}

std::string_view wb_mode_text(int code) {
    switch (code) {
        case 0:
            return "auto";
        case 1:
            return "Hold";
        case 2:
            return "One Push";
        case 3:
            return "Preset";
        case 4:
        case 5:
        case 6:
            return "Invalid";
        default:
            return "No Information";
    }
}

std::string_view white_balance_text(int code) {
    switch (code) {
        case 0:
            return "Candle";
        case 1:
            return "Incandescent lamp";
        case 2:
            return "Incandescent lamp (low temperature)";
        case 3:
            return "Incandescent lamp (high temperature)";
        case 4:
            return "Sunlight";
        case 5:
            return "Cloudiness";
        case 6:
            return "Others";
        default:
            return "No information";
    }
}

float iris_f_number(int code) {
    const double f = std::pow(2.0, code / 8.0);
    // Scaling by 10 keeps one decimal: code 12 gives 2.828, then 28.28, 28 and 2.8.
    return static_cast<float>(vb::Round_Half_Even(f * 10.0) / 10.0);
}

float shutter_denominator(int value) {
    if (value == 0) return 0;  // no exposure time to invert
    // 32-bit floating point throughout, as the denominator has always been worked out.
    const float fraction = static_cast<float>(value) / 15000.0f;
    const float denominator = 1.0f / fraction;
    // Values from 30000 up give a quotient of 0.5 or less and so round to 0, the same result as
    // for value 0.
    return static_cast<float>(vb::Round_Half_Even(denominator));
}

}  // namespace DV_Timecode_module
