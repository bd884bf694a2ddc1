// The capture record of the frame read last: finding it, copying it, its comment and
// writing it back into the recording.
#include <algorithm>

#include "core/mTrace.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"

void cls_AVI_handler::Do_Read_DV_extra_data() {
    if (!st_.rec.m_Own_Container) return;
    Capture_Record_State& capture = st_.capture;
    const std::span<const uint8_t> frame =
        std::span<const uint8_t>(st_.rec.read.m_Frame_Buffer)
            .first(static_cast<std::size_t>(ve2_layout::Frame_Size));
    if (!capture.m_Extra_Searched && capture.m_Extra_Offset == 0) {
        // Once per opened file. A DV frame begins with its header block, so a tag at
        // offset 0 is no record.
        capture.m_Extra_Offset = DV_Extra_Data_Composite::Find_In_Frame(frame).value_or(0);
        capture.m_Extra_Searched = true;
        mTrace::Trace("*Do_Read_DV_extra_data, record offset = ", capture.m_Extra_Offset);
    }
    std::optional<DV_Extra_Data_Composite> record;
    if (capture.m_Extra_Offset > 0 &&
        capture.m_Extra_Offset <= DV_Extra_Data_Composite::Max_Copy_Offset) {
        record = DV_Extra_Data_Composite::From_Frame(
            frame, static_cast<std::size_t>(capture.m_Extra_Offset));
    }
    if (record && record->Has_Tag()) {
        capture.m_Extra_Record = *record;
        capture.m_Has_Record = true;
        capture.m_Capture_Tick = record->capture_tick();
        capture.Frame_stamp = Frame_stamp_of(capture.m_Capture_Tick);
        return;
    }
    // No record in this frame: no time, and nothing of another frame's record.
    Forget_Capture_Record();
}

void cls_AVI_handler::Forget_Capture_Record() {
    Capture_Record_State& capture = st_.capture;
    capture.m_Extra_Record = DV_Extra_Data_Composite{};
    capture.m_Has_Record = false;
    capture.m_Capture_Tick = 0;
    capture.Frame_stamp = 0;
}

void cls_AVI_handler::Rewrite_DV_Extra_data() {
    const Capture_Record_State& capture = st_.capture;
    Frame_Read_State& read = st_.rec.read;
    if (!st_.rec.file.is_open() || !st_.rec.m_Own_Container || !read.m_Frame_Read ||
        !capture.m_Has_Record || capture.m_Extra_Offset <= 0) {
        platform::raise_error(platform::vb_err::Invalid_procedure_call,
                              "The frame read last holds no capture record to rewrite");
    }
    const std::span<const uint8_t> bytes(capture.m_Extra_Record.bytes);
    const int64_t position = read.m_Frame_Pos + capture.m_Extra_Offset;
    st_.rec.file.write_at(position, bytes);
    // The frame held in memory matches the file again.
    std::copy(bytes.begin(), bytes.end(), read.m_Frame_Buffer.begin() + capture.m_Extra_Offset);
    if (read.m_In_Memory &&
        static_cast<std::size_t>(position - 1) + bytes.size() <= read.m_File_Image.size()) {
        std::copy(bytes.begin(), bytes.end(), read.m_File_Image.begin() + (position - 1));
    }
}

void cls_AVI_handler::Write_comment(std::string_view Comment_String) {
    if (!st_.capture.m_Has_Record) {
        platform::raise_error(platform::vb_err::Invalid_procedure_call,
                              "The frame read last holds no capture record to rewrite");
    }
    st_.capture.m_Extra_Record.set_comment(Comment_String);
    Rewrite_DV_Extra_data();
}
