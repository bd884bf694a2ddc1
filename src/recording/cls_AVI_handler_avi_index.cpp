// The frame indexes of an AVI recording (idx1 and the OpenDML standard index) and the
// header records at its start.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "core/Module_vek_Globals.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/AVI_Chunk_Reader.h"
#include "recording/Unnamed_Frame_Chunks.h"
#include "recording/cls_AVI_handler.h"
#include "recording/cls_AVI_handler_common.h"

namespace {

using namespace cls_AVI_handler_common;

namespace err = platform::vb_err;

constexpr int64_t Index_Entry_Size = static_cast<int64_t>(cls_IDX::Entry_Size);
constexpr int64_t OpenDML_Header_Size = 32;
constexpr int64_t OpenDML_Entry_Size = 8;
constexpr int64_t OpenDML_Block = 10'000;
constexpr int OpenDML_Blocks = 10;
// The chunks of an index this short are each looked at in the file. A heat's recording
// names hundreds of frames and their sound at least, so a writer's file sits near this
// edge only for a clip of a second or two, where reading every chunk costs nothing.
constexpr std::size_t Short_Index = 64;

// The ids of the video stream's chunks ("00db" uncompressed, "00dc" compressed, "00__"
// as some writers give them): the index names them, and the walks take them as frames.
// The id of a stream's chunk: two digits, then the kind.
inline bool Is_Stream_Chunk(std::span<const uint8_t> id) {
    return id[0] >= '0' && id[0] <= '9' && id[1] >= '0' && id[1] <= '9';
}

inline bool Is_Video_Chunk(std::string_view id) {
    return id.size() == 4 && id[0] == '0' && id[1] == '0' &&
           ((id[2] == 'd' && (id[3] == 'b' || id[3] == 'c')) || (id[2] == '_' && id[3] == '_'));
}

// Reads a fixed record at the position and moves past it.
template <std::size_t N>
void Read_Record(Binary_File& file, std::array<uint8_t, N>& record) {
    file.read(record);
}

// Reads the data of the chunk whose header was read last, its size checked against what
// the file still holds.
std::vector<uint8_t> Read_Chunk_Data(Binary_File& file, std::span<const uint8_t> header) {
    const int64_t size = le32_at(header, 4);
    if (size > file.length() - file.position() + 1) {
        platform::raise_error(err::Input_past_end_of_file,
                              "Corrupt file, (AVI header chunk runs past the end of the file)");
    }
    std::vector<uint8_t> data(static_cast<std::size_t>(size));
    file.read(data);
    return data;
}

}  // namespace

bool cls_AVI_handler::Get_AVI_indexes(const std::string& path) {
    mTrace::Trace("*Get_AVI_indexes");
    Avi_Container_State& avi = st_.rec.avi;
    avi.m_Index_Video.clear();
    avi.m_Index_Stream2.clear();
    avi.m_Index_Count = 0;
    avi.m_Index_Stream2_Count = 0;
    avi.m_Frames_Unreadable.clear();
    avi.m_Dropped_Video.clear();
    avi.m_Dropped_Text.clear();
    if (st_.rec.m_File_Length == 0) {
        platform::prompts::message_box("GET_AVI_Indexes, empty file!");
        return false;
    }

    // The whole index is read in one pass; a failing step is skipped. The file's length is
    // asked of the system once: every entry is checked against it.
    std::vector<uint8_t> entries;
    int64_t length = 0;
    bool index_cut = false;  // the file ends inside the index
    try {
        Binary_File& file = st_.rec.file;
        length = file.length();
        int64_t position = avi.m_idx1_Pos;
        if (position == 0) position = (st_.m_AVI_Info ? st_.m_AVI_Info->IndexOffset() : 0) + 1;
        std::array<uint8_t, 8> header{};
        if (position >= 1 && position + 7 <= length) {
            file.read_at(position, header);
            // Only an idx1 chunk is an index: whatever else stands there gives no entry.
            if (std::memcmp(header.data(), "idx1", 4) == 0) {
                const uint32_t size = le32_at(header, 4);
                const int64_t n = vb::CLng(size / static_cast<double>(Index_Entry_Size));
                if (n < 1) return false;
                // The entries the chunk and the file really hold: a short index degrades.
                // The file's size bounds what is read, not a fixed count of entries.
                const int64_t data_start = position + 8;
                const int64_t in_file = (length - data_start + 1) / Index_Entry_Size;
                const int64_t count =
                    std::min({n, int64_t{size} / Index_Entry_Size, std::max<int64_t>(0, in_file)});
                index_cut = count < n;
                if (index_cut) mTrace::Trace("*Get_AVI_indexes, index cut short", n, count);
                entries.resize(static_cast<std::size_t>(count * Index_Entry_Size));
                file.read_at(data_start, entries);
            }
        }
    } catch (...) {
        mTrace::Trace("*Get_AVI_indexes, index not read");
        entries.clear();
    }

    // Room for every entry read (their count is bounded by the file's length above): the
    // video index is made once, not grown entry by entry.
    avi.m_Index_Video.reserve(entries.size() / cls_IDX::Entry_Size);
    for (std::size_t at = 0; at + cls_IDX::Entry_Size <= entries.size();
         at += cls_IDX::Entry_Size) {
        const cls_IDX entry = cls_IDX::from_bytes(std::span(entries).subspan(at));
        const std::string_view id = entry.id();
        if (Is_Video_Chunk(id)) {
            avi.m_Index_Video.push_back(entry);
        } else if (id == "01db") {
            avi.m_Index_Stream2.push_back(entry);
        }
    }
    avi.m_Index_Count = static_cast<int32_t>(avi.m_Index_Video.size());
    avi.m_Index_Stream2_Count = static_cast<int32_t>(avi.m_Index_Stream2.size());
    if (avi.m_Index_Count == 0) {
        platform::prompts::message_box("File: " + path + Module_vek_Globals::g_Program_Name +
                                       "  found no AVI index! ");
        return false;
    }
    bool settled = false;
    try {
        settled = Settle_Index_Base(length);
    } catch (...) {
        mTrace::Trace("*Get_AVI_indexes, offset base not settled");
    }
    // An index that settles no base names no frame of the file. One that lies beyond the
    // end whatever the base is (a file that holds none of its frames) names them all
    // missing. Any other points where the file holds no frame: the file opens with none,
    // as one that holds none of its frames does, and the opening says that its index
    // reaches none of the frames the file counts.
    if (!settled && !All_Entries_Beyond_File(length)) {
        mTrace::Trace("*Get_AVI_indexes, no frame where the index points");
        avi.m_Index_Video.clear();
        avi.m_Index_Stream2.clear();
        avi.m_Index_Count = 0;
        avi.m_Index_Stream2_Count = 0;
        return true;
    }
    // Frame chunks the index skips take their places among those it names.
    try {
        if (settled) Place_Unnamed_Frames(length, entries, index_cut);
    } catch (...) {
        mTrace::Trace("*Get_AVI_indexes, movi list not walked for frames the index skips");
    }
    try {
        Drop_Entries_Beyond_File(length);
    } catch (...) {
        mTrace::Trace("*Get_AVI_indexes, entries not checked against the file");
    }
    // The frames an index cut short no longer names stand in the movi list behind those
    // it does: the walk goes on from the last, whatever the header counts (it may count
    // fewer, or none where its video stream header is damaged); behind a frame that is
    // the last of the list it has nothing to walk. A whole index that names fewer frames
    // is not walked on.
    if (index_cut && settled) Walk_On_After_Index(length);
    avi.m_Index_Count = static_cast<int32_t>(avi.m_Index_Video.size());
    avi.m_Index_Stream2_Count = static_cast<int32_t>(avi.m_Index_Stream2.size());
    return true;
}

