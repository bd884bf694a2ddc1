// The OpenDML indexes of an AVI recording: the video stream's super index ("indx" in
// its stream header list) names the standard indexes ("ix00" ...) that list the frames
// of every RIFF list of the file, also of the "RIFF AVIX" continuations past 1 GB that
// the idx1 index of the first RIFF does not reach.
#include <algorithm>
#include <array>
#include <vector>

#include "core/mTrace.h"
#include "recording/AVI_Chunk_Reader.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;
using avi_chunks::Chunk_Header;
using avi_chunks::Chunk_Walk_Reader;

constexpr int64_t Index_Head_Size = 24;  // the fields before an index's entries
constexpr int64_t Super_Entry_Size = 16;
constexpr int64_t Standard_Entry_Size = 8;
constexpr uint8_t Index_Of_Indexes = 0;
constexpr uint8_t Index_Of_Chunks = 1;
// A super index larger than this is no header of a real file.
constexpr int64_t Max_Super_Index = 16 * 1024 * 1024;

uint64_t Odml_le64(std::span<const uint8_t> bytes, std::size_t at) {
    return uint64_t{le32_at(bytes, at)} | uint64_t{le32_at(bytes, at + 4)} << 32;
}

std::string Odml_Code(Chunk_Walk_Reader& reader, int64_t position) {
    std::array<uint8_t, 4> code{};
    reader.bytes_at(position, code);
    return {reinterpret_cast<const char*>(code.data()), 4};
}

// What the header list says about the OpenDML indexes.
struct Odml_Header_Facts {
    std::vector<uint8_t> super_index;  // the data of the video stream's "indx" chunk
    int64_t total_frames = 0;          // "dmlh": frames of the whole file; 0 when absent
};

// Calls `each(header position from 1, header)` for every chunk from `from` up to `end`
// (positions from 1, end exclusive), within the file.
template <class Each>
void Odml_Each_Chunk(Chunk_Walk_Reader& reader, int64_t from, int64_t end, Each each) {
    end = std::min(end, reader.length() + 1);
    int count = 0;
    for (int64_t p = from; p + Chunk_Header_Size <= end && count < 10'000; ++count) {
        const Chunk_Header header = reader.header_at(p);
        each(p, header);
        p += Chunk_Header_Size + int64_t{header.size} + (header.size % 2);
    }
}

Odml_Header_Facts Odml_Read_Header_List(Binary_File& file, Chunk_Walk_Reader& reader) {
    Odml_Header_Facts facts;
    if (reader.length() < 24) return facts;
    const Chunk_Header hdrl = reader.header_at(13);
    if (hdrl.id != "LIST" || Odml_Code(reader, 21) != "hdrl") return facts;
    const auto in_list = [&](int64_t p, const Chunk_Header& list, auto each) {
        Odml_Each_Chunk(reader, p + 12, p + Chunk_Header_Size + int64_t{list.size}, each);
    };
    in_list(13, hdrl, [&](int64_t p, const Chunk_Header& h) {
        if (h.id != "LIST" || h.size < 4) return;
        const std::string type = Odml_Code(reader, p + 8);
        if (type == "strl") {
            std::string stream_type;
            in_list(p, h, [&](int64_t q, const Chunk_Header& c) {
                if (c.id == "strh" && c.size >= 4) stream_type = Odml_Code(reader, q + 8);
                if (c.id == "indx" && stream_type == "vids" && facts.super_index.empty() &&
                    c.size >= Index_Head_Size && c.size <= Max_Super_Index &&
                    q + Chunk_Header_Size + int64_t{c.size} - 1 <= reader.length()) {
                    facts.super_index.resize(c.size);
                    file.read_at(q + Chunk_Header_Size, facts.super_index);
                }
            });
        } else if (type == "odml") {
            in_list(p, h, [&](int64_t q, const Chunk_Header& c) {
                if (c.id != "dmlh" || c.size < 4) return;
                std::array<uint8_t, 4> total{};
                reader.bytes_at(q + Chunk_Header_Size, total);
                facts.total_frames = le32_at(total, 0);
            });
        }
    });
    return facts;
}

