// The trace points of the recording object: the trace record (Trace_Data) inside every DV
// frame, the records of all frames read in, changing one channel's point in the current
// frame and writing the frame back, and the header's trace records (name, colour, line
// width, curve style of each channel).
//
// The working record follows the frame read last (every Read_Frame ends by loading it).
// Every change goes into the frame, into the records read in and into the file, so that
// going back to a frame shows the points last set there.
#include <algorithm>

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_arithmetic.h"
#include "core/Non_dependant_byte_arrays.h"
#include "core/vb_conversions.h"
#include "platform/vb_error.h"
#include "recording/Module_dependant_frame_start.h"
#include "recording/cls_AVI_handler.h"

namespace {

namespace err = platform::vb_err;

// The frame's tag is looked for within its first bytes.
constexpr std::size_t Trace_Tag_Search_Bytes = 100'000;

// The record of a frame read in; Subscript out of range outside them.
const Trace_Data& Trace_Of_Frame(std::span<const Trace_Data> records, int32_t frame) {
    if (frame < 1 || static_cast<std::size_t>(frame) > records.size()) {
        platform::raise_error(err::Subscript_out_of_range);
    }
    return records[static_cast<std::size_t>(frame - 1)];
}

}  // namespace

// ---- The working record ----

bool cls_AVI_handler::Frame_Read_In(int32_t frame) const {
    // The records read in are those of stream 1.
    const Open_Recording& rec = st_.rec;
    const bool first_stream = !rec.m_Own_Container || rec.read.m_Current_Stream <= 1;
    return first_stream && frame >= 1 &&
           static_cast<std::size_t>(frame) <= rec.trace.m_Trace_Array.size();
}

void cls_AVI_handler::Get_Current_Trace_data(int32_t frame) {
    Trace_Point_State& trace = st_.rec.trace;
    if (Frame_Read_In(frame)) {
        trace.m_Trace_Record = trace.m_Trace_Array[static_cast<std::size_t>(frame - 1)];
        return;
    }
    // Not read in: the frame's own record, so that no point of another frame is carried
    // into this one by the next change.
    const std::optional<Trace_Data> own = Trace_Data::From_Frame(Frame_address());
    trace.m_Trace_Record = own && own->Has_Tag() ? *own : Trace_Data{};
}

int16_t cls_AVI_handler::Trace_X(int16_t channel) const {
    return st_.rec.trace.m_Trace_Record.x(channel, st_.times.m_Field_To_Show);
}

int16_t cls_AVI_handler::Trace_Y(int16_t channel) const {
    return st_.rec.trace.m_Trace_Record.y(channel, st_.times.m_Field_To_Show);
}

std::span<uint8_t> cls_AVI_handler::Current_Frame_Data() {
    // Frame_address names bytes of this object's own (non-const) frame buffers.
    const std::span<const uint8_t> data = Frame_address();
    return {const_cast<uint8_t*>(data.data()), data.size()};
}

void cls_AVI_handler::Store_Trace_Record() {
    Trace_Point_State& trace = st_.rec.trace;
    trace.m_Trace_Record.Into_Frame(Current_Frame_Data());
    const int32_t frame = st_.rec.read.m_Current_Frame;
    if (Frame_Read_In(frame)) {
        trace.m_Trace_Array[static_cast<std::size_t>(frame - 1)] = trace.m_Trace_Record;
    }
}

void cls_AVI_handler::Update_Trace_Data(int16_t channel, int16_t x, int16_t y) {
    Debug_m_Trace_Data("Update_Trace_Data begin");
    // Checked before anything changes: the channel, the field and room in the frame.
    Trace_Data record = st_.rec.trace.m_Trace_Record;
    record.Mark_Written();
    record.set_point(channel, st_.times.m_Field_To_Show, x, y);
    if (Current_Frame_Data().size() < Trace_Data::Frame_Offset + Trace_Data::Size) {
        platform::raise_error(err::Subscript_out_of_range,
                              "The current frame is too short to hold trace points");
    }
    st_.rec.trace.m_Trace_Record = record;
    Debug_m_Trace_Data("Update_Trace_Data after update");
    Store_Trace_Record();
    Rewrite_DV_frame();
    Debug_m_Trace_Data("after rewrite");
}

void cls_AVI_handler::Clear_Trace_Data() {
    if (Current_Frame_Data().size() < Trace_Data::Frame_Offset + Trace_Data::Size) {
        platform::raise_error(err::Subscript_out_of_range,
                              "The current frame is too short to hold trace points");
    }
    st_.rec.trace.m_Trace_Record.Clear_Points();
    Store_Trace_Record();
    Rewrite_DV_frame();
}

// ---- Writing the frame back ----

