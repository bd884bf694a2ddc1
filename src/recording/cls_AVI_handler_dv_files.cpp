// Old single-file recordings (".sdv": a header record, then PAL DV frames) and raw DV
// files (".dv": DV frames back to back, PAL or NTSC by the first frame's field rate).
#include <algorithm>
#include <span>

#include "core/Module_vek_Globals.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/DV_Timecode_module.h"
#include "recording/Module_recording_globals.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;

namespace err = platform::vb_err;

constexpr int32_t PAL_DV_Frame_Bytes = 144'000;
constexpr int32_t NTSC_DV_Frame_Bytes = 120'000;

// The DIF header block of the first frame names the system: its DSF bit (byte 3, bit 7)
// is 0 for 525/60 (NTSC) and 1 for 625/50 (PAL). A camera's blank or dropped frame
// carries no metadata packs but keeps this header; only a file without it falls back to
// the field rate the metadata parser found.
bool Is_NTSC_DV(std::span<const uint8_t> start, std::size_t offset) {
    if (offset + 4 <= start.size() && start[offset] == 0x1F && start[offset + 1] == 0x07) {
        return (start[offset + 3] & 0x80) == 0;
    }
    return DV_Timecode_module::Field_Rate() == 60;
}

bool Refuse(const std::string& problem) {
    platform::prompts::message_box("Corrupt file, (" + problem + ")");
    mTrace::Trace("*OF7", problem);
    return false;
}

}  // namespace

bool cls_AVI_handler::Open_Raw_DV(const std::string& path) {
    Open_Recording& rec = st_.rec;
    rec.m_Raw_DV = true;
    rec.m_Own_Container = false;
    rec.read.m_DV_Start_Offset = 0;
    find_DV_offset(path);
    DV_Timecode_module::DV_Header_Parse(rec.read.m_Chunk_Buffer);

    const bool ntsc =
        Is_NTSC_DV(rec.read.m_Chunk_Buffer, static_cast<std::size_t>(rec.read.m_DV_Start_Offset));
    rec.NTSC = ntsc;
    rec.m_Frame_Size = ntsc ? NTSC_DV_Frame_Bytes : PAL_DV_Frame_Bytes;
    rec.Width = 720;
    rec.Height = ntsc ? 480 : 576;
    rec.m_Display_Width = 720;
    rec.m_Display_Height = rec.Height;
    rec.m_ms_per_frame = ntsc ? 33 : 40;
    rec.m_ms_per_field = ntsc ? 16 : 20;
    rec.Frame_Rate = ntsc ? 30 : 25;

    const int64_t length = Binary_File::open(path, Binary_File::Access::Read).length();
    // Only whole frames count: a part-frame at the end cannot be read.
    const int64_t frames = length / rec.m_Frame_Size;
    if (frames < 1) return Refuse("Invalid file length");
    rec.read.m_Frame_Buffer.assign(static_cast<std::size_t>(rec.m_Frame_Size), 0);
    rec.video_codec = Module_vek_Globals::g_DV_FourCC;
    rec.num_frames = vb::To_Int32(frames);
    rec.m_Num_Fields = vb::To_Int32(2 * frames);
    rec.m_Num_Fields_Gross = rec.m_Num_Fields;
    rec.m_File_Length = length;

    Bitmap_Info& bmi = st_.m_bmi;
    bmi.biBitCount = 24;
    bmi.biCompression = FourCC_of(Module_vek_Globals::g_DV_FourCC);
    bmi.Describe_Frame(rec.Width, rec.Height, rec.m_Frame_Size);
    rec.m_Not_DV_Codec = false;
    Open_Recording_Bytes(path);
    File_name(path);
    Use_Default_Header();
    return true;
}

bool cls_AVI_handler::Open_Single_File(const std::string& path) {
    Open_Recording& rec = st_.rec;
    rec.m_Raw_DV = false;
    rec.m_Own_Container = true;
    Open_Recording_Bytes(path);
    rec.m_Not_DV_Codec = false;
    Module_recording::g_Open_File_Kind[static_cast<std::size_t>(st_.m_index)] =
        Module_recording::Open_Single_File;
    File_name(path);

    const int64_t length = rec.file.length();
    if (length < static_cast<int64_t>(Sdv_Header_Record::Size))
        return Refuse("Invalid file length");
    Sdv_Header_Record& record = rec.dv.m_sdv_Header;
    rec.file.read_at(1, record.bytes());
    rec.read.m_Chunk_Buffer.assign(PAL_DV_Frame_Bytes, 0);
    rec.dv.Has_Model = record.model();

    // The record's counts are bounded by the file: a stream count beyond 16 bits is an
    // overflow, and no more frame groups are counted than the file holds.
    const int16_t streams = vb::To_Int16(record.streams());
    const int64_t data_offset = record.data_offset();
    if (streams < 1) return Refuse("Invalid number of streams");
    if (data_offset < 0 || data_offset > length) return Refuse("Invalid data offset");
    const int64_t group = int64_t{streams} * PAL_DV_Frame_Bytes;
    if (group > length - data_offset) return Refuse("Invalid number of streams");
    const int64_t whole_frames = (length - data_offset) / group;
    const int32_t counted = record.frames();
    rec.num_frames = static_cast<int32_t>(std::clamp<int64_t>(counted, 0, whole_frames));
    if (rec.num_frames != counted) {
        mTrace::Trace("*OF8 frame count of the header bounded by the file", counted,
                      rec.num_frames);
    }
    rec.video_codec = "CDVC";
    rec.m_Num_Fields = vb::To_Int32(2 * int64_t{rec.num_frames});
    rec.m_Num_Streams = streams;
    rec.read.m_Frame_Buffer.assign(static_cast<std::size_t>(group), 0);
    rec.m_Frame_Size = PAL_DV_Frame_Bytes;
    rec.m_ms_per_frame = 40;
    rec.m_ms_per_field = 20;
    rec.Frame_Rate = 25;
    rec.m_File_Length = length;

    rec.Width = 720;
    rec.Height = 576;
    Bitmap_Info& bmi = st_.m_bmi;
    bmi.biCompression = FourCC_of("CDVC");
    bmi.biBitCount = 24;
    bmi.Describe_Frame(720, 576, rec.m_Frame_Size);
    rec.NTSC = false;
    rec.m_Display_Width = 720;
    rec.m_Display_Height = 576;
    Use_Default_Header();
    return true;
}

void cls_AVI_handler::Rewrite_DV_header() {
    try {
        st_.rec.file.write_at(1, st_.rec.dv.m_sdv_Header.bytes());
    } catch (const platform::VbError& e) {
        platform::prompts::message_box("Error rewrite DV header" + e.description() + " " +
                                       std::to_string(e.number()));
    } catch (const std::exception& e) {
        platform::prompts::message_box(std::string("Error rewrite DV header") + e.what());
    }
}