bool cls_AVI_handler::Holds_Frame_Id(int64_t position_from_0, int64_t file_length) {
    Binary_File& file = st_.rec.file;
    if (position_from_0 < 0 || position_from_0 + 4 > file_length) return false;
    std::array<char, 4> id{};
    file.read_at(position_from_0 + 1, {reinterpret_cast<uint8_t*>(id.data()), id.size()});
    return std::string_view("00db00dc01db00__").find(std::string_view(id.data(), id.size())) !=
           std::string_view::npos;
}

bool cls_AVI_handler::Settle_Index_Base(int64_t file_length) {
    Avi_Container_State& avi = st_.rec.avi;
    const int64_t movi = avi.m_Movie_Offset;
    // The base is settled by the first video entry whose chunk holds a frame id at one of
    // its candidate places. An entry that settles nothing (its frame lost from a file cut
    // short, its offset written wrong, pointing at another chunk) hands on to the next.
    for (const cls_IDX& entry : avi.m_Index_Video) {
        const int64_t o = entry.dwChunkOffset;
        if (avi.m_iavs && Holds_Frame_Id(movi + o + 4, file_length)) {
            avi.m_First_Chunk_Offset = entry.dwChunkOffset;
            avi.m_Chunk_Pos = movi + o + 4;
            avi.m_Index_Movi4 = true;
            return true;
        }
        for (const bool relative : {true, false}) {
            const int64_t candidate = relative ? movi + o : o;
            if (!Holds_Frame_Id(candidate, file_length)) continue;
            avi.m_First_Chunk_Offset = entry.dwChunkOffset;
            avi.m_Chunk_Pos = candidate;
            avi.m_Index_Relative = relative;
            avi.m_Index_Found = true;
            return true;
        }
    }
    mTrace::Trace("*Get_AVI_indexes, end");
    return false;
}

bool cls_AVI_handler::All_Entries_Beyond_File(int64_t file_length) const {
    // Of the candidate places the offset alone is the smallest.
    const std::vector<cls_IDX>& video = st_.rec.avi.m_Index_Video;
    return std::none_of(video.begin(), video.end(), [&](const cls_IDX& entry) {
        return Chunk_In_File(entry.dwChunkOffset, entry, file_length);
    });
}