// Adds the frames of the standard index whose chunk header stands at `position` (from
// 0); false when it is no standard index or names a frame the file does not hold (the
// frames before it are kept).
bool Odml_Read_Standard_Index(Binary_File& file, Chunk_Walk_Reader& reader, uint64_t position,
                              std::vector<OpenDML_Entry>& frames) {
    const int64_t length = reader.length();
    if (position > static_cast<uint64_t>(length) ||
        static_cast<int64_t>(position) + Chunk_Header_Size + Index_Head_Size > length) {
        return false;
    }
    const auto at = static_cast<int64_t>(position) + 1;
    const Chunk_Header header = reader.header_at(at);
    if (!header.id.starts_with("ix") || header.size < Index_Head_Size) return false;
    std::array<uint8_t, Index_Head_Size> head{};
    file.read_at(at + Chunk_Header_Size, head);
    if (head[0] != 2 || head[3] != Index_Of_Chunks) return false;
    const int64_t in_use = le32_at(head, 4);
    const uint64_t base = Odml_le64(head, 12);
    const int64_t data_start = at + Chunk_Header_Size + Index_Head_Size;
    const int64_t count =
        std::min({in_use, (int64_t{header.size} - Index_Head_Size) / Standard_Entry_Size,
                  (length - data_start + 1) / Standard_Entry_Size});
    std::vector<uint8_t> entries(static_cast<std::size_t>(std::max<int64_t>(0, count)) *
                                 Standard_Entry_Size);
    file.read_at(data_start, entries);
    for (std::size_t i = 0; i < entries.size(); i += Standard_Entry_Size) {
        const uint64_t data = base + le32_at(entries, i);
        const uint32_t size = le32_at(entries, i + 4) & 0x7FFF'FFFFu;  // the top bit: no key frame
        if (data < static_cast<uint64_t>(Chunk_Header_Size) ||
            data > static_cast<uint64_t>(length) || size > static_cast<uint64_t>(length) - data) {
            return false;
        }
        frames.push_back({static_cast<int64_t>(data) - Chunk_Header_Size, size});
    }
    return count == in_use;
}

}  // namespace

std::vector<OpenDML_Entry> cls_AVI_handler::Read_OpenDML_Indexes(int64_t& total_frames) {
    std::vector<OpenDML_Entry> frames;
    total_frames = 0;
    try {
        Binary_File& file = st_.rec.file;
        Chunk_Walk_Reader reader(file);
        const Odml_Header_Facts facts = Odml_Read_Header_List(file, reader);
        total_frames = facts.total_frames;
        const std::vector<uint8_t>& super = facts.super_index;
        if (super.size() < static_cast<std::size_t>(Index_Head_Size) || super[0] != 4 ||
            super[3] != Index_Of_Indexes) {
            return frames;
        }
        const int64_t in_use = le32_at(super, 4);
        const int64_t held =
            (static_cast<int64_t>(super.size()) - Index_Head_Size) / Super_Entry_Size;
        // Room for the frames the super index counts, as far as the file can hold their
        // entries: the list is made once, not grown entry by entry.
        int64_t counted = 0;
        for (int64_t i = 0; i < std::min(in_use, held); ++i) {
            counted += le32_at(
                super, static_cast<std::size_t>(Index_Head_Size + i * Super_Entry_Size + 12));
        }
        frames.reserve(static_cast<std::size_t>(
            std::clamp<int64_t>(counted, 0, file.length() / Standard_Entry_Size)));
        for (int64_t i = 0; i < std::min(in_use, held); ++i) {
            const auto entry = static_cast<std::size_t>(Index_Head_Size + i * Super_Entry_Size);
            if (!Odml_Read_Standard_Index(file, reader, Odml_le64(super, entry), frames)) {
                mTrace::Trace("*Read_OpenDML_Indexes, a standard index ends early", i);
                break;
            }
        }
    } catch (...) {
        mTrace::Trace("*Read_OpenDML_Indexes, failed");
    }
    return frames;
}
