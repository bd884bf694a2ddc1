// Where the frames of AVI recordings, raw DV files and old single-file recordings lie,
// and reading one of them into the object's buffers for Read_Frame. Every position and length is
// checked against the file before anything is read or allocated.
#include <algorithm>

#include "core/Module_vek_Globals.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/vb_error.h"
#include "recording/Module_dependant_frame_start.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;

namespace err = platform::vb_err;

constexpr int64_t Sdv_Frame_Bytes = 144'000;

void Require_Frame(int32_t frame) {
    if (frame < 1) platform::raise_error(err::Subscript_out_of_range, "No frame to read");
}

void Require_In_File(const Binary_File& file, int64_t position, int64_t count) {
    if (position < 1 || count < 0 || position - 1 + count > file.length()) {
        platform::raise_error(err::Input_past_end_of_file,
                              "The frame lies outside the recording file");
    }
}

// The chunk header holds the id of a frame of the stream: its two digits, then "db",
// "dc" or "__".
bool Is_Frame_Chunk_Of(std::span<const uint8_t> header, std::array<char, 2> stream) {
    const std::string_view id(reinterpret_cast<const char*>(header.data()), 4);
    const std::string_view kind = id.substr(2);
    return id[0] == stream[0] && id[1] == stream[1] &&
           (kind == "db" || kind == "dc" || kind == "__");
}

void Check_Frame_Start(std::span<const uint8_t> frame) {
    if (!Module_vek_Globals::b_Compiled) Module_dependant::Check_DV_Frame_Start(frame);
}

}  // namespace

void cls_AVI_handler::Read_Raw_DV_Frame(int32_t frame) {
    Require_Frame(frame);
    Open_Recording& rec = st_.rec;
    const int64_t position = int64_t{frame - 1} * rec.m_Frame_Size + 1;
    std::vector<uint8_t>& buffer = rec.read.m_Frame_Buffer;
    buffer.resize(static_cast<std::size_t>(rec.m_Frame_Size));
    Require_In_File(rec.file, position, rec.m_Frame_Size);
    rec.read.m_Frame_Pos = position;
    rec.read.m_Current_Frame = frame;
    rec.file.read_at(position, buffer);
    rec.read.m_Frame_In_Chunk = false;
    rec.read.m_Frame_Data_Start = 0;
    rec.read.m_Frame_Data_Length = buffer.size();
    rec.read.m_Frame_Read = true;
    Check_Frame_Start(buffer);
}

void cls_AVI_handler::Read_Single_File_Frame(int32_t frame) {
    Require_Frame(frame);
    Open_Recording& rec = st_.rec;
    // The first frame of the group is read whatever stream is asked.
    const int64_t group = int64_t{rec.m_Num_Streams} * Sdv_Frame_Bytes;
    const int64_t position = group * (frame - 1) + rec.dv.m_sdv_Header.data_offset() + 1;
    std::vector<uint8_t>& buffer = rec.read.m_Frame_Buffer;
    Require_In_File(rec.file, position, static_cast<int64_t>(buffer.size()));
    rec.read.m_Frame_Pos = position;
    rec.file.read_at(position, buffer);

    Bitmap_Info& bmi = st_.m_bmi;
    if (bmi.biBitCount == 0) bmi.biBitCount = 24;
    bmi.Describe_Frame(720, 576, static_cast<int32_t>(Sdv_Frame_Bytes));

    rec.read.m_Frame_In_Chunk = false;
    rec.read.m_Frame_Data_Start = 0;
    rec.read.m_Frame_Data_Length = static_cast<std::size_t>(Sdv_Frame_Bytes);
    rec.read.m_Frame_Read = true;
    // The recording starts at the selection start of its header record.
    st_.times.m_Trimmed_Start = rec.dv.m_sdv_Header.selection_start();
    rec.read.m_Current_Frame = frame;
}

int64_t cls_AVI_handler::Index_Chunk_Position(const cls_IDX& entry) const {
    const Avi_Container_State& avi = st_.rec.avi;
    const int64_t offset = entry.dwChunkOffset;
    if (avi.m_Index_Movi4) return offset + avi.m_Movie_Offset + 4;
    // Absolute offsets only when opening found the first chunk there.
    if (avi.m_Index_Found && !avi.m_Index_Relative) return offset;
    return offset + avi.m_Movie_Offset;
}

cls_AVI_handler::AVI_Chunk_Place cls_AVI_handler::AVI_Chunk_Of(int32_t frame) const {
    const Avi_Container_State& avi = st_.rec.avi;
    if (avi.m_Index_Found || avi.m_Index_Movi4) {
        frame = std::min(frame, avi.m_Index_Count);
        Require_Frame(frame);
        const cls_IDX& entry = avi.m_Index_Video[static_cast<std::size_t>(frame - 1)];
        return {frame,
                Index_Chunk_Position(entry),
                static_cast<int32_t>(std::min<uint32_t>(entry.dwChunkLength, INT32_MAX)),
                {entry.ckid[0], entry.ckid[1]}};
    }
    Require_Frame(frame);
    if (static_cast<std::size_t>(frame) > avi.m_OpenDML_Index.size()) {
        platform::raise_error(err::Subscript_out_of_range, "No index entry for the frame");
    }
    const OpenDML_Entry& entry = avi.m_OpenDML_Index[static_cast<std::size_t>(frame - 1)];
    return {frame, int64_t{entry.offset} + avi.m_OpenDML_Base,
            static_cast<int32_t>(std::min<uint32_t>(entry.size, INT32_MAX)), avi.m_OpenDML_Stream};
}