void cls_AVI_handler::Drop_Entries_Beyond_File(int64_t file_length) {
    Avi_Container_State& avi = st_.rec.avi;
    std::vector<cls_IDX>& video = avi.m_Index_Video;
    std::vector<cls_IDX>& text = avi.m_Index_Stream2;
    const bool settled = avi.m_Index_Found || avi.m_Index_Movi4;
    // Without a base the index lies beyond the end whatever the base is: all its frames.
    const auto beyond = [&](const cls_IDX& entry) {
        return !Chunk_In_File(settled ? Index_Chunk_Position(entry) : entry.dwChunkOffset, entry,
                              file_length);
    };

    // Only the entries at the end of the index that point beyond the end of the file are
    // dropped (a file cut short): they are the missing frames. An entry beyond the end with
    // sound ones behind it keeps its place, so that every later frame keeps its number and
    // time; its frame is noted as one that cannot be read.
    std::size_t kept = video.size();
    while (kept > 0 && beyond(video[kept - 1])) --kept;
    avi.m_Frames_Unreadable.clear();
    for (std::size_t i = 0; i < kept; ++i) {
        if (beyond(video[i])) avi.m_Frames_Unreadable.push_back(static_cast<int32_t>(i + 1));
    }
    // The text entry of a frame stands at the frame's place in its own index: the texts
    // of the dropped frames go with them; texts beyond every frame stay.
    avi.m_Dropped_Text.clear();
    if (text.size() > kept) {
        const std::size_t texts_after = text.size() > video.size() ? video.size() : text.size();
        const auto from = text.begin() + static_cast<std::ptrdiff_t>(kept);
        const auto to = text.begin() + static_cast<std::ptrdiff_t>(texts_after);
        avi.m_Dropped_Text.assign(from, to);
        text.erase(from, to);
    }
    avi.m_Dropped_Video.assign(video.begin() + static_cast<std::ptrdiff_t>(kept), video.end());
    const auto dropped = static_cast<int64_t>(video.size() - kept);
    avi.m_Index_Beyond_File = static_cast<int32_t>(dropped);
    if (dropped > 0) {
        mTrace::Trace("*Get_AVI_indexes, entries beyond the end of the file", dropped);
    }
    if (!avi.m_Frames_Unreadable.empty()) {
        mTrace::Trace("*Get_AVI_indexes, entries beyond the end of the file kept",
                      static_cast<int64_t>(avi.m_Frames_Unreadable.size()));
    }
    video.resize(kept);
}

void cls_AVI_handler::Walk_On_After_Index(int64_t file_length) {
    Avi_Container_State& avi = st_.rec.avi;
    std::vector<cls_IDX>& video = avi.m_Index_Video;
    if (video.empty() || !(avi.m_Index_Found || avi.m_Index_Movi4)) return;
    try {
        Binary_File& file = st_.rec.file;
        // The entries need not stand in the order of their chunks: the walk goes on from
        // the chunk that stands last in the file.
        const cls_IDX& last =
            *std::max_element(video.begin(), video.end(), [&](const cls_IDX& a, const cls_IDX& b) {
                return Index_Chunk_Position(a) < Index_Chunk_Position(b);
            });
        const int64_t last_at = Index_Chunk_Position(last);
        // The walk goes on only from a frame chunk the file holds where the entry points.
        if (!Chunk_In_File(last_at, last, file_length) || !Holds_Frame_Id(last_at, file_length)) {
            return;
        }
        const int64_t end = Movi_List_End(file_length);
        const int64_t next = last_at + Chunk_Header_Size + int64_t{last.dwChunkLength} +
                             int64_t{last.dwChunkLength % 2};
        const std::size_t named = video.size();
        // Past a damaged chunk the walk goes on, as every walk of a movi list does.
        avi_chunks::Walk_Movi_Chunks(
            file, file_length, next - 4, end,
            [&](int64_t at, const avi_chunks::Chunk_Header& chunk) { Add_Walked_Chunk(at, chunk); },
            true);
        if (video.size() > named) {
            mTrace::Trace("*Get_AVI_indexes, frames of the movi list behind the index",
                          static_cast<int64_t>(video.size() - named));
        }
    } catch (...) {
        mTrace::Trace("*Get_AVI_indexes, movi list behind the index not walked");
    }
}

int64_t cls_AVI_handler::Movi_List_End(int64_t file_length) {
    const int64_t movi = st_.rec.avi.m_Movie_Offset;  // the list's "movi" code
    if (movi < Chunk_Header_Size || movi + 4 > file_length) return file_length;
    std::array<uint8_t, 4> size{};
    st_.rec.file.read_at(movi - 4 + 1, size);
    // A capture that ended without closing its file has not written the list's size.
    const int64_t declared = le32_at(size, 0);
    const int64_t end = declared < 4 ? file_length : movi + declared;
    // Where the recording goes on in another RIFF list, the movi list ends within its own.
    const std::vector<avi_chunks::Riff_List> riffs =
        avi_chunks::Riff_List_Headers(st_.rec.file, file_length);
    if (!riffs.empty() && riffs.front().followed && movi < riffs.front().end)
        return std::min(end, riffs.front().end);
    return end;
}

