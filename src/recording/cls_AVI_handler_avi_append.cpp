// Appending own chunks to an AVI recording (a header text chunk, an old single-file
// header chunk) and rewriting the RIFF header that counts them in.
#include <algorithm>

#include "core/mTrace.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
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

void cls_AVI_handler::Append_Own_Chunk(int64_t position, std::string_view id,
                                       std::span<const uint8_t> data) {
    Binary_File& file = st_.rec.file;
    std::vector<uint8_t> chunk(id.begin(), id.end());
    const auto size = le32_bytes(static_cast<uint32_t>(data.size()));
    chunk.insert(chunk.end(), size.begin(), size.end());
    chunk.insert(chunk.end(), data.begin(), data.end());
    file.write_at(position, chunk);

    // The RIFF now reaches to the end of the file.
    const int64_t length = file.length();
    st_.rec.m_File_Length = length;
    st_.rec.m_RIFF_Size = static_cast<int32_t>(length - 8);
    const auto riff_size = le32_bytes(static_cast<uint32_t>(length - 8));
    std::copy(riff_size.begin(), riff_size.end(), st_.rec.avi.m_AVI_Headers.riff.begin() + 4);
    Rewrite_AVI_Header();
}

void cls_AVI_handler::Append_XML_header() {
    if (st_.rec.m_Read_only) {
        platform::prompts::message_box("File is Read Only!");
        return;
    }
    if (!st_.rec.file.is_open() || st_.rec.m_file_suffix != "avi") {
        platform::raise_error(err::Bad_file_name_or_number);
    }
    // The end of the RIFF as it is declared now (an earlier append counts).
    const int64_t riff_end = int64_t{static_cast<uint32_t>(st_.rec.m_RIFF_Size)} + 8;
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
    Append_Own_Chunk(riff_end + 1, "VEXM",
                     {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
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
    Append_Own_Chunk(st_.rec.file.length() + 1, "VOHD", record.bytes());
    st_.rec.avi.m_VOHD_Pos =
        st_.rec.m_File_Length - 8 - static_cast<int64_t>(Sdv_Header_Record::Size) + 1;
}

void cls_AVI_handler::Rewrite_AVI_Header() {
    st_.rec.file.write_at(1, st_.rec.avi.m_AVI_Headers.riff);
}
