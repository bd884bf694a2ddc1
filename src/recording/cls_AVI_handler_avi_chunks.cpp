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
using avi_chunks::Riff_List;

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
        Binary_File& file = st_.rec.file;
        Avi_Container_State& avi = st_.rec.avi;
        Chunk_Walk_Reader reader(file);
        const int64_t length = reader.length();
        // Walks the chunks from position p (from 1) while p is below `limit`.
        const auto walk = [&](int64_t p, int64_t limit) {
            // Every step moves on by at least a chunk header, and no header is read past
            // the end of the file, so the walk ends whatever the sizes say.
            while (p < limit && p + Chunk_Header_Size - 1 <= length) {
                const Chunk_Header header = reader.header_at(p);
                if (header.size == 0 && header.id == std::string(4, '\0')) {
                    // Zero bytes read as empty chunks of 8 bytes each: a run of them is
                    // passed in one step, to where the walk would have come out.
                    const int64_t run = reader.zero_run_end(p) - p;
                    p += std::max<int64_t>(1, run / Chunk_Header_Size) * Chunk_Header_Size;
                    continue;
                }
                const int64_t d = p + Chunk_Header_Size;
                if (std::string_view("JUNKJUNQ").find(header.id) != std::string_view::npos) {
                    avi.JUNK_pos = d;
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
                // A chunk of odd size is followed by the RIFF pad byte; files that leave it
                // out are followed where the next chunk really begins.
                int64_t next = d + header.size;
                if (header.size % 2 != 0) {
                    if (reader.holds_chunk_at(next + 1) || !reader.holds_chunk_at(next)) ++next;
                }
                p = next;
            }
        };
        std::array<uint8_t, 12> riff{};
        file.read_at(1, riff);
        const int64_t riff_size = le32_at(riff, 4);
        walk(13, riff_size);
        // An OpenDML file goes on in "RIFF AVIX" lists behind the first; chunks appended
        // to the last of them are found there.
        for (const Riff_List& list : avi_chunks::Riff_Lists(reader)) {
            if (list.header_pos == 0) continue;
            walk(list.header_pos + 13, list.end - 6);
        }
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