void cls_AVI_handler::Place_Unnamed_Frames(int64_t file_length, std::span<const uint8_t> entries,
                                           bool index_cut) {
    Avi_Container_State& avi = st_.rec.avi;
    std::vector<cls_IDX>& video = avi.m_Index_Video;
    Binary_File& file = st_.rec.file;
    // Each chunk the entries of every stream (two digits, then the kind) name in the file,
    // once: a writer's repeats name one chunk many times. The offset base is the same for
    // every entry.
    // What the first entry that names a chunk says of it.
    struct Entry_Facts {
        std::array<char, 4> id{};
        bool video = false;
        bool named_otherwise = false;  // another entry gives it another id or size
    };
    const int64_t base = Index_Chunk_Position(cls_IDX{});
    // A writer's own index leaves no room for a frame, or only a few that stand out: seen in
    // a pass over its entries, without keeping them.
    std::optional<avi_chunks::Room_Findings> watched;
    if (!index_cut) {
        const avi_chunks::Movi_Span whole_list{avi.m_Movie_Offset + 4,
                                               std::min(Movi_List_End(file_length), file_length)};
        avi_chunks::Room_Watch watch(std::span(&whole_list, 1), &file);
        const auto each_chunk = [&](auto&& each) {
            for (std::size_t at = 0; at + cls_IDX::Entry_Size <= entries.size() && watch.alike();
                 at += cls_IDX::Entry_Size) {
                const std::span<const uint8_t> entry = entries.subspan(at, cls_IDX::Entry_Size);
                if (!Is_Stream_Chunk(entry)) continue;
                const int64_t from = base + int64_t{le32_at(entry, 8)};
                const uint32_t size = le32_at(entry, 12);
                if (from < 0 || from + Chunk_Header_Size + int64_t{size} > file_length) {
                    watch.doubt();
                    return;
                }
                each(from, size, Is_Video_Chunk({reinterpret_cast<const char*>(entry.data()), 4}));
            }
        };
        each_chunk(
            [&](int64_t from, uint32_t size, bool frame) { watch.chunk(from, size, frame); });
        watched =
            watch.look(file, file_length, Is_Video_Chunk,
                       [&](const avi_chunks::Room_Watch::Chunk_Call& each) { each_chunk(each); });
        if (watched && watched->chunks.empty()) return;
    }
    std::vector<int64_t> named;
    std::vector<bool> holds;
    const auto place = [&](const avi_chunks::Room_Findings& found) {
        mTrace::Trace("*Get_AVI_indexes, chunks in the room the index leaves",
                      static_cast<int64_t>(found.chunks.size()));
        const int64_t counted = st_.m_AVI_Info ? int64_t{st_.m_AVI_Info->NumFrames()} : 0;
        const avi_chunks::Frame_Plan plan =
            avi_chunks::Plan_Frames(named, holds, found.chunks, counted);
        const auto first_held =
            static_cast<std::size_t>(std::ranges::find(holds, true) - holds.begin());
        std::vector<cls_IDX> placed;
        placed.reserve(plan.frames.size());
        avi.m_Frames_Damaged.clear();
        for (const avi_chunks::Frame_Source& source : plan.frames) {
            if (!source.unnamed) {
                placed.push_back(video[source.which]);
                continue;
            }
            const avi_chunks::Frame_Chunk& chunk = plan.chunks[source.which];
            // A place the damage of the file hides a frame at: the size of the smallest frame.
            const std::optional<cls_IDX> entry =
                chunk.damaged
                    ? Walked_Entry(chunk.position,
                                   {std::string(video[first_held].id()),
                                    static_cast<uint32_t>(found.frame_bytes - Chunk_Header_Size)})
                    : Walked_Entry(chunk.position, {chunk.id, chunk.size});
            if (!entry) continue;
            placed.push_back(*entry);
            if (chunk.damaged) avi.m_Frames_Damaged.push_back(static_cast<int32_t>(placed.size()));
        }
        mTrace::Trace("*Get_AVI_indexes, frames the index skips placed",
                      static_cast<int64_t>(placed.size()) - static_cast<int64_t>(video.size()),
                      static_cast<int64_t>(avi.m_Frames_Damaged.size()));
        video = std::move(placed);
    };
    if (watched) {
        // Its entries name chunks one behind the other in the file: each names its own.
        named.resize(video.size());
        holds.assign(video.size(), false);
        for (std::size_t i = 0; i < video.size(); ++i) {
            named[i] = Index_Chunk_Position(video[i]);
            holds[i] = true;
        }
        place(*watched);
        return;
    }
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    std::vector<avi_chunks::Named_Chunk> named_chunks;
    std::vector<Entry_Facts> facts;                         // of each of them
    std::vector<std::size_t> chunk_of(video.size(), none);  // of each video entry
    // Where the chunks stop rising, those seen are looked up by position.
    bool rising = true;
    std::unordered_map<int64_t, std::size_t> seen;
    std::size_t last_k = none;
    std::size_t video_at = 0;
    for (std::size_t at = 0; at + cls_IDX::Entry_Size <= entries.size();
         at += cls_IDX::Entry_Size) {
        const std::span<const uint8_t> entry = entries.subspan(at, cls_IDX::Entry_Size);
        const std::string_view id(reinterpret_cast<const char*>(entry.data()), 4);
        const bool is_video = Is_Video_Chunk(id);
        const std::size_t which = is_video ? video_at++ : video.size();
        if (!Is_Stream_Chunk(entry)) continue;
        const int64_t from = base + int64_t{le32_at(entry, 8)};
        const uint32_t size = le32_at(entry, 12);
        if (from < 0 || from + Chunk_Header_Size + int64_t{size} > file_length) continue;
        std::size_t k = none;
        if (!named_chunks.empty() && named_chunks.back().position == from) {
            k = named_chunks.size() - 1;
        } else if (rising && !named_chunks.empty() && from < named_chunks.back().position) {
            rising = false;
            for (std::size_t j = 0; j < named_chunks.size(); ++j)
                seen.emplace(named_chunks[j].position, j);
        }
        if (k == none && !rising) {
            // A writer's index that names the same run of chunks again: the chunk after the
            // one named last is looked at first.
            if (last_k + 1 < named_chunks.size() && named_chunks[last_k + 1].position == from) {
                k = last_k + 1;
            } else if (const auto found = seen.find(from); found != seen.end()) {
                k = found->second;
            }
        }
        if (k == none) {
            k = named_chunks.size();
            named_chunks.push_back({from, size});
            Entry_Facts& fact = facts.emplace_back();
            std::copy(id.begin(), id.end(), fact.id.begin());
            fact.video = is_video;
            if (!rising) seen.emplace(from, k);
        } else if (named_chunks[k].size != size ||
                   !std::equal(id.begin(), id.end(), facts[k].id.begin())) {
            facts[k].named_otherwise = true;
        }
        if (which < video.size()) chunk_of[which] = k;
        last_k = k;
    }
    // The chunks in the order they stand.
    std::vector<std::size_t> order(named_chunks.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (!rising) {
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return named_chunks[a].position < named_chunks[b].position;
        });
    }
    // An index cut short names none of the frames behind its last: the walk on from there
    // finds them with their texts.
    avi_chunks::Movi_Span list{avi.m_Movie_Offset + 4, Movi_List_End(file_length)};
    if (index_cut) {
        int64_t named_end = list.first;
        for (const avi_chunks::Named_Chunk& chunk : named_chunks)
            named_end = std::max(named_end, avi_chunks::Chunk_End(chunk));
        list.end = std::min(list.end, named_end);
    }
    // The ids of the chunks an entry may name wrongly are read from the file; of a short
    // index every chunk's, since an entry may name a chunk of another kind.
    const std::vector<bool> doubtful =
        avi_chunks::Doubtful_Chunks(named_chunks, order, std::span(&list, 1));
    const bool short_index = named_chunks.size() <= Short_Index;
    // Which chunks are frames: those of a video id, where a doubtful one's id read from the
    // file is one. Only the entries that name them anchor the frames the index skips.
    std::vector<bool> frame_chunk(named_chunks.size(), false);
    std::vector<avi_chunks::Named_Chunk> frames;
    std::vector<avi_chunks::Named_Chunk> others;
    frames.reserve(video.size());
    // A chunk named for another stream that is as large as a frame may be a frame under
    // another id: its id is read too.
    int64_t least_frame = std::numeric_limits<int64_t>::max();
    for (std::size_t k = 0; k < named_chunks.size(); ++k) {
        const int64_t bytes = avi_chunks::Frame_Bytes(named_chunks[k].size);
        if (facts[k].video && bytes > 0) least_frame = std::min(least_frame, bytes);
    }
    avi_chunks::Whole_Chunks_Before whole;
    for (const std::size_t k : order) {
        const Entry_Facts& fact = facts[k];
        if (whole.inside(named_chunks[k].position)) continue;
        std::array<uint8_t, Chunk_Header_Size> header{};
        std::copy(fact.id.begin(), fact.id.end(), header.begin());
        bool size_as_named = true;
        uint32_t size_in_file = named_chunks[k].size;
        if (doubtful[k] || fact.named_otherwise || short_index ||
            (!fact.video && avi_chunks::Frame_Bytes(named_chunks[k].size) >= least_frame)) {
            file.read_at(named_chunks[k].position + 1, header);
            size_in_file = le32_at(header, 4);
            size_as_named = size_in_file == named_chunks[k].size;
        }
        const std::array<char, 4> id{static_cast<char>(header[0]), static_cast<char>(header[1]),
                                     static_cast<char>(header[2]), static_cast<char>(header[3])};
        const bool as_named = id == fact.id;
        if (as_named && size_as_named) whole.whole(named_chunks[k]);
        if (Is_Video_Chunk({id.data(), id.size()}) && (as_named || fact.video)) {
            frame_chunk[k] = true;
            // Of a chunk whose header gives fewer bytes than its entry (the entry's size
            // damaged), the bytes behind its own are room an unnamed chunk may stand in.
            frames.push_back(
                {named_chunks[k].position,
                 as_named ? std::min(named_chunks[k].size, size_in_file) : named_chunks[k].size});
        } else if (as_named && size_as_named && !fact.video) {
            // A chunk of another stream covers the room its entry names only where the file
            // gives it that size: one entry's damaged size hides no room.
            others.push_back(named_chunks[k]);
        }
    }
    if (frames.empty()) return;
    const std::array lists{list};
    const avi_chunks::Room_Findings found = avi_chunks::Frames_In_Rooms(
        file, file_length, lists, std::move(frames), std::move(others), Is_Video_Chunk);
    if (found.chunks.empty()) return;
    named.resize(video.size());
    holds.assign(video.size(), false);
    for (std::size_t i = 0; i < video.size(); ++i) {
        named[i] = Index_Chunk_Position(video[i]);
        holds[i] = chunk_of[i] != none && frame_chunk[chunk_of[i]];
    }
    place(found);
}

