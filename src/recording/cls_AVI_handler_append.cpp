// Appending DV frames to an own container and writing single frames.
#include <algorithm>

#include "core/Error_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/vb_error.h"
#include "recording/DV_Timecode_module.h"
#include "recording/Header_Rewrite_Journal.h"
#include "recording/Module_dependant_frame_start.h"
#include "recording/cls_AVI_handler.h"

namespace {

namespace err = platform::vb_err;
using namespace ve2_layout;

void Require_Frame_Size(std::span<const uint8_t> frame) {
    if (frame.size() != static_cast<std::size_t>(Frame_Size)) {
        platform::raise_error(
            err::Invalid_procedure_call,
            "A DV frame of 144000 bytes was expected, not " + std::to_string(frame.size()));
    }
}

}  // namespace

void cls_AVI_handler::Check_Appended_Frame(std::span<const uint8_t> frame) {
    Require_Frame_Size(frame);
    // In a development run every frame is checked for the DV frame start (a wrong one
    // raises the emergency stop and is written all the same).
    if (!Module_vek_Globals::b_Compiled) Module_dependant::Check_DV_Frame_Start(frame);
}

void cls_AVI_handler::Append_DV_frame(std::span<const uint8_t> frame) {
    Error_Trap trap("append_dv_frame of cls_avi_handler");
    trap.run([&] {
        trap.line = 10;
        Append_Frame(frame);
    });
}

void cls_AVI_handler::Append_DV_frame_asynch(std::span<const uint8_t> frame) {
    // The write completes before the call returns; the frame is counted like any append.
    Append_Frame(frame);
}

void cls_AVI_handler::Append_DV_frames(std::span<const std::span<const uint8_t>> frames) {
    Error_Trap trap("append_dv_frame of cls_avi_handler");
    trap.run([&] {
        trap.line = 10;
        Append_Frames(frames);
    });
}

void cls_AVI_handler::Append_Frame(std::span<const uint8_t> frame) {
    Append_Frames(std::span(&frame, 1));
}

void cls_AVI_handler::Append_Frames(std::span<const std::span<const uint8_t>> frames) {
    for (const auto& frame : frames) Check_Appended_Frame(frame);
    if (frames.empty()) return;
    // A recording that may only be read takes no frame (none is counted).
    if (Refuse_Read_Only_Write()) return;
    const int64_t end = Prepare_Append();
    Binary_File& file = st_.rec.file;
    try {
        file.write_blocks_at(end, frames);
    } catch (...) {
        // The frames written whole before the failure are counted; a part of one is cut
        // off at once, so that the next append goes directly behind the last whole frame
        // (when the cut fails too, the next append makes it before it writes).
        int64_t whole = 0;
        try {
            whole = std::min<int64_t>((file.length() + 1 - end) / Frame_Size,
                                      static_cast<int64_t>(frames.size()));
            Cut_Partial_Frame();
        } catch (...) {
            mTrace::Trace("*Append_DV_frame, the partial frame stays until the next append");
        }
        for (int64_t k = 0; k < whole; ++k) Note_Appended_Frame();
        throw;
    }
    file.seek(end + static_cast<int64_t>(frames.size()) * Frame_Size);
    for (std::size_t k = 0; k < frames.size(); ++k) Note_Appended_Frame();
}

int64_t cls_AVI_handler::Prepare_Append() {
    if (!st_.rec.file.is_open()) Open_For_Append();
    Binary_File& file = st_.rec.file;
    // A recording deleted (or replaced) while open would take the frames into a file
    // nobody can open again: the operator hears of it at the first append after.
    if (!file.still_at_path()) {
        platform::raise_error(err::Path_file_access_error,
                              "The recording " + st_.File_name +
                                  " was deleted or replaced while it was open: the frames "
                                  "cannot be stored in it.");
    }
    if (!st_.rec.ve2.m_Append_Reconciled) {
        Reconcile_Frame_Count();
        st_.rec.ve2.m_Append_Reconciled = true;
    } else {
        // A failed append before may have left a part of a frame behind.
        Cut_Partial_Frame();
    }
    // Behind the last whole frame, which is the end of the file now.
    return file.length() + 1;
}

