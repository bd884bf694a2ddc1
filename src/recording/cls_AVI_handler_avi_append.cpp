// Appending own chunks to an AVI recording (a header text chunk, an old single-file
// header chunk) and rewriting the RIFF header that counts them in.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/mTrace.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/AVI_Chunk_Reader.h"
#include "recording/Module_Validate_XML.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;

namespace err = platform::vb_err;

constexpr std::size_t Appended_Header_Size = 30'000;

std::array<uint8_t, 4> le32_bytes(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}

}  // namespace

bool cls_AVI_handler::Append_Own_Chunk(std::string_view id, std::span<const uint8_t> data) {
    Binary_File& file = st_.rec.file;
    const auto refuse = [](const std::string& why) {
        platform::prompts::message_box("The chunk cannot be appended to this AVI file safely (" +
                                       why + "); the file is left as it was.");
        return false;
    };
    // The chunk goes behind the real end of the file's last RIFF list, never where a size
    // field alone says the end is.
    avi_chunks::Chunk_Walk_Reader reader(file);
    const int64_t length = reader.length();
    const std::vector<avi_chunks::Riff_List> lists = avi_chunks::Riff_Lists(reader);
    if (lists.empty()) return refuse("no RIFF AVI list at its start");
    const avi_chunks::Riff_List& last = lists.back();
    if (!last.whole) return refuse("a RIFF size runs past the end of the file");
    const int64_t size = last.end - last.header_pos - 8;
    const int64_t at = last.end + (size % 2);  // behind the pad byte of an odd size
    if (at != length) return refuse("bytes follow the last RIFF list");
    std::vector<uint8_t> chunk(id.begin(), id.end());
    const auto data_size = le32_bytes(static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), data_size.begin(), data_size.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) chunk.push_back(0);
    const int64_t new_size = at + static_cast<int64_t>(chunk.size()) - last.header_pos - 8;
    if (new_size > int64_t{UINT32_MAX}) return refuse("the RIFF list would exceed 4 GB");
    const auto riff_size = le32_bytes(static_cast<uint32_t>(new_size));
    // The opening finds chunks by walking them one behind the other: where a chunk before
    // runs past the end of its list, that walk would pass over the appended chunk, and
    // every later append would add another. The walk is tried on the file as it would
    // be after the append, before anything is written.
    bool found = false;
    avi_chunks::Chunk_Walk_Reader planned(file,
                                          {{at + 1, chunk}, {last.header_pos + 5, riff_size}});
    avi_chunks::Walk_Top_Chunks(planned, [&](int64_t position, const avi_chunks::Chunk_Header&) {
        if (position == at + 1) found = true;
    });
    if (!found) return refuse("a chunk before it runs past the end of its RIFF list");

    file.write_at(at + 1, chunk);
    if (last.header_pos == 0) {
        std::copy(riff_size.begin(), riff_size.end(), st_.rec.avi.m_AVI_Headers.riff.begin() + 4);
        st_.rec.m_RIFF_Size = static_cast<int32_t>(static_cast<uint32_t>(new_size));
        Rewrite_AVI_Header();
    } else {
        file.write_at(last.header_pos + 5, riff_size);
    }
    st_.rec.m_File_Length = file.length();
    return true;
}

void cls_AVI_handler::Append_XML_header() {
    if (st_.rec.m_Read_only) {
        platform::prompts::message_box("File is Read Only!");
        return;
    }
    if (!st_.rec.file.is_open() || st_.rec.m_file_suffix != "avi") {
        platform::raise_error(err::Bad_file_name_or_number);
    }
    if (st_.m_Golf_Header) XML_Header().Golfing(true);
    XML_Header().Create_Header();
    std::string text = XML_Header().XML_string();
    // A text cut short would no longer be a header: it is refused instead.
    if (text.size() > Appended_Header_Size) {
        platform::prompts::message_box("The header text is too long for the AVI file!");
        return;
    }
    text.resize(Appended_Header_Size, ' ');
    Module_Validate_XML::Validate_XML_string(text);
    if (!Append_Own_Chunk("VEXM", {reinterpret_cast<const uint8_t*>(text.data()), text.size()}))
        return;
    Parse_Chunks();
}

void cls_AVI_handler::Append_DV_header() {
    if (st_.rec.m_Read_only) {
        platform::prompts::message_box("File is Read Only!");
        return;
    }
    Sdv_Header_Record record;
    record.set_magic("VODV");
    record.data_offset(static_cast<int32_t>(Sdv_Header_Record::Size));
    if (!Append_Own_Chunk("VOHD", record.bytes())) return;
    st_.rec.avi.m_VOHD_Pos =
        st_.rec.m_File_Length - 8 - static_cast<int64_t>(Sdv_Header_Record::Size) + 1;
}

void cls_AVI_handler::Rewrite_AVI_Header() {
    st_.rec.file.write_at(1, st_.rec.avi.m_AVI_Headers.riff);
}