std::optional<cls_IDX> cls_AVI_handler::Walked_Entry(int64_t at,
                                                     const avi_chunks::Chunk_Header& chunk) const {
    const Avi_Container_State& avi = st_.rec.avi;
    const int64_t movi = avi.m_Movie_Offset;
    // The entry's offset on the index's own base.
    int64_t offset = at - movi;
    if (avi.m_Index_Movi4) offset = at - movi - 4;
    if (avi.m_Index_Found && !avi.m_Index_Relative) offset = at;
    std::optional<cls_IDX> entry;
    if (offset < 0 || offset > int64_t{UINT32_MAX}) return entry;
    entry.emplace();
    std::copy(chunk.id.begin(), chunk.id.end(), entry->ckid.begin());
    entry->dwFlags = 0x10;
    entry->dwChunkOffset = static_cast<uint32_t>(offset);
    entry->dwChunkLength = chunk.size;
    return entry;
}

void cls_AVI_handler::Add_Walked_Chunk(int64_t at, const avi_chunks::Chunk_Header& chunk) {
    Avi_Container_State& avi = st_.rec.avi;
    const std::string_view id = chunk.id;
    const std::optional<cls_IDX> entry = Walked_Entry(at, chunk);
    if (!entry) return;
    if (Is_Video_Chunk(id)) {
        if (!avi.m_Dropped_Video.empty()) Put_Back_Dropped_Entries();
        avi.m_Index_Video.push_back(*entry);
    } else if (id == "01db" && avi.m_Index_Stream2.size() + 1 == avi.m_Index_Video.size()) {
        // The text chunk behind a frame's chunk is that frame's text.
        avi.m_Index_Stream2.push_back(*entry);
    }
}