void cls_AVI_handler::Rewrite_DV_frame() {
    Open_Recording& rec = st_.rec;
    Frame_Read_State& read = rec.read;
    const std::string& suffix = rec.m_file_suffix;
    const bool own_container = suffix == "ve1" || suffix == "ve2";
    if (!own_container && suffix != "avi") return;
    if (!read.m_Frame_Read) {
        platform::raise_error(err::Invalid_procedure_call, "No frame read to write back");
    }
    if (!Module_vek_Globals::b_Compiled) Module_dependant::Check_DV_Frame_Start(Frame_address());
    if (own_container) {
        // The current frame only; the buffer may be larger than one frame.
        const std::span<const uint8_t> frame =
            std::span<const uint8_t>(read.m_Frame_Buffer)
                .first(static_cast<std::size_t>(ve2_layout::Frame_Size));
        rec.file.write_at(read.m_Frame_Pos, frame);
        const auto at = static_cast<std::size_t>(read.m_Frame_Pos - 1);
        if (read.m_In_Memory && at + frame.size() <= read.m_File_Image.size()) {
            std::copy(frame.begin(), frame.end(), read.m_File_Image.begin() + at);
        }
        return;
    }
    rec.file.write_at(read.m_Chunk_File_Pos, read.m_Chunk_Buffer);
}

// ---- Reading the records ----

void cls_AVI_handler::Read_Trace_Data() {
    Trace_Point_State& trace = st_.rec.trace;
    const std::span<const uint8_t> frame = Frame_address();
    if (!Module_vek_Globals::b_Compiled) Module_dependant::Check_DV_Frame_Start(frame);
    trace.m_Trace_Tag_Pos = 0;
    trace.m_Trace_Tag_Pos = Non_dependant::Find_Byte_Array(
        frame.first(std::min(frame.size(), Trace_Tag_Search_Bytes)), Trace_Data::Tag_Text);
    // Whether or not the tag is there; a frame too short to hold a record gives none.
    trace.m_Trace_Read_Record = Trace_Data::From_Frame(frame).value_or(Trace_Data{});
}

void cls_AVI_handler::Read_Trace_Array() {
    if (File_num() == 0) return;
    Trace_Point_State& trace = st_.rec.trace;
    trace.m_Trace_Array.assign(static_cast<std::size_t>(std::max(st_.rec.num_frames, 0)),
                               Trace_Data{});
    for (int32_t frame = 1; frame <= static_cast<int32_t>(trace.m_Trace_Array.size()); ++frame) {
        Read_Frame(frame, 1);
        // A frame that could not be read leaves the buffer on the frame before.
        if (st_.rec.read.m_Current_Frame != frame) break;
        Read_Trace_Data();
        // The bytes of a frame without a record are DV data, not points.
        const Trace_Data& read = trace.m_Trace_Read_Record;
        trace.m_Trace_Array[static_cast<std::size_t>(frame - 1)] =
            read.Has_Tag() ? read : Trace_Data{};
    }
    // The working record follows the frame read last.
    Get_Current_Trace_data(st_.rec.read.m_Current_Frame);
    Debug_m_Trace_Data("after cls_AVI_handler Read_Trace_Array");
}

void cls_AVI_handler::Trace_Array_Coords(int16_t channel, int32_t n, int16_t& x, int16_t& y) const {
    const Trace_Data& record =
        Trace_Of_Frame(st_.rec.trace.m_Trace_Array, Non_dependant::Half_Round_Up(n));
    const int16_t field = Non_dependant::Odd_Even(n);
    const int16_t new_x = record.x(channel, field);
    const int16_t new_y = record.y(channel, field);
    x = new_x;
    y = new_y;
}

void cls_AVI_handler::Clear_all_Traces() {
    const int32_t frames = st_.rec.num_frames;
    for (int32_t frame = 1; frame <= frames; ++frame) {
        Read_Frame(frame, 1);
        if (st_.rec.read.m_Current_Frame != frame) break;
        Clear_Trace_Data();
    }
}

// ---- The header's trace records ----

int32_t cls_AVI_handler::Trace_Color(int16_t channel) const {
    try {
        const std::string text = XML_Header().Trace_Color(channel);
        return vb::CLng(text);
    } catch (...) {
        return 0;
    }
}

void cls_AVI_handler::Trace_Color(int16_t channel, int32_t value) {
    XML_Header().Trace_Color(channel, std::to_string(value));
    Write_XML_header();
}

void cls_AVI_handler::Trace_Name(int16_t channel, std::string_view value) {
    XML_Header().Trace_Name(channel, value);
    Write_XML_header();
}

void cls_AVI_handler::Trace_Bezier(int16_t channel, bool value) {
    XML_Header().Trace_Bezier(channel, value);
    Write_XML_header();
}

void cls_AVI_handler::Trace_Thickness(int16_t channel, int16_t value) {
    XML_Header().Trace_Thickness(channel, value);
    Write_XML_header();
}
