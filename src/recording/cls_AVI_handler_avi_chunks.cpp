// The walk over an AVI file's top-level chunks and the own chunks it finds: the header
// text ("VEXM"), the data chunks ("VOA1" to "VOA5", channel names in "VOA3") and the
// old single-file header ("VOHD").
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/Error_Trap.h"
#include "core/mTrace.h"
#include "platform/vb_error.h"
#include "recording/AVI_Chunk_Reader.h"
#include "recording/Header_Rewrite_Journal.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;
using avi_chunks::Chunk_Walk_Reader;

namespace err = platform::vb_err;

constexpr int64_t Channel_Name_Size = 40;

std::string Id_of(std::span<const uint8_t> header) {
    return {reinterpret_cast<const char*>(header.data()), 4};
}

using avi_chunks::Chunk_Header;

Chunk_Header Read_Chunk_Header(Binary_File& file, int64_t position) {
    std::array<uint8_t, Chunk_Header_Size> bytes{};
    file.read_at(position, bytes);
    return {Id_of(bytes), le32_at(bytes, 4)};
}

// The data bytes of a chunk that the file really holds: its size, cut at the file end.
int64_t Data_In_File(const Binary_File& file, int64_t data_start, uint32_t size) {
    const int64_t remaining = std::max<int64_t>(0, file.length() - data_start + 1);
    return std::min<int64_t>(size, remaining);
}

}  // namespace

void cls_AVI_handler::Parse_Chunks() {
    mTrace::Trace("*cls_AVI_handler, ParseChunks");
    try {
        Avi_Container_State& avi = st_.rec.avi;
        Chunk_Walk_Reader reader(st_.rec.file);
        avi_chunks::Walk_Top_Chunks(reader, [&](int64_t p, const Chunk_Header& header) {
            if (std::string_view("JUNKJUNQ").find(header.id) != std::string_view::npos) {
                avi.JUNK_pos = p + Chunk_Header_Size;
            }
            if (header.id.starts_with("VOA") && header.id[3] >= '1' && header.id[3] <= '5') {
                avi.m_VOA_Pos[static_cast<std::size_t>(header.id[3] - '1')] = p;
            } else if (header.id == "VOHD") {
                avi.m_VOHD_Pos = p;
            } else if (header.id == "idx1") {
                avi.m_idx1_Pos = p;
            } else if (header.id == "VEXM") {
                avi.m_VEXM_Pos = p;
                read_AVI_XML_string();
            }
        });
    } catch (...) {
        mTrace::Trace("*cls_AVI_handler, ParseChunks, failed");
    }
    mTrace::Trace("*cls_AVI_handler, ParseChunks, end");
}

void cls_AVI_handler::read_AVI_XML_string() {
    Error_Trap trap("read_AVI_XML_string", Class_Kind, Class_Name);
    trap.run([&] {
        trap.line = 10;
        Read_AVI_Chunk_Text();
    });
}

void cls_AVI_handler::Read_AVI_Chunk_Text() {
    Binary_File& file = st_.rec.file;
    const int64_t position = st_.rec.avi.m_VEXM_Pos;
    const Chunk_Header header = Read_Chunk_Header(file, position);
    const int64_t data_start = position + Chunk_Header_Size;
    std::vector<uint8_t>& bytes = st_.rec.ve2.m_XML_Bytes;
    // The chunk's own data, as far as the file holds it.
    bytes.assign(static_cast<std::size_t>(Data_In_File(file, data_start, header.size)), 0);
    file.read_at(data_start, bytes);
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    XML_Header().XML_string(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::size_t>(end - bytes.begin())));
}

void cls_AVI_handler::Write_AVI_Header_Text(std::span<const uint8_t> text) {
    Binary_File& file = st_.rec.file;
    const int64_t position = st_.rec.avi.m_VEXM_Pos;
    const Chunk_Header header = Read_Chunk_Header(file, position);
    if (header.id != "VEXM") {
        platform::raise_error(err::Path_file_access_error, "Corrupt file, (No VEXM chunk)");
    }
    const int64_t data_start = position + Chunk_Header_Size;
    const int64_t space = Data_In_File(file, data_start, header.size);
    const auto length = static_cast<int64_t>(text.size());
    // The text never runs past the chunk's end; a text that does not fit is refused
    // before anything is written.
    if (length > space) {
        platform::raise_error(err::Invalid_procedure_call,
                              "The header text (" + std::to_string(length) +
                                  " bytes) does not fit the VEXM chunk of the recording (" +
                                  std::to_string(space) + " bytes)");
    }
    // The text, then zero bytes that end it, as many of the 100 as the chunk has room
    // for; written through the journal, so a stop at any byte leaves the old or the new.
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.resize(static_cast<std::size_t>(length + std::min<int64_t>(100, space - length)), 0);
    const Header_Write_Step step{data_start - 1, std::move(bytes)};
    Header_Rewrite_Journal::Write_Steps(file, std::span(&step, 1));
}

int64_t cls_AVI_handler::VOA3_Name_Position(int16_t channel) {
    const int64_t position = st_.rec.avi.m_VOA_Pos[2];
    if (position == 0 || !st_.rec.file.is_open() || channel < 1) return 0;
    Binary_File& file = st_.rec.file;
    const Chunk_Header header = Read_Chunk_Header(file, position);
    const int64_t data_start = position + Chunk_Header_Size;
    const int64_t space = Data_In_File(file, data_start, header.size);
    if (Channel_Name_Size * channel > space) return 0;
    return data_start + Channel_Name_Size * (channel - 1);
}

std::string cls_AVI_handler::Data_Channel_Name(int16_t channel) {
    try {
        const int64_t at = VOA3_Name_Position(channel);
        if (at == 0) return {};
        std::string name(Channel_Name_Size, ' ');
        st_.rec.file.read_at(at, {reinterpret_cast<uint8_t*>(name.data()), name.size()});
        name.erase(name.find_last_not_of(' ') + 1);
        return name;
    } catch (...) {
        return {};
    }
}

void cls_AVI_handler::Write_channel_name(int16_t channel, std::string_view name) {
    try {
        const int64_t at = VOA3_Name_Position(channel);
        if (at == 0) return;
        std::string field(name.substr(0, Channel_Name_Size));
        field.resize(Channel_Name_Size, ' ');
        st_.rec.file.write_at(at, {reinterpret_cast<const uint8_t*>(field.data()), field.size()});
    } catch (...) {
    }
}