void cls_AVI_handler::Put_Back_Dropped_Entries() {
    Avi_Container_State& avi = st_.rec.avi;
    std::vector<cls_IDX>& video = avi.m_Index_Video;
    std::vector<cls_IDX>& text = avi.m_Index_Stream2;
    mTrace::Trace("*Get_AVI_indexes, entries beyond the end of the file before walked frames",
                  static_cast<int64_t>(avi.m_Dropped_Video.size()));
    // The dropped texts stood at the places of their frames, right behind the kept ones.
    const std::size_t kept = video.size();
    if (!avi.m_Dropped_Text.empty() && kept <= text.size()) {
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(kept), avi.m_Dropped_Text.begin(),
                    avi.m_Dropped_Text.end());
    }
    for (const cls_IDX& entry : avi.m_Dropped_Video) {
        video.push_back(entry);
        avi.m_Frames_Unreadable.push_back(static_cast<int32_t>(video.size()));
    }
    avi.m_Index_Beyond_File = 0;
    avi.m_Dropped_Video.clear();
    avi.m_Dropped_Text.clear();
}

void cls_AVI_handler::Walk_Riffs_After_Index() {
    Avi_Container_State& avi = st_.rec.avi;
    std::vector<cls_IDX>& video = avi.m_Index_Video;
    if (video.empty() || !(avi.m_Index_Found || avi.m_Index_Movi4)) return;
    try {
        Binary_File& file = st_.rec.file;
        const int64_t length = file.length();
        const std::vector<avi_chunks::Riff_List> riffs =
            avi_chunks::Riff_List_Headers(file, length);
        const std::size_t named = video.size();
        for (std::size_t r = 1; r < riffs.size(); ++r) {
            avi_chunks::Walk_Riff_Movi_Chunks(
                file, length, riffs[r], [&](int64_t at, const avi_chunks::Chunk_Header& chunk) {
                    Add_Walked_Chunk(at, chunk);
                });
        }
        if (video.size() > named) {
            mTrace::Trace("*Get_AVI_indexes, frames of the RIFF lists behind the index",
                          static_cast<int64_t>(video.size() - named));
        }
    } catch (...) {
        mTrace::Trace("*Get_AVI_indexes, RIFF lists behind the index not walked");
    }
    avi.m_Index_Count = static_cast<int32_t>(video.size());
    avi.m_Index_Stream2_Count = static_cast<int32_t>(avi.m_Index_Stream2.size());
}

