// Read_Frame and its dispatch by recording kind, the frame buffers, the raw DV start
// offset and the dump of the chunk buffer.
#include <algorithm>
#include <filesystem>
#include <string>

#include "core/Module_vek_Globals.h"
#include "core/mTrace.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;
namespace err = platform::vb_err;
using Module_vek_Globals::b_Compiled;

constexpr int64_t DV_Probe_Size = 1001;

// A frame read for showing that does not begin with the DIF header-block id is only
// traced: the emergency stop belongs to a running capture, not to the viewer.
void Trace_Bad_Frame_Start(std::span<const uint8_t> frame, int32_t frameno) {
    if (frame.size() >= 2 && (frame[0] != 0x1F || frame[1] != 0x07)) {
        mTrace::Trace("*Read_Frame: no DV frame start in frame ", frameno);
    }
}

}  // namespace

void cls_AVI_handler::Read_Frame(int32_t wanted_frameno, int16_t Stream_Number) {
    // Each reader marks the frame read once it is in the buffer; a read that fails leaves
    // no frame read, so that the frame read before is not shown or parsed for this one.
    st_.rec.read.m_Frame_Read = false;
    try {
        Read_Frame_Of_Kind(wanted_frameno, Stream_Number);
    } catch (...) {
        // Nor is a time of the frame read before given for it: a time attached to a lane
        // there would be another frame's.
        Forget_Capture_Record();
        if (!b_Compiled) throw;
        mTrace::Trace("*Read_Frame failed, frame ", wanted_frameno, Stream_Number);
        return;
    }
    if (!st_.rec.read.m_Frame_Read) Forget_Capture_Record();
}

void cls_AVI_handler::Read_Frame_Of_Kind(int32_t frame, int16_t stream) {
    frame = std::min(frame, st_.rec.num_frames);
    if (!st_.rec.file.is_open()) return;
    switch (Kind_of_Suffix(st_.rec.m_file_suffix)) {
        case Recording_Kind::Own_Container:
            Read_Frame_Own_Container(frame, stream);
            break;
        case Recording_Kind::AVI:
            Read_AVI_Frame(frame);
            break;
        case Recording_Kind::Raw_DV:
            Read_Raw_DV_Frame(frame);
            break;
        case Recording_Kind::Single_File:
            Read_Single_File_Frame(frame);
            break;
        case Recording_Kind::Unknown:
            break;
    }
    // The trace points of the frame now in the buffer.
    Get_Current_Trace_data(st_.rec.read.m_Current_Frame);
}

bool cls_AVI_handler::Frame_Within_File(int32_t frame, int64_t position, int64_t size) {
    const Frame_Read_State& read = st_.rec.read;
    // Only own-container frames are taken from the file's image in memory.
    const int64_t length = read.m_In_Memory && st_.rec.m_Own_Container
                               ? static_cast<int64_t>(read.m_File_Image.size())
                               : st_.rec.file.length();
    if (position >= 1 && position - 1 + size <= length) return true;
    mTrace::Trace("*Read_Frame beyond the end of the file, frame ", frame, position);
    Tell_Unreadable_Frame(frame, "Frame " + std::to_string(frame) +
                                     " lies beyond the end of the file! " + st_.File_name);
    return false;
}

void cls_AVI_handler::Read_Frame_Own_Container(int32_t frame, int16_t stream) {
    Open_Recording& rec = st_.rec;
    Frame_Read_State& read = rec.read;
    if (frame < 1 || stream < 1 || stream > rec.m_Num_Streams) {
        platform::raise_error(err::Invalid_procedure_call);
    }
    const int64_t size = ve2_layout::Frame_Size;
    const int64_t position = ve2_layout::Frame_Offset(rec.ve2.m_Vek_Header.data_offset, frame,
                                                      stream, rec.m_Num_Streams) +
                             1;
    if (!Frame_Within_File(frame, position, size)) return;

    const std::span<uint8_t> buffer =
        std::span<uint8_t>(read.m_Frame_Buffer).first(static_cast<std::size_t>(size));
    read.m_Frame_Pos = position;
    if (read.m_In_Memory) {
        std::copy_n(read.m_File_Image.begin() + (position - 1), size, buffer.begin());
    } else {
        rec.file.read_at(position, buffer);
    }
    read.m_Frame_Read = true;
    Trace_Bad_Frame_Start(buffer, frame);
    read.m_Current_Frame = frame;
    read.m_Current_Stream = stream;
    Do_Read_DV_extra_data();
}

