// The text stream of an AVI recording: a second stream whose "01db" chunks carry a text
// for each frame. The text of the frame read last is read by Read_Frame; the members here
// read any entry, write a text into the current frame's chunk and write the text buffer
// back. No write ever runs past the end of a chunk's data.
#include <algorithm>

#include "core/vb_conversions.h"
#include "platform/drive_type.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;
namespace err = platform::vb_err;

// A text written by Put_Text_buffer goes behind the first 4 data bytes of its chunk and
// must leave 12 of the chunk's data bytes over.
constexpr int64_t Put_Text_Skip = 4;
constexpr int64_t Put_Text_Reserve = 12;

constexpr const char* Overflow_Message = "Text buffer overflow at rewrite!";

}  // namespace

const cls_IDX& cls_AVI_handler::Text_Entry(int32_t entry) const {
    const std::vector<cls_IDX>& index = st_.rec.avi.m_Index_Stream2;
    if (entry < 1 || static_cast<std::size_t>(entry) > index.size()) {
        platform::raise_error(err::Subscript_out_of_range, "No text-stream entry for the frame");
    }
    return index[static_cast<std::size_t>(entry - 1)];
}

int64_t cls_AVI_handler::Text_Data_Position(const cls_IDX& entry) const {
    const int64_t position = Index_Chunk_Position(entry) + Chunk_Header_Size + 1;
    if (position - 1 + int64_t{entry.dwChunkLength} > st_.rec.file.length()) {
        platform::raise_error(err::Input_past_end_of_file,
                              "The text chunk lies outside the recording file");
    }
    return position;
}

int16_t cls_AVI_handler::Text_Length() const {
    if (!Has_Text_Stream()) return 0;
    return vb::To_Int16(int64_t{Text_Entry(1).dwChunkLength});
}

void cls_AVI_handler::Get_Text_buffer(int32_t entry, int32_t& length,
                                      std::span<const uint8_t>& address) {
    if (!Has_Text_Stream()) {
        length = 0;
        return;
    }
    Frame_Read_State& read = st_.rec.read;
    const cls_IDX& text = Text_Entry(entry);
    const int64_t position = Text_Data_Position(text);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(text.dwChunkLength));
    st_.rec.file.read_at(position, bytes);
    read.m_Text_Buffer = std::move(bytes);
    read.m_Text_Pos = position;
    read.m_Text_Length = vb::To_Int32(int64_t{text.dwChunkLength});
    length = read.m_Text_Length;
    address = read.m_Text_Buffer;
}

void cls_AVI_handler::Put_Text_buffer(std::span<const uint8_t> buffer) {
    if (!Has_Text_Stream() || buffer.empty()) return;
    Frame_Read_State& read = st_.rec.read;
    read.m_Text_Buffer.assign(buffer.begin(), buffer.end());
    const cls_IDX& text = Text_Entry(read.m_Current_Frame);
    read.m_Text_Pos = Text_Data_Position(text);
    read.m_Text_Length = vb::To_Int32(int64_t{text.dwChunkLength});
    if (int64_t{read.m_Text_Length} < static_cast<int64_t>(buffer.size()) + Put_Text_Reserve) {
        platform::prompts::message_box(Overflow_Message);
        return;
    }
    st_.rec.file.write_at(read.m_Text_Pos + Put_Text_Skip, buffer);
}

void cls_AVI_handler::Rewrite_Text_Buffer(int32_t entry) {
    try {
        if (st_.rec.DriveType == platform::drive_type::CD_ROM) {
            platform::prompts::message_box("AVI file is on CD-ROM!");
            return;
        }
        if (st_.rec.m_Read_only) {
            platform::prompts::message_box("AVI file is read only");
            return;
        }
        if (!Has_Text_Stream()) return;
        Frame_Read_State& read = st_.rec.read;
        const cls_IDX& text = Text_Entry(entry);
        const int64_t position = Text_Data_Position(text);
        // The buffer may hold the text of a longer chunk: it never overwrites the next one.
        if (read.m_Text_Buffer.size() > text.dwChunkLength) {
            platform::prompts::message_box(Overflow_Message);
            return;
        }
        read.m_Text_Pos = position;
        st_.rec.file.write_at(position, read.m_Text_Buffer);
    } catch (...) {
        // A text that cannot be written back stays as the file has it.
    }
}