cls_AVI_handler::OpenDML_Frames cls_AVI_handler::Walk_Movi_Frames(int64_t odml_total) {
    OpenDML_Frames found;
    Avi_Container_State& avi = st_.rec.avi;
    try {
        Binary_File& file = st_.rec.file;
        const int64_t length = file.length();
        const int64_t movi = avi.m_Movie_Offset;  // the list's "movi" code
        if (movi < Chunk_Header_Size || movi + 4 > length) return found;
        // The movi lists in file order: the first RIFF list's, then those of the "RIFF AVIX"
        // lists of a capture past 1 GB behind it. Behind the last list found whole, a list
        // whose header is damaged may go on: the rest of the file is walked as its movi list.
        struct Walked_List {
            int64_t movi = 0;  // its "movi" code
            int64_t end = 0;
        };
        std::vector<Walked_List> lists{{movi, Movi_List_End(length)}};
        const std::vector<avi_chunks::Riff_List> riffs =
            avi_chunks::Riff_List_Headers(file, length);
        for (std::size_t r = 1; r < riffs.size(); ++r) {
            if (const std::optional<avi_chunks::Movi_List> list =
                    avi_chunks::Riff_Movi_List(file, length, riffs[r]))
                lists.push_back({list->movi, list->end});
        }
        const int64_t riffs_end = riffs.empty() ? length : riffs.back().end + riffs.back().end % 2;
        if (!riffs.empty() && riffs.back().whole && riffs_end + Chunk_Header_Size <= length &&
            riffs_end >= lists.back().end)
            lists.push_back({riffs_end - 4, length});
        // The file is cut short where its last RIFF list runs past its end.
        avi.m_File_Cut_Short = riffs.empty() || !riffs.back().whole;
        std::vector<cls_IDX> text;
        // The sizes of the frame chunks the lists hold whole that hold a picture (an empty
        // one, a frame the camera dropped, is no measure of a frame).
        avi_chunks::Frame_Sizes sizes;
        // What stands between the frames found: a stretch the walk went past (its bytes), or
        // the places a frame chunk cut by the end of the file keeps (`lost`, of `lost_size`);
        // each with the frames found before it.
        struct Skipped {
            std::size_t before = 0;
            int64_t from = 0;
            int64_t bytes = 0;
            int64_t lost = 0;
            uint32_t lost_size = 0;
        };
        std::vector<Skipped> skipped;
        for (std::size_t l = 0; l < lists.size(); ++l) {
            const Walked_List& list = lists[l];
            // Where the next chunk stands where nothing is damaged (behind the pad byte of an
            // odd chunk), and where the chunk before ends (a damaged stretch begins there).
            int64_t next_at = list.movi + 4;
            int64_t chunk_end = next_at;
            const std::optional<avi_chunks::Cut_Chunk> cut = avi_chunks::Walk_Movi_Chunks(
                file, length, list.movi, list.end,
                [&](int64_t at, const avi_chunks::Chunk_Header& chunk) {
                    const std::string_view id = chunk.id;
                    if (at > next_at)
                        skipped.push_back({found.frames.size(), chunk_end, at - chunk_end});
                    chunk_end = at + Chunk_Header_Size + int64_t{chunk.size};
                    next_at = chunk_end + chunk.size % 2;
                    if (Is_Video_Chunk(id)) {
                        found.frames.push_back({at, chunk.size});
                        if (chunk.size > 0) sizes.add(chunk.size);
                    } else if (id == "01db" && at - movi >= 0 && at - movi <= int64_t{UINT32_MAX}) {
                        // On the movi list's base, where the frame reader looks without a
                        // settled idx1 base.
                        cls_IDX entry;
                        std::copy(id.begin(), id.end(), entry.ckid.begin());
                        entry.dwChunkOffset = static_cast<uint32_t>(at - movi);
                        entry.dwChunkLength = chunk.size;
                        text.push_back(entry);
                    }
                },
                true);
            if (cut && Is_Video_Chunk(cut->header.id)) {
                // A frame chunk whose size runs past the end of the file while frames stand
                // behind it keeps its place, told as unreadable, and so do the frames its
                // list held behind it, lost with it: in the first list as many as the main
                // header counts beyond those found (in an OpenDML file it counts the frames
                // of the first list), as far as the rest of the list can hold them.
                int64_t lost = 1;
                if (l == 0) {
                    const int64_t behind =
                        int64_t{st_.m_AVI_Info ? st_.m_AVI_Info->NumFrames() : 0} -
                        static_cast<int64_t>(found.frames.size());
                    const int64_t smallest = sizes.measure().smallest;
                    const int64_t room =
                        smallest > 0 ? (std::min(list.end, length) - cut->position) / smallest : 1;
                    if (behind > 1 && behind <= room) lost = behind;
                }
                skipped.push_back({found.frames.size(), cut->position, 0, lost, cut->header.size});
            } else if (!cut && next_at < std::min(list.end, length)) {
                // Damaged bytes at the end of the list: frames behind it, in the lists that
                // follow, leave them their places.
                skipped.push_back(
                    {found.frames.size(), chunk_end, std::min(list.end, length) - chunk_end});
            }
        }
        // The smallest frame chunk of the sizes the writer gives.
        const int64_t smallest_chunk = sizes.measure().smallest;
        // A damaged stretch before a frame keeps as many places as frame chunks its bytes
        // could hold, told as unreadable; behind the last frame it keeps none. The header of
        // a list the walk entered ("rec ", or a RIFF list of the recording) is no damage.
        // All together they keep no more places than the file counts beyond the frames found
        // (the main header of an OpenDML file counts those of its first RIFF list only).
        const int64_t counted = odml_total > 0 ? odml_total
                                : lists.size() == 1
                                    ? int64_t{st_.m_AVI_Info ? st_.m_AVI_Info->NumFrames() : 0}
                                    : 0;
        int64_t room =
            counted > 0 ? std::max<int64_t>(0, counted - static_cast<int64_t>(found.frames.size()))
                        : std::numeric_limits<int64_t>::max();
        const auto places = [&](const Skipped& stretch) {
            if (stretch.lost > 0) return stretch.lost;
            int64_t bytes = stretch.bytes;
            if (smallest_chunk <= 0 || bytes < smallest_chunk) return int64_t{0};
            std::array<uint8_t, 4> id{};
            file.read_at(stretch.from + 1, id);
            if (std::string_view(reinterpret_cast<const char*>(id.data()), 4) == "LIST")
                bytes -= Chunk_Header_Size + 4;
            const int64_t kept = std::min(room, bytes / smallest_chunk);
            room -= kept;
            return kept;
        };
        if (!skipped.empty()) {
            std::vector<OpenDML_Entry> placed;
            placed.reserve(found.frames.size());
            auto next = skipped.begin();
            for (std::size_t k = 0; k < found.frames.size(); ++k) {
                for (; next != skipped.end() && next->before == k; ++next) {
                    const uint32_t size =
                        next->lost > 0 ? next->lost_size : static_cast<uint32_t>(smallest_chunk);
                    for (int64_t place = places(*next); place > 0; --place) {
                        placed.push_back({length, size});
                        found.unreadable.push_back(static_cast<int32_t>(placed.size()));
                    }
                }
                placed.push_back(found.frames[k]);
            }
            found.frames = std::move(placed);
        }
        if (found.frames.empty()) return found;
        mTrace::Trace("*Get_AVI_indexes, no index: frames of the movi list",
                      static_cast<int64_t>(found.frames.size()));
        avi.m_Index_Stream2 = std::move(text);
        avi.m_Index_Stream2_Count = static_cast<int32_t>(avi.m_Index_Stream2.size());
        avi.m_Index_Lost = true;
    } catch (...) {
        mTrace::Trace("*Get_AVI_indexes, movi list not walked");
        found.frames.clear();
    }
    return found;
}