void cls_AVI_handler::Get_Frame(int32_t Frameno, int32_t& Frame_Length,
                                std::span<const uint8_t>& frame_Adress) {
    Read_Frame(Frameno, 1);
    const Frame_Read_State& read = st_.rec.read;
    Frame_Length = read.m_Chunk_Length;
    const std::span<const uint8_t> chunk(read.m_Chunk_Buffer);
    constexpr auto header = static_cast<std::size_t>(Chunk_Header_Size);
    frame_Adress = chunk.size() >= header ? chunk.subspan(header) : std::span<const uint8_t>{};
}

std::span<const uint8_t> cls_AVI_handler::Frame_address() const {
    const Open_Recording& rec = st_.rec;
    const Frame_Read_State& read = rec.read;
    if (!read.m_Frame_Read) {
        // A raw DV file's first bytes, read at opening to parse its DV header.
        return rec.m_Raw_DV ? std::span<const uint8_t>(read.m_Chunk_Buffer)
                            : std::span<const uint8_t>{};
    }
    if (read.m_Frame_Data_Length > 0) {
        // AVI, raw DV and old single-file frames note where their codec data lies.
        const std::span<const uint8_t> buffer(read.m_Frame_In_Chunk ? read.m_Chunk_Buffer
                                                                    : read.m_Frame_Buffer);
        if (read.m_Frame_Data_Start >= buffer.size()) return {};
        return buffer.subspan(
            read.m_Frame_Data_Start,
            std::min(read.m_Frame_Data_Length, buffer.size() - read.m_Frame_Data_Start));
    }
    if (!rec.m_Own_Container) return {};
    const std::span<const uint8_t> frames(read.m_Frame_Buffer);
    return frames.first(
        std::min(frames.size(), static_cast<std::size_t>(std::max(rec.m_Frame_Size, int32_t{0}))));
}

std::span<const uint8_t> cls_AVI_handler::Extra_Data_Addr() const {
    const auto record = DV_Extra_Data_Composite::From_Frame(
        st_.rec.read.m_Frame_Buffer,
        static_cast<std::size_t>(std::max(Module_vek_Globals::g_DV_Extra_Offset, 0)));
    if (!record) return {};
    return std::span<const uint8_t>(st_.rec.read.m_Frame_Buffer)
        .subspan(static_cast<std::size_t>(Module_vek_Globals::g_DV_Extra_Offset),
                 DV_Extra_Data_Composite::Size);
}

void cls_AVI_handler::xWrite_DV_frame() {
    const std::filesystem::path dump = platform::paths::temp_folder() / "dv_frame.dv";
    Binary_File out = Binary_File::open(dump.string(), Binary_File::Access::Read_Write,
                                        Binary_File::Create::Create_Or_Truncate);
    out.write(st_.rec.read.m_Chunk_Buffer);
    out.close();
}

int16_t cls_AVI_handler::find_DV_offset(const std::string& path) {
    Frame_Read_State& read = st_.rec.read;
    {
        Binary_File probe = Binary_File::open(path, Binary_File::Access::Read);
        // A file shorter than the probe is probed as far as it goes.
        read.m_Chunk_Buffer.assign(
            static_cast<std::size_t>(std::min<int64_t>(DV_Probe_Size, probe.length())), 0);
        probe.read_at(1, read.m_Chunk_Buffer);
    }
    const auto first = std::find_if(read.m_Chunk_Buffer.begin(), read.m_Chunk_Buffer.end(),
                                    [](uint8_t byte) { return byte != 0; });
    if (first == read.m_Chunk_Buffer.end()) {
        platform::raise_error(err::Subscript_out_of_range,
                              "No DV data in the first 1001 bytes of the file");
    }
    read.m_DV_Start_Offset = static_cast<int16_t>(first - read.m_Chunk_Buffer.begin());
    return read.m_DV_Start_Offset;
}
