// The next frame read and decoded while the viewer waits for the timekeeper's next step.
// Stepping field by field, every second step shows a new frame; its decode is most of
// that step's time. Decoded ahead in the pause between two keys, the step to it only reads
// the frame (as always, for its readouts) and finds the decode done.
//
// What was decoded ahead is used only for the very bytes it was decoded from: the step's
// own read is compared with them, so a frame rewritten meanwhile (trace points, a text
// chunk) or a recording opened again is decoded afresh.
#include <algorithm>

#include "recording/Vek_header_record.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;
using platform::dv_codec::Decode_Status;

}  // namespace

bool cls_AVI_handler::Read_Frame_Data(int32_t frame, int16_t stream, std::vector<uint8_t>& bytes) {
    const Open_Recording& rec = st_.rec;
    const Frame_Read_State& read = rec.read;
    int64_t position = 0;  // from 1
    int64_t length = rec.m_Frame_Size;
    bool in_memory = false;  // an own container's frames can come from its image in memory
    switch (Kind_of_Suffix(rec.m_file_suffix)) {
        case Recording_Kind::Own_Container:
            if (stream < 1 || stream > rec.m_Num_Streams || length > ve2_layout::Frame_Size) {
                return false;
            }
            position = ve2_layout::Frame_Offset(rec.ve2.m_Vek_Header.data_offset, frame, stream,
                                                rec.m_Num_Streams) +
                       1;
            in_memory = read.m_In_Memory;
            break;
        case Recording_Kind::AVI: {
            const AVI_Chunk_Place place = AVI_Chunk_Of(frame);
            position = place.position + 1 + Chunk_Header_Size;
            length = place.length;
            break;
        }
        case Recording_Kind::Raw_DV:
            position = int64_t{frame - 1} * rec.m_Frame_Size + 1;
            break;
        case Recording_Kind::Single_File:
        case Recording_Kind::Unknown:
            return false;
    }
    const int64_t file_length =
        in_memory ? static_cast<int64_t>(read.m_File_Image.size()) : rec.file.length();
    // Only what can be a whole DV frame is worth reading ahead.
    namespace dv = platform::dv_codec;
    if ((length != static_cast<int64_t>(dv::PAL_frame_size) &&
         length != static_cast<int64_t>(dv::NTSC_frame_size)) ||
        position < 1 || position - 1 + length > file_length) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(length));
    if (in_memory) {
        std::copy_n(read.m_File_Image.begin() + (position - 1), length, bytes.begin());
    } else {
        st_.rec.file.read_at(position, bytes);
    }
    return true;
}

void cls_AVI_handler::Decode_Frame_Ahead() {
    Drawing_State& d = st_.drawing;
    Drawing_State::Frame_Ahead& ahead = d.m_Ahead;
    if (!File_open() || d.m_Drawn_Field == 0 || d.m_Drawn_Generation != d.m_Generation) {
        return;
    }
    const int32_t frame = d.m_Drawn_Frame + d.m_Step_Direction;
    if (d.m_Step_Direction == 0 || frame < 1 || frame > st_.rec.num_frames) return;
    if (ahead.frame == frame && ahead.stream == d.m_Drawn_Stream &&
        ahead.generation == d.m_Generation) {
        return;
    }
    ahead.frame = 0;
    if (!Read_Frame_Data(frame, d.m_Drawn_Stream, ahead.bytes) ||
        ahead.decoder.decode_kept(ahead.bytes) != Decode_Status::Decoded) {
        return;
    }
    ahead.generation = d.m_Generation;
    ahead.frame = frame;
    ahead.stream = d.m_Drawn_Stream;
}

bool cls_AVI_handler::Take_Frame_Ahead() {
    Drawing_State& d = st_.drawing;
    Drawing_State::Frame_Ahead& ahead = d.m_Ahead;
    if (ahead.frame == 0) return false;
    if (ahead.generation != d.m_Generation) {
        ahead.frame = 0;
        return false;
    }
    if (!std::ranges::equal(ahead.bytes, Frame_address())) return false;
    d.Decoder().swap_kept(ahead.decoder);
    ahead.frame = 0;
    return true;
}