void cls_AVI_handler::Read_Headers() {
    Binary_File& file = st_.rec.file;
    if (st_.rec.m_file_suffix != "avi" || !file.is_open()) return;
    mTrace::Trace("*Read_Headers");
    AVI_Headers headers;
    std::array<uint8_t, 88> first{};
    file.read_at(1, first);
    file.seek(1);
    Read_Record(file, headers.riff);
    Read_Record(file, headers.hdrl_list);
    Read_Record(file, headers.avih_chunk);
    Read_Record(file, headers.main_header);
    Read_Record(file, headers.strl_list);
    Read_Record(file, headers.strh_chunk);
    headers.strh_data = Read_Chunk_Data(file, headers.strh_chunk);
    Read_Record(file, headers.strf_chunk);
    headers.strf_data = Read_Chunk_Data(file, headers.strf_chunk);
    st_.rec.avi.m_AVI_Headers = std::move(headers);
    mTrace::Trace("*Read_Headers, end");
}

bool cls_AVI_handler::Read_OpenDML_Index() {
    try {
        Binary_File& file = st_.rec.file;
        const int64_t length = file.length();
        int64_t position = file.position();
        int64_t found = 0;
        for (int block = 0; block < OpenDML_Blocks && found == 0 && position <= length; ++block) {
            std::vector<uint8_t> bytes(
                static_cast<std::size_t>(std::min(OpenDML_Block, length - position + 1)));
            file.read_at(position, bytes);
            const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            const std::size_t at = text.find("ix00");
            if (at != std::string_view::npos) found = position + static_cast<int64_t>(at);
            // Blocks overlap by three bytes, so that a code across their border is found.
            position += std::max<int64_t>(1, static_cast<int64_t>(bytes.size()) - 3);
        }
        if (found == 0 || found + OpenDML_Header_Size - 1 > length) return false;
        std::array<uint8_t, OpenDML_Header_Size> header{};
        file.read_at(found, header);
        const int64_t in_use = le32_at(header, 12);
        // Only the entries the file holds are read.
        const int64_t in_file = (length - (found + OpenDML_Header_Size) + 1) / OpenDML_Entry_Size;
        const int64_t count = std::min(in_use, std::max<int64_t>(0, in_file));
        std::vector<uint8_t> bytes(static_cast<std::size_t>(count * OpenDML_Entry_Size));
        file.read_at(found + OpenDML_Header_Size, bytes);
        std::vector<OpenDML_Entry> index;
        index.reserve(static_cast<std::size_t>(count));
        for (std::size_t at = 0; at < bytes.size(); at += OpenDML_Entry_Size) {
            index.push_back({le32_at(bytes, at), le32_at(bytes, at + 4)});
        }
        st_.rec.avi.m_OpenDML_Index = std::move(index);
        return true;
    } catch (...) {
        return false;
    }
}

int32_t cls_AVI_handler::Index_flag(int32_t frame) const {
    const auto& index = st_.rec.avi.m_Index_Video;
    if (frame < 1 || static_cast<std::size_t>(frame) > index.size()) {
        platform::raise_error(err::Subscript_out_of_range);
    }
    return static_cast<int32_t>(index[static_cast<std::size_t>(frame - 1)].dwFlags);
}
