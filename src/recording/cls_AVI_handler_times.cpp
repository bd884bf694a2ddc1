// Frame and field times, the field-to-frame mapping, the play step, the synchronisation
// members and the time and timecode texts.
#include <cmath>
#include <cstdio>

#include "core/Error_Trap.h"
#include "core/Non_dependant_times.h"
#include "core/vb_conversions.h"
#include "recording/DV_Timecode_module.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;

constexpr const char* CrLf = "\r\n";

// Goal offsets of this many ms or more are no offset.
constexpr int16_t Goal_Offset_Limit = 500;
// Added by Multi_TimeStamp when the second field of a frame is showing.
constexpr int32_t Field_Gap_ms = 20;

// A tick value computed in 64 bits, wrapped to 32 bits as the counter wraps.
int32_t Wrap_Tick(int64_t value) {
    // The unsigned casts reduce the value modulo 2^32, so 2147483650 becomes -2147483646 instead
    // of being rejected as out of range.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace

int32_t cls_AVI_handler::Frame_stamp_of(int32_t capture_tick) {
    const double grid = vb::Round_Half_Even(static_cast<double>(capture_tick) / 40.0);
    return Wrap_Tick(40 * static_cast<int64_t>(grid) - 10);
}

// Milliseconds from the start of the heat to the captured frame, or nullopt while there is no
// capture record. With a tick difference of 1000, field 2 showing and a goal offset of 120 the
// result is 1000 + 20 - 120 = 900.
std::optional<int32_t> cls_AVI_handler::Multi_TimeStamp(int16_t heat) const {
    const Capture_Record_State& capture = st_.capture;
    if (!capture.m_Has_Record) return std::nullopt;
    int32_t start = XML_Header().Start_PC_mill(heat);
    // A zero start means the header has none for this heat; the extra record's start tick stands
    // in.
    if (start == 0) start = capture.m_Extra_Record.heat_start_tick();
    int64_t t = platform::clock::tick_difference(capture.Frame_stamp, start);
    if (st_.times.m_Field_To_Show == 2) t += Field_Gap_ms;
    const int16_t goal = capture.m_Extra_Record.goal_offset();
    // Negative offsets pass this test too and lengthen the time.
    if (goal < Goal_Offset_Limit) t -= goal;
    return vb::To_Int32(t);
}

std::string cls_AVI_handler::Timestamp_string() const {
    return std::string(CrLf) + "DV frame timestamp = " + std::to_string(Timestamp_long());
}

std::string cls_AVI_handler::Timestamp_formatted() const {
    return Non_dependant::Display_Mill_Time(Timestamp_long(), 0);
}

// Fields count from 1, two to a frame: 3 gives 1.75, so frame 2, field 1; 4 gives 2.25, so frame
// 2, field 2.
cls_AVI_handler::Field_Position cls_AVI_handler::Field_of(int32_t field_number) {
    // The nearest whole number to (n + 0.5) / 2, never an exact half; the field follows
    // the sign of n as the remainder does.
    const auto frame = static_cast<int32_t>(std::lround((field_number + 0.5) / 2.0));
    // A negative odd number has remainder -1 and so counts as field 2.
    return {frame, field_number % 2 == 1 ? 1 : 2};
}

// The field kept here also selects which field's trace points are read and changed, and shifts
// Multi_TimeStamp.
void cls_AVI_handler::Set_Field_To_Show(int32_t field_number) {
    const Field_Position at = Field_of(field_number);
    st_.times.m_Eff_Frame = at.frame;
    st_.times.m_Field_To_Show = at.field;
}

// Half the stored frame time for DV material, the whole of it for an AVI in another codec and for
// the remaining kinds. An odd value differs by kind: 35 gives 17 by integer division, but 18 for a
// DV AVI, which rounds 17.5.
int16_t cls_AVI_handler::mill_per_frame() const {
    const Open_Recording& rec = st_.rec;
    const int32_t per_frame = rec.m_ms_per_frame;
    switch (Kind_of_Suffix(rec.m_file_suffix)) {
        case Recording_Kind::Own_Container:
        case Recording_Kind::Single_File:
            return vb::To_Int16(per_frame / 2);
        case Recording_Kind::AVI:
            if (rec.m_Not_DV_Codec) return vb::To_Int16(per_frame);
            return vb::CInt(per_frame / 2.0);
        case Recording_Kind::Raw_DV:
        case Recording_Kind::Unknown:
            break;
    }
    return vb::To_Int16(per_frame);
}

// Assumes 25 frames a second whatever the recording's own frame time is.
int32_t cls_AVI_handler::Seconds() const {
    return vb::CLng(XML_Header().Frames_no() / 25.0);
}

// Counts in frames for another codec, in fields for DV; callers must not mix the two units.
int32_t cls_AVI_handler::xCurrent() const {
    return st_.rec.m_Not_DV_Codec ? st_.times.m_Last_Frame : st_.times.m_Last_Field;
}

// For DV the field is counted from the trimmed start, which itself is 1: field 120 with start 101
// gives 20.
int32_t cls_AVI_handler::Current_net() const {
    if (st_.rec.m_Not_DV_Codec) return st_.times.m_Last_Frame;
    return vb::To_Int32(int64_t{st_.times.m_Last_Field} - st_.times.m_Trimmed_Start + 1);
}

int32_t cls_AVI_handler::Effective_time() const {
    return vb::CLng(static_cast<double>(st_.times.m_Effective_Time));
}

std::string cls_AVI_handler::Formatted_Time() const {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", Effective_time() / 1000.0);
    return text;
}

// Turns a time in ms into a position: a frame in m_Eff_Frame for another codec, otherwise a field
// in m_Synch_Field. At 20 ms a field, 200 ms gives field 11.
int32_t cls_AVI_handler::Synch_time(float time) {
    int32_t result = 0;
    Error_Trap trap("Synch_time", Class_Kind, Class_Name);
    trap.run([&] {
        Time_State& times = st_.times;
        if (st_.rec.m_Not_DV_Codec) {
            trap.line = 10;
            times.m_Eff_Frame = vb::CLng(static_cast<double>(time) / st_.rec.m_ms_per_frame);
            result = times.m_Eff_Frame;
            return;
        }
        trap.line = 20;
        times.m_Synch_Field = vb::CLng(static_cast<double>(time) / st_.rec.m_ms_per_field + 1);
        result = times.m_Synch_Field;
        // Moves the field from the trimmed count back to the full recording, the reverse of
        // Current_net: 11 with start 101 becomes 111.
        if (times.m_Trimmed_Start > 0) {
            trap.line = 30;
            times.m_Synch_Field =
                vb::To_Int32(int64_t{times.m_Synch_Field} + times.m_Trimmed_Start - 1);
        }
        result = times.m_Synch_Field;
    });
    return result;
}

// Takes the share of the whole recording, ignoring the trimmed start: 50 percent of 1500 fields is
// field 750. Zero percent gives 0, not 1, as nothing is clamped here.
int32_t cls_AVI_handler::Synch_percentage(int16_t percent) {
    int32_t result = 0;
    Error_Trap trap("Synch_percentage", Class_Kind, Class_Name);
    trap.run([&] {
        Time_State& times = st_.times;
        trap.line = 10;
        if (st_.rec.m_Not_DV_Codec) {
            times.m_Eff_Frame = vb::CLng(static_cast<double>(percent) * st_.rec.num_frames / 100.0);
            result = times.m_Eff_Frame;
        } else {
            times.m_Synch_Field =
                vb::CLng(static_cast<double>(percent) * st_.rec.m_Num_Fields / 100.0);
            result = times.m_Synch_Field;
        }
    });
    return result;
}

// The sum is made in 64 bits so that it cannot overflow before it is clamped: offset -30 with
// model frame 10 gives -20, hence frame 1.
int32_t cls_AVI_handler::Synch_model(int32_t model_Frame) const {
    int64_t frame = int64_t{st_.times.m_Video_Offset} + model_Frame;
    if (frame < 1) frame = 1;
    // The upper limit is applied last, so a recording with no frames gives 0.
    if (frame > st_.rec.num_frames) frame = st_.rec.num_frames;
    return static_cast<int32_t>(frame);
}

// Takes no frame and parses none: the answer comes from what DV_Timecode_module already holds.
int16_t cls_AVI_handler::DV_data_hours() const {
    return DV_Timecode_module::Rec_Hours();
}

int16_t cls_AVI_handler::DV_data_minutes() const {
    return DV_Timecode_module::Rec_Minutes();
}

std::string cls_AVI_handler::Timecode_string() const {
    namespace tc = DV_Timecode_module;
    // Must come first, since the texts below are asked for without passing the frame.
    tc::DV_Header_Parse(Frame_address());
    std::string text;
    // The break goes before each item, so the text starts with one and can be appended to other
    // text.
    const auto line = [&](const std::string& item) { text += CrLf + item; };
    line("Rec. date " + tc::Rec_DateTime_String());
    line("Timecode: " + tc::TC_String());
    line("Shutterspeed " + tc::Shutterspeed_String());
    line(tc::White_Balance_String());
    line("Iris = " + tc::Iris_String());
    line("AE mode = " + tc::AE_Mode_String());
    line("AGC = " + tc::AGC_String());
    line("Focal length = " + tc::Focal_Length_String());
    line("Zoom = " + tc::Zoom_String());
    return text;
}