void cls_AVI_handler::Cut_Partial_Frame() {
    Binary_File& file = st_.rec.file;
    const int64_t length = file.length();
    const int64_t data_offset = st_.rec.ve2.m_Vek_Header.data_offset;
    if (data_offset <= 0 || length <= data_offset) return;
    const int64_t partial = (length - data_offset) % Frame_Size;
    if (partial == 0) return;
    file.truncate(length - partial);
    mTrace::Trace("*Append_DV_frame, dropped a partial frame of bytes", partial);
}

void cls_AVI_handler::Note_Appended_Frame() {
    st_.rec.DV_frames_appended = vb::To_Int32(int64_t{st_.rec.DV_frames_appended} + 1);

    // A gap in the camera's timecode, as the DV metadata parser read it last.
    const int32_t received = DV_Timecode_module::TC_Frame_Number();
    if (received > 10) {
        const int64_t expected = int64_t{st_.rec.ve2.m_Last_TC_Frame} + 1;
        if (received != expected) {
            mTrace::Trace("Expected DV frame ", expected, "Received frame ", received);
        }
        st_.rec.ve2.m_Last_TC_Frame = received;
    }
}

void cls_AVI_handler::Make_Durable(const std::string& path) {
    Header_Rewrite_Journal::Make_Durable(path);
}

void cls_AVI_handler::Open_For_Append() {
    // Existing files only: an append never makes a file without its header.
    Open_Recording& rec = st_.rec;
    rec.file = Binary_File::open(st_.File_name, Binary_File::Access::Read_Write);
    rec.m_file_suffix = Suffix_of(st_.File_name);
    try {
        Header_Rewrite_Journal::Recover(rec.file);
        Read_Vek_Header_Text();
    } catch (...) {
        // Not an own container: the object stays closed.
        rec.file = Binary_File{};
        throw;
    }
    rec.m_File_Length = rec.file.length();
    rec.file.seek(rec.m_File_Length + 1);
}

void cls_AVI_handler::Reconcile_Frame_Count() {
    Binary_File& file = st_.rec.file;
    const Vek_header_record record = Read_Vek_Record(file);
    const int64_t length = file.length();
    if (const auto problem = Vek_record_problem(record, length)) {
        platform::raise_error(err::Path_file_access_error, "Corrupt file, (" + *problem + ")");
    }
    Cls_XML_header& header = XML_Header();
    const int32_t streams = header.Streams_no();
    if (streams < 1 || streams > Max_Streams) {
        platform::raise_error(err::Path_file_access_error,
                              "Corrupt file, (Invalid number of streams)");
    }
    const int64_t frame_bytes = length - record.data_offset;
    st_.rec.ve2.m_Vek_Header = record;
    Cut_Partial_Frame();
    const int32_t held = vb::To_Int32((frame_bytes / Frame_Size) / streams);
    const int32_t counted = header.Frames_no();
    if (held != counted) {
        header.Frames_no(held);
        int32_t line = 0;
        Write_Header_Text(line);
        mTrace::Trace("*Append_DV_frame, header counted frames, the file holds", counted, held);
    }
}

void cls_AVI_handler::Write_DV_frame(std::span<const uint8_t> frame) {
    Error_Trap trap("write_dv_frame of cls_avi_handler");
    trap.run([&] {
        trap.line = 10;
        Check_Appended_Frame(frame);
        trap.line = 20;
        Write_Frame_At_Position(frame);
    });
}

void cls_AVI_handler::Write_frame(std::span<const uint8_t> frame) {
    Check_Appended_Frame(frame);
    Write_Frame_At_Position(frame);
}

void cls_AVI_handler::Write_Frame_At_Position(std::span<const uint8_t> frame) {
    Binary_File& file = st_.rec.file;
    // Frames go behind the header's space, never into it.
    const int32_t data_offset = st_.rec.ve2.m_Vek_Header.data_offset;
    if (data_offset > 0 && file.position() <= data_offset) {
        platform::raise_error(err::Invalid_procedure_call,
                              "A frame cannot be written into the header of the recording");
    }
    file.write(frame);
}