void cls_AVI_handler::Read_AVI_Frame(int32_t frame) {
    Open_Recording& rec = st_.rec;
    const Avi_Container_State& avi = rec.avi;
    const AVI_Chunk_Place place = AVI_Chunk_Of(frame);
    frame = place.frame;
    const int64_t chunk_position = place.position;  // of the chunk header, from 0
    const int32_t length = rec.read.m_Chunk_Length = place.length;
    // A place the index skips where the file is damaged keeps its frame's place,
    // told as damaged whatever size the place was given.
    if (std::binary_search(avi.m_Frames_Damaged.begin(), avi.m_Frames_Damaged.end(), frame)) {
        mTrace::Trace("*Read_Frame place of a damaged stretch of the file, frame ", frame);
        Tell_Unreadable_Frame(frame, "Frame " + std::to_string(frame) +
                                         " cannot be read: the file is damaged at its place! " +
                                         st_.File_name);
        return;
    }
    // An empty entry is AVI's mark of a frame the camera dropped: the file holds no
    // picture for it. It is told, and no frame is read.
    if (length == 0) {
        mTrace::Trace("*Read_Frame empty index entry, frame ", frame);
        Tell_Unreadable_Frame(frame, "Frame " + std::to_string(frame) +
                                         " cannot be shown: the camera dropped it, the file "
                                         "holds no picture for it! " +
                                         st_.File_name);
        return;
    }
    // An entry that the opening found pointing beyond the end of the file (in a file
    // without an index, a frame chunk whose size runs past it with frames behind it, and
    // the frames lost with it) keeps its place among the frames: its frame is told as
    // unreadable.
    if (std::binary_search(avi.m_Frames_Unreadable.begin(), avi.m_Frames_Unreadable.end(), frame)) {
        mTrace::Trace("*Read_Frame index entry beyond the end of the file, frame ", frame);
        Tell_Unreadable_Frame(
            frame, "Frame " + std::to_string(frame) + " cannot be read: " +
                       (avi.m_Index_Lost ? "the chunk sizes of the file are damaged there! "
                                         : "its index entry points beyond the end of the "
                                           "file! ") +
                       st_.File_name);
        return;
    }

    // The index was checked against the file at opening; a file cut short since is said.
    if (!Frame_Within_File(frame, chunk_position + 1, Chunk_Header_Size + length)) return;
    std::vector<uint8_t>& buffer = rec.read.m_Chunk_Buffer;
    buffer.resize(static_cast<std::size_t>(Chunk_Header_Size + length));
    rec.file.read_at(chunk_position + 1, buffer);
    // An entry written wrong points at another chunk, or at no chunk at all: its frame is
    // told as unreadable, and no frame is read.
    if (!Is_Frame_Chunk_Of(buffer, place.stream)) {
        mTrace::Trace("*Read_Frame no frame chunk where the index points, frame ", frame,
                      chunk_position);
        Tell_Unreadable_Frame(frame, "Frame " + std::to_string(frame) +
                                         " cannot be read: the file holds no frame where its "
                                         "index points! " +
                                         st_.File_name);
        return;
    }
    rec.read.m_Chunk_File_Pos = chunk_position + 1;  // where a rewrite puts the chunk back
    rec.m_Frame_Size = length;
    st_.m_bmi.biSizeImage = length;
    rec.read.m_Frame_In_Chunk = true;
    rec.read.m_Frame_Data_Start = Chunk_Header_Size;
    rec.read.m_Frame_Data_Length = static_cast<std::size_t>(length);
    rec.read.m_Frame_Read = true;

    if (Has_Text_Stream() && frame <= avi.m_Index_Stream2_Count) {
        const cls_IDX& text = Text_Entry(frame);
        // A text chunk the file does not hold leaves the frame read without a text.
        const bool held = Chunk_In_File(Index_Chunk_Position(text), text, rec.file.length());
        rec.read.m_Text_Pos = held ? Text_Data_Position(text) : 0;
        rec.read.m_Text_Length =
            held ? static_cast<int32_t>(std::min<uint32_t>(text.dwChunkLength, INT32_MAX)) : 0;
        rec.read.m_Text_Buffer.resize(static_cast<std::size_t>(rec.read.m_Text_Length));
        if (held) rec.file.read_at(rec.read.m_Text_Pos, rec.read.m_Text_Buffer);
    }

    rec.read.m_Current_Frame = frame;
    if (rec.num_frames > 0) rec.read.m_Percent = vb::CLng(frame * 100.0 / rec.num_frames);
    rec.read.m_Player_Time = static_cast<float>(frame - 1) * static_cast<float>(rec.m_ms_per_frame);
}
