/*
 * Parses one DV frame into a shared set of values and turns those values into display texts and
 * numbers. DV_Header_Parse clears g_Parsed, copies the start of the frame into a fixed-size area
 * and has decode_packs fill the values in. The getters read g_Parsed without a lock, so they
 * belong on the thread that parses. The frame count is published separately through an atomic at
 * the end of a parse. DV_Info_String builds its text from the other getters.
 */
#include "recording/DV_Timecode_module.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <functional>
#include <vector>

#include "core/Error_Trap.h"
#include "core/Non_dependant_conversions.h"
#include "recording/DV_Timecode_module_packs.h"
#include "recording/Module_dependant_frame_start.h"

namespace DV_Timecode_module {
namespace {

// The values of the last parsed frame, for the whole program (the window thread's).
DV_Pack_Values g_Parsed;
// The last parsed frame's timecode as a frame count, also read by the heat file writer's
// thread when it appends a frame, so it is kept apart from the parsed values.
std::atomic<int32_t> g_TC_Frame_Number{0};

// A number as plain text: no padding, no trailing zeros, "." as decimal separator.
std::string number_text(float value) {
    char text[32];
    // to_chars writes no terminating zero, so the string is built up to result.ptr. It picks the
    // shortest digits that read back as the same float: 2.8f gives "2.8" and 250 gives "250".
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string two_digits(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
    return text;
}

bool timecode_valid() {
    // Lower bounds need no test because the decoded digits cannot be negative. The frame part is
    // not checked, and hour 24 still passes.
    return g_Parsed.tc_hours <= 24 && g_Parsed.tc_minutes <= 59 && g_Parsed.tc_seconds <= 59;
}

int32_t timecode_frame_number() {
    if (!timecode_valid()) return 0;
    const auto& v = g_Parsed;
    // 10:23:45 frame 12 gives 623 minutes, then 37425 seconds, then 37425 * 25 + 12 = 935637.
    return ((v.tc_hours * 60 + v.tc_minutes) * 60 + v.tc_seconds) * 25 + v.tc_frames;
}

std::string positive_or_no_info(int16_t value) {
    return value > 0 ? std::to_string(value) : "No info";
}

}  // namespace

void DV_Header_Parse(std::span<const uint8_t> frame) {
    Error_Trap trap("DV_Header_Parse", "Module", "Timecode_module");
    trap.run([&] {
        trap.line = 10;
        // The reset comes before the empty check, so an empty frame does not keep the previous
        // values. It also clears tc_found, without which decode_packs would skip the new timecode.
        g_Parsed = DV_Pack_Values{};
        if (frame.empty()) return;
        trap.line = 20;
        Parsed_Area area;
        // 0xFF matches none of the pack types read, so pack positions beyond the end of a short
        // frame are passed over.
        area.fill(0xFF);
        std::copy_n(frame.begin(), std::min(frame.size(), area.size()), area.begin());
        trap.line = 30;
        Module_dependant::Check_DV_Frame_Start(frame);
        trap.line = 40;
        decode_packs(area, g_Parsed);
    });
    // Placed after the lambda so that the early return for an empty frame also gets here and
    // stores 0. Relaxed order is enough because readers take this one number and no other data
    // with it.
    g_TC_Frame_Number.store(timecode_frame_number(), std::memory_order_relaxed);
}

std::string Rec_DateTime_String() {
    const auto& v = g_Parsed;
    return std::to_string(v.rec_year) + "-" + two_digits(v.rec_month) + "-" +
           two_digits(v.rec_day) + " " + two_digits(v.rec_hours) + ":" + two_digits(v.rec_minutes) +
           ":" + two_digits(v.rec_seconds);
}

int16_t Rec_Hours() {
    return g_Parsed.rec_hours;
}

int16_t Rec_Minutes() {
    return g_Parsed.rec_minutes;
}

std::string TC_String() {
    if (!timecode_valid()) return "No information";
    return two_digits(g_Parsed.tc_hours) + ":" + two_digits(g_Parsed.tc_minutes) + ":" +
           two_digits(g_Parsed.tc_seconds) + " frame: " + std::to_string(g_Parsed.tc_frames);
}

int32_t TC_Frame_Number() {
    // Reads the atomic and not g_Parsed, so another thread may call this during a parse.
    return g_TC_Frame_Number.load(std::memory_order_relaxed);
}

std::string Shutterspeed_String() {
    return "1/" + number_text(g_Parsed.shutter);
}

std::string White_Balance_String() {
    return "Wb mode = " + g_Parsed.wb_mode + " ,Wb = " + g_Parsed.white_balance;
}

std::string Iris_String() {
    return number_text(g_Parsed.iris);
}

std::string AE_Mode_String() {
    // Empty when no camera pack was parsed, unlike the "No information" given for an unlisted
    // code.
    return g_Parsed.ae_mode;
}

std::string AGC_String() {
    return std::to_string(g_Parsed.agc);
}

std::string Focal_Length_String() {
    return positive_or_no_info(g_Parsed.focal_length);
}

std::string Zoom_String() {
    return positive_or_no_info(g_Parsed.zoom);
}

std::string Focus_Mode_String() {
    return g_Parsed.focus_mode;
}

bool Wide_16_9() {
    return g_Parsed.wide_flag != 0;
}

int16_t Field_Rate() {
    return g_Parsed.field_rate;
}

std::string DV_Info_String() {
    // The lines are kept as callables so that the loop below can run and catch them one by one.
    const std::vector<std::function<std::string()>> lines{
        [] { return "Rec. date " + Rec_DateTime_String(); },
        [] { return "Timecode: " + TC_String(); },
        [] { return "Shutterspeed " + Shutterspeed_String(); },
        [] { return White_Balance_String(); },
        [] { return "Iris = " + Iris_String(); },
        [] { return "AE mode = " + AE_Mode_String(); },
        [] { return "AGC = " + AGC_String(); },
        [] { return "Focal length = " + Focal_Length_String(); },
        [] { return "Zoom = " + Zoom_String(); },
        [] { return "Focus mode = " + Focus_Mode_String(); },
        [] { return "Wide 16:9 = " + Non_dependant::Bool_to_Text(Wide_16_9()); },
    };
    std::string text;
    for (const auto& line : lines) {
        try {
            // Built before the separator is added, so a line that throws leaves no stray CR LF
            // behind.
            std::string built = line();
            if (!text.empty()) text += "\r\n";
            text += built;
        } catch (...) {
            // The line is left out; the rest of the text still comes.
        }
    }
    return text;
}

}  // namespace DV_Timecode_module
