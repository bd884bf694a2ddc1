// The OpenDML indexes of an AVI recording: the video stream's super index ("indx" in
// its stream header list) names the standard indexes ("ix00" ...) that list the frames
// of every RIFF list of the file, also of the "RIFF AVIX" continuations past 1 GB that
// the idx1 index of the first RIFF does not reach.
#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/mTrace.h"
#include "recording/AVI_Chunk_Reader.h"
#include "recording/Unnamed_Frame_Chunks.h"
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
// The entries of a standard index looked at to see that it names frame chunks.
constexpr int Odml_Entries_Looked_At = 3;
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
    int video_stream = 0;              // the number of that stream: its place among the streams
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
    int streams = 0;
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
                    facts.video_stream = streams;
                }
            });
            ++streams;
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

// What a standard index says of its frames: every entry is appended to a list, at its own
// place; those it names beyond the end of the file are counted.
struct Standard_Index_Read {
    bool whole = false;     // a standard index stands there and the file holds all its entries
    std::size_t first = 0;  // where its frames begin in the list
    std::size_t count = 0;  // how many of them the list took
    int64_t beyond_file = 0;
    std::string chunk_id;  // of the chunks it lists
};

// The id of the video chunks of stream `stream`: its two-digit number and "dc" or "db".
bool Odml_Video_Chunk_Id(std::string_view id, int stream) {
    return id.size() == 4 && id[0] == '0' + stream / 10 % 10 && id[1] == '0' + stream % 10 &&
           (id.substr(2) == "dc" || id.substr(2) == "db");
}

// Where a place kept for a frame of a lost index (with no entry of its own) points: beyond
// the end of the file, as an entry beyond it does, but told apart from one.
int64_t Odml_Open_Place(int64_t length) {
    return length + 1;
}

// The frame's chunk lies whole in a file of `length` bytes.
bool Odml_In_File(const OpenDML_Entry& entry, int64_t length) {
    return entry.offset >= 0 && entry.offset + Chunk_Header_Size + int64_t{entry.size} <= length;
}

// A frame chunk of the stream (its id `chunk_id`) stands whole where the entry points, in
// a file of `length` bytes. Only the id is read: frames stand far apart, a block read for
// each would read the whole file.
bool Odml_Holds_Frame(Binary_File& file, int64_t length, const OpenDML_Entry& entry,
                      const std::string& chunk_id) {
    if (!Odml_In_File(entry, length)) return false;
    std::array<char, 4> id{};
    file.read_at(entry.offset + 1, {reinterpret_cast<uint8_t*>(id.data()), id.size()});
    return std::string_view(id.data(), id.size()) == chunk_id;
}

// Reads the standard index whose chunk header stands at `position` (from 0) in a file of
// `length` bytes, appending its frames to `frames`; `entries` is room for its entries. A
// long recording's indexes list some 90,000 frames: what the loop over them calls is
// inlined.
[[gnu::flatten]] Standard_Index_Read Odml_Read_Standard_Index(Binary_File& file, int64_t length,
                                                              uint64_t position,
                                                              std::vector<uint8_t>& entries,
                                                              std::vector<OpenDML_Entry>& frames) {
    Standard_Index_Read found;
    found.first = frames.size();
    if (position > static_cast<uint64_t>(length) ||
        static_cast<int64_t>(position) + Chunk_Header_Size + Index_Head_Size > length) {
        return found;
    }
    const auto at = static_cast<int64_t>(position) + 1;
    std::array<uint8_t, Chunk_Header_Size + Index_Head_Size> header{};
    file.read_at(at, header);
    const std::span<const uint8_t> head = std::span(header).subspan(Chunk_Header_Size);
    const uint32_t chunk_size = le32_at(header, 4);
    if (header[0] != 'i' || header[1] != 'x' || chunk_size < Index_Head_Size || head[0] != 2 ||
        head[3] != Index_Of_Chunks) {
        return found;
    }
    const int64_t in_use = le32_at(head, 4);
    found.chunk_id.assign(reinterpret_cast<const char*>(head.data()) + 8, 4);
    const uint64_t base = Odml_le64(head, 12);
    const int64_t data_start = at + Chunk_Header_Size + Index_Head_Size;
    // The entries the chunk and the file hold, whatever the count says.
    const int64_t count =
        std::min({in_use, (int64_t{chunk_size} - Index_Head_Size) / Standard_Entry_Size,
                  (length - data_start + 1) / Standard_Entry_Size});
    entries.resize(static_cast<std::size_t>(std::max<int64_t>(0, count)) * Standard_Entry_Size);
    file.read_at(data_start, entries);
    int64_t beyond_file = 0;
    for (std::size_t i = 0; i < entries.size(); i += Standard_Entry_Size) {
        const uint64_t data = base + le32_at(entries, i);
        const uint32_t size = le32_at(entries, i + 4) & 0x7FFF'FFFFu;  // the top bit: no key frame
        // An entry beyond the end of the file keeps its place (the frames behind it keep
        // theirs): it is told when read, or dropped with the others at the end of the list.
        const bool before_data = data < static_cast<uint64_t>(Chunk_Header_Size);
        const bool beyond = before_data || data > static_cast<uint64_t>(length) ||
                            size > static_cast<uint64_t>(length) - data;
        beyond_file += beyond ? 1 : 0;
        const int64_t offset = !beyond       ? static_cast<int64_t>(data) - Chunk_Header_Size
                               : before_data ? -1
                                             : length;
        frames.push_back({offset, size});
    }
    found.beyond_file = beyond_file;
    found.count = frames.size() - found.first;
    found.whole = count == in_use;
    return found;
}

// The chunks of a stream's frames that the movi list of a RIFF list holds whole, in the
// order they stand, found by walking the list.
std::vector<OpenDML_Entry> Odml_Walk_Movi(Binary_File& file, int64_t length,
                                          const avi_chunks::Riff_List& riff,
                                          const std::string& chunk_id) {
    std::vector<OpenDML_Entry> frames;
    // Past a damaged chunk the walk goes on at the next chunk it can read: the frames
    // behind it keep their places, and the damaged stretch keeps its own among them where
    // the rooms between the frames are read.
    avi_chunks::Walk_Riff_Movi_Chunks(
        file, length, riff,
        [&](int64_t at, const Chunk_Header& chunk) {
            if (chunk.id == chunk_id) frames.push_back({at, chunk.size});
        },
        true);
    return frames;
}

// A standard index named by the super index, with where it stands and the frames the
// super index counts for it.
struct Odml_Named_Index {
    uint64_t position = 0;  // from 0
    int64_t duration = 0;
    Standard_Index_Read read;
};

// The RIFF list (its place in `riffs`) that holds the position (from 0); -1 for none.
int Odml_Riff_Of(const std::vector<avi_chunks::Riff_List>& riffs, uint64_t position) {
    const auto after = std::upper_bound(riffs.begin(), riffs.end(), position,
                                        [](uint64_t p, const avi_chunks::Riff_List& list) {
                                            return p <= static_cast<uint64_t>(list.header_pos);
                                        });
    if (after == riffs.begin() || position >= static_cast<uint64_t>(std::prev(after)->end)) {
        return -1;
    }
    return static_cast<int>(std::prev(after) - riffs.begin());
}

// Where the frames of the standard indexes lie among the RIFF lists of the file.
struct Odml_Riff_Facts {
    std::vector<int> stands_in;  // of each index: the RIFF list its chunk stands in; -1: none
    // Of each whole index: the first RIFF list its entries in the file point into (-1: none).
    std::vector<int> first_named;
    std::vector<bool> named;  // of each RIFF list: an index names frames in it, or stands in it
    int last_named = -1;      // the last RIFF list so named

    // A RIFF list before the last one named is named by no index.
    bool Unnamed_Before_Last() const {
        return std::find(named.begin(), named.begin() + (last_named + 1), false) !=
               named.begin() + (last_named + 1);
    }
};

// The RIFF list whose movi list holds the position (from 0); -1 for none: a place in a
// list's header is no frame of it. In a list whose movi list is not found (its header
// damaged), any place is taken.
int Odml_Movi_Riff_Of(const std::vector<avi_chunks::Riff_List>& riffs,
                      const std::vector<std::optional<avi_chunks::Movi_List>>& movis,
                      int64_t position) {
    const int riff = Odml_Riff_Of(riffs, static_cast<uint64_t>(position));
    if (riff < 0) return -1;
    const std::optional<avi_chunks::Movi_List>& movi = movis[static_cast<std::size_t>(riff)];
    return !movi || (position >= movi->movi + 4 && position < movi->end) ? riff : -1;
}

Odml_Riff_Facts Odml_Riffs_Named(const std::vector<Odml_Named_Index>& indexes,
                                 const std::vector<OpenDML_Entry>& frames,
                                 const std::vector<avi_chunks::Riff_List>& riffs,
                                 const std::vector<std::optional<avi_chunks::Movi_List>>& movis,
                                 int64_t length) {
    Odml_Riff_Facts facts;
    facts.stands_in.assign(indexes.size(), -1);
    facts.first_named.assign(indexes.size(), -1);
    facts.named.assign(riffs.size(), false);
    const auto name = [&](int riff) {
        if (riff < 0) return;
        facts.named[static_cast<std::size_t>(riff)] = true;
        facts.last_named = std::max(facts.last_named, riff);
    };
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const Standard_Index_Read& read = indexes[i].read;
        facts.stands_in[i] = Odml_Riff_Of(riffs, indexes[i].position);
        if (!read.whole) {
            name(facts.stands_in[i]);  // its RIFF list is walked
            continue;
        }
        // The first and last of its entries that the file holds: a writer's entries rise,
        // so the RIFF lists between hold its frames too.
        const auto first = frames.begin() + static_cast<std::ptrdiff_t>(read.first);
        const auto last = first + static_cast<std::ptrdiff_t>(read.count);
        const auto in_file = [&](const OpenDML_Entry& e) {
            return Odml_In_File(e, length) && Odml_Movi_Riff_Of(riffs, movis, e.offset) >= 0;
        };
        const auto from = std::find_if(first, last, in_file);
        if (from == last) {
            // None of its entries names a place in the file (their offsets damaged): the
            // frames it indexes are those of the list it stands in.
            name(facts.stands_in[i]);
            continue;
        }
        const auto to = std::find_if(std::make_reverse_iterator(last),
                                     std::make_reverse_iterator(from), in_file);
        const int a = Odml_Riff_Of(riffs, static_cast<uint64_t>(from->offset));
        const int b = Odml_Riff_Of(riffs, static_cast<uint64_t>(to->offset));
        const int first_riff = std::min(a, b);
        facts.first_named[i] = first_riff;
        for (int r = first_riff; r >= 0 && r <= std::max(a, b); ++r) name(r);
    }
    return facts;
}

// A RIFF list whose standard index the file does not hold whole is walked; the walk takes a
// chunk found past damaged bytes only where a chunk can be read behind it. An entry of that
// index naming a frame chunk of the stream with the size it gives stands for that chunk as
// well: a whole frame between two damaged stretches keeps its place. Entries naming bytes
// inside a walked chunk, outside the list, or an empty chunk (whose look-alike stands in any
// index's header) name none. Only the entries the walk did not find are read, 8 bytes each.
void Odml_Add_Confirmed_Entries(Binary_File& file, int64_t length,
                                const avi_chunks::Riff_List& riff,
                                const std::vector<OpenDML_Entry>& walked,
                                std::pair<std::vector<OpenDML_Entry>::const_iterator,
                                          std::vector<OpenDML_Entry>::const_iterator>
                                    entries,
                                const std::string& chunk_id, std::vector<OpenDML_Entry>& found) {
    const auto inside_walked = [&](int64_t at) {
        const auto after = std::upper_bound(
            walked.begin(), walked.end(), at,
            [](int64_t p, const OpenDML_Entry& frame) { return p < frame.offset; });
        if (after == walked.begin()) return false;
        const OpenDML_Entry& before = *std::prev(after);
        return at == before.offset || at < before.offset + Chunk_Header_Size + int64_t{before.size};
    };
    for (auto entry = entries.first; entry != entries.second; ++entry) {
        if (entry->size == 0 || !Odml_In_File(*entry, length) || entry->offset < riff.header_pos ||
            entry->offset + Chunk_Header_Size + int64_t{entry->size} > riff.end ||
            inside_walked(entry->offset)) {
            continue;
        }
        std::array<uint8_t, Chunk_Header_Size> header{};
        file.read_at(entry->offset + 1, header);
        if (std::string_view(reinterpret_cast<const char*>(header.data()), 4) == chunk_id &&
            le32_at(header, 4) == entry->size) {
            found.push_back(*entry);
        }
    }
}

// The frames of a file whose indexes do not name every frame it holds at its place, in
// the order of the super index, in place of `frames` (which holds those of the whole
// indexes); gives the number of frames the indexes count that the file does not hold.
// `facts.last_named` ends as the last RIFF list whose frames are listed.
//
// - A RIFF list that holds a standard index the file does not hold whole (lost with the
//   end of a file cut short, or cut by it) is walked once: a writer may put a standard
//   index behind every few frames, so the indexes before the cut name frames that the walk
//   finds again. The list's frames are the walk's and its whole indexes' together, each
//   once, in the order they stand in the file; those its indexes count beyond them are
//   missing.
// - A RIFF list that no index names, before one that an index names, is walked, and its
//   frames take their place among the others: the super index lost its index's entry, or
//   names a place beyond the end of the file for it.
// - The frames of an index the super index places beyond the end of the file, with
//   indexes in the file behind it, are those of the RIFF lists no index names before the
//   next index's; where none stands there, its frames keep their places and are told.
int64_t Odml_Frames_In_Place(Binary_File& file, int64_t length,
                             const std::vector<Odml_Named_Index>& indexes,
                             const std::vector<avi_chunks::Riff_List>& riffs,
                             Odml_Riff_Facts& facts, const std::string& chunk_id,
                             std::vector<OpenDML_Entry>& frames) {
    mTrace::Trace("*Read_OpenDML_Indexes, frames no whole index names at their place");
    std::vector<bool> walk(riffs.size(), false);
    std::vector<std::vector<std::size_t>> in_riff(riffs.size());
    std::size_t last_in_file = 0;  // one past the last index in the file
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const int riff = facts.stands_in[i];
        if (riff >= 0 || indexes[i].read.whole) last_in_file = i + 1;
        if (riff < 0) continue;
        in_riff[static_cast<std::size_t>(riff)].push_back(i);
        if (!indexes[i].read.whole) walk[static_cast<std::size_t>(riff)] = true;
    }
    const auto of_index = [&](const Standard_Index_Read& read) {
        const auto first = frames.begin() + static_cast<std::ptrdiff_t>(read.first);
        return std::pair{first, first + static_cast<std::ptrdiff_t>(read.count)};
    };
    // The first RIFF list whose frames the index lists; -1 for none.
    const auto first_riff = [&](std::size_t i) {
        const int named = facts.first_named[i];
        return named >= 0 ? named : facts.stands_in[i];
    };
    // The first frame the file holds of an index whose frames stand in no RIFF list the
    // walk of the file found (the list's header damaged); -1 for none.
    const auto first_in_file = [&](std::size_t i) -> int64_t {
        if (!indexes[i].read.whole) return -1;
        const auto [first, last] = of_index(indexes[i].read);
        const auto held = std::find_if(
            first, last, [&](const OpenDML_Entry& entry) { return Odml_In_File(entry, length); });
        return held == last ? -1 : static_cast<int64_t>(held->offset);
    };
    const auto in_no_riff = [&](std::size_t i) { return first_in_file(i) >= 0; };
    // The RIFF lists that stand before that frame.
    const auto riffs_before = [&](std::size_t i) {
        const int64_t at = first_in_file(i);
        return static_cast<int>(std::ranges::count_if(
            riffs, [&](const avi_chunks::Riff_List& riff) { return riff.header_pos < at; }));
    };
    // The chunks the whole indexes name, each with the RIFF list its index stands in: a
    // walk of another list whose movi list's size reaches over them (its own damaged, or
    // the header of the list behind it) lists none of them again, they are that index's.
    // Gathered at the first walk: most damages walk no list.
    std::vector<std::pair<int64_t, int>> named_chunks;
    bool named_gathered = false;
    const auto gather_named = [&] {
        named_gathered = true;
        for (std::size_t i = 0; i < indexes.size(); ++i) {
            if (!indexes[i].read.whole) continue;
            const auto [first, last] = of_index(indexes[i].read);
            for (auto frame = first; frame != last; ++frame) {
                if (Odml_In_File(*frame, length))
                    named_chunks.emplace_back(frame->offset, facts.stands_in[i]);
            }
        }
        if (!std::ranges::is_sorted(named_chunks)) std::ranges::sort(named_chunks);
    };
    const auto walk_of = [&](std::size_t riff) {
        std::vector<OpenDML_Entry> walked = Odml_Walk_Movi(file, length, riffs[riff], chunk_id);
        if (!named_gathered) gather_named();
        if (named_chunks.empty()) return walked;
        std::erase_if(walked, [&](const OpenDML_Entry& frame) {
            const auto [from, to] = std::equal_range(
                named_chunks.begin(), named_chunks.end(), std::pair{frame.offset, INT_MIN},
                [](const auto& a, const auto& b) { return a.first < b.first; });
            return std::any_of(from, to, [&](const std::pair<int64_t, int>& named) {
                return named.second != static_cast<int>(riff);
            });
        });
        return walked;
    };
    std::vector<OpenDML_Entry> listed;
    listed.reserve(frames.size());
    int64_t missing = 0;
    std::vector<bool> done(riffs.size(), false);
    // Walks the RIFF lists no index names, not yet listed, that stand before `limit`;
    // gives the number of frames found.
    const auto list_unnamed_before = [&](int limit) {
        std::size_t found = 0;
        for (int r = 0; r < limit && r < static_cast<int>(riffs.size()); ++r) {
            const auto riff = static_cast<std::size_t>(r);
            if (facts.named[riff] || done[riff]) continue;
            done[riff] = true;
            facts.last_named = std::max(facts.last_named, r);
            const std::vector<OpenDML_Entry> walked = walk_of(riff);
            if (!walked.empty()) {
                mTrace::Trace("*Read_OpenDML_Indexes, frames of a RIFF list no index names",
                              static_cast<int64_t>(walked.size()));
            }
            listed.insert(listed.end(), walked.begin(), walked.end());
            found += walked.size();
        }
        return found;
    };
    // Frames placed for an index outside the file are bounded by what the file could hold.
    int64_t kept_room = length / Chunk_Header_Size;
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        const Odml_Named_Index& index = indexes[i];
        const int stands = facts.stands_in[i];
        if (stands < 0 && !index.read.whole) {
            if (i >= last_in_file) {
                missing += index.duration;  // lost with the end of the file
                continue;
            }
            std::size_t next = i + 1;
            while (next < indexes.size() && first_riff(next) < 0 && !in_no_riff(next)) ++next;
            const int limit = next >= indexes.size()  ? 0
                              : first_riff(next) >= 0 ? first_riff(next)
                                                      : riffs_before(next);
            const auto found = static_cast<int64_t>(list_unnamed_before(limit));
            if (found > 0) {
                missing += std::max<int64_t>(0, index.duration - found);
                continue;
            }
            // Nothing stands for its frames: they keep their places, beyond the file (not
            // empty: an empty entry is a frame the camera dropped).
            const int64_t kept = std::min(index.duration, kept_room);
            kept_room -= kept;
            listed.insert(listed.end(), static_cast<std::size_t>(kept),
                          OpenDML_Entry{Odml_Open_Place(length), 1});
            missing += index.duration - kept;
            continue;
        }
        list_unnamed_before(first_riff(i));
        if (stands < 0 || !walk[static_cast<std::size_t>(stands)]) {
            // Its entries beyond the end of the file keep their places here.
            const auto [first, last] = of_index(index.read);
            listed.insert(listed.end(), first, last);
            continue;
        }
        const auto riff = static_cast<std::size_t>(stands);
        if (done[riff]) continue;
        done[riff] = true;
        std::vector<OpenDML_Entry> found = walk_of(riff);
        const std::vector<OpenDML_Entry> walked_chunks = found;
        int64_t named = 0;
        for (const std::size_t other : in_riff[riff]) {
            const Standard_Index_Read& read = indexes[other].read;
            if (!read.whole) {
                named += indexes[other].duration;
                Odml_Add_Confirmed_Entries(file, length, riffs[riff], walked_chunks, of_index(read),
                                           chunk_id, found);
                continue;
            }
            // The walk gives the list's frames in the order they stand: an entry beyond the
            // end of the file has no place among them and is missing.
            named += static_cast<int64_t>(read.count);
            const auto [first, last] = of_index(read);
            std::copy_if(first, last, std::back_inserter(found),
                         [&](const OpenDML_Entry& entry) { return Odml_In_File(entry, length); });
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.offset < b.offset; });
        found.erase(std::unique(found.begin(), found.end(),
                                [](const auto& a, const auto& b) { return a.offset == b.offset; }),
                    found.end());
        listed.insert(listed.end(), found.begin(), found.end());
        missing += std::max<int64_t>(0, named - static_cast<int64_t>(found.size()));
    }
    frames = std::move(listed);
    return missing;
}

// A writer that never closed its file leaves RIFF lists behind the last one its indexes
// name (their movi lists' sizes unwritten, no standard index in them). The frames their
// movi lists hold whole are appended to `frames`, in the order they stand, the walk
// going on past a damaged chunk; the text chunks of stream 1 ("01db") to `texts`, each with
// the frame it follows, on the base of the movi list at `movi` (from 0). Gives the movi
// lists walked.
std::vector<avi_chunks::Movi_Span> Odml_Walk_Unindexed_Riffs(
    Binary_File& file, int64_t length, const std::vector<avi_chunks::Riff_List>& riffs,
    const std::vector<std::optional<avi_chunks::Movi_List>>& movis, int last_named,
    const std::string& chunk_id, int64_t movi, std::vector<OpenDML_Entry>& frames,
    std::vector<std::pair<int32_t, cls_IDX>>& texts) {
    std::vector<avi_chunks::Movi_Span> walked;
    // Without any index in the file, the frames of the lists are not told from others.
    if (riffs.empty() || last_named < 0) return walked;
    for (std::size_t r = static_cast<std::size_t>(last_named) + 1; r < riffs.size(); ++r) {
        if (movis[r]) walked.push_back({movis[r]->movi + 4, std::min(movis[r]->end, length)});
    }
    if (walked.empty()) return walked;
    // A chunk already listed (found in the room a damaged movi list's size gave the list
    // before) is not listed again.
    std::unordered_set<int64_t> listed;
    for (const OpenDML_Entry& frame : frames) listed.insert(static_cast<int64_t>(frame.offset));
    const std::string text_id = "01db";
    for (const avi_chunks::Movi_Span& list : walked) {
        const std::size_t before = frames.size();
        avi_chunks::Walk_Movi_Chunks(
            file, length, list.first - 4, list.end,
            [&](int64_t at, const Chunk_Header& chunk) {
                if (chunk.id == chunk_id) {
                    if (!listed.insert(at).second) return;
                    frames.push_back({at, chunk.size});
                } else if (chunk.id == text_id && !frames.empty() && at - movi >= 0 &&
                           at - movi <= int64_t{UINT32_MAX}) {
                    cls_IDX entry;
                    std::copy(text_id.begin(), text_id.end(), entry.ckid.begin());
                    entry.dwChunkOffset = static_cast<uint32_t>(at - movi);
                    entry.dwChunkLength = chunk.size;
                    texts.emplace_back(static_cast<int32_t>(frames.size()), entry);
                }
            },
            true);
        if (frames.size() > before) {
            mTrace::Trace("*Read_OpenDML_Indexes, frames of a RIFF list no index names",
                          static_cast<int64_t>(frames.size() - before));
        }
    }
    return walked;
}

// Drops the frames at the end of the list whose chunks lie beyond the end of the file
// (the file is cut short), giving their count; those with frames in the file behind them
// keep their places and are noted (from 1) in `unreadable`.
int64_t Odml_Settle_Beyond_File(std::vector<OpenDML_Entry>& frames, int64_t length,
                                std::vector<int32_t>& unreadable) {
    std::size_t kept = frames.size();
    while (kept > 0 && !Odml_In_File(frames[kept - 1], length)) --kept;
    for (std::size_t i = 0; i < kept; ++i) {
        if (!Odml_In_File(frames[i], length)) unreadable.push_back(static_cast<int32_t>(i + 1));
    }
    const auto dropped = static_cast<int64_t>(frames.size() - kept);
    frames.resize(kept);
    return dropped;
}

// Whole frame chunks that the indexes skip (an entry lost, a copy of another, one that
// points where no frame chunk stands) take their places among the frames. The movi lists
// are read only in the room the indexes leave between the chunks they name where it can
// hold a frame, and at the chunks of entries that overlap another's.
std::vector<int32_t> Odml_Place_Unnamed(
    Binary_File& file, int64_t length,
    const std::vector<std::optional<avi_chunks::Movi_List>>& movis, int last_named,
    std::span<const avi_chunks::Movi_Span> walked, const std::string& chunk_id, int64_t counted,
    std::vector<OpenDML_Entry>& frames) {
    std::vector<int32_t> damaged_places;
    std::vector<avi_chunks::Movi_Span> lists;
    // The lists an index names, then those walked behind them (whose frames were found by
    // the walk): one recording in file order.
    for (std::size_t r = 0; r < movis.size() && static_cast<int>(r) <= last_named; ++r) {
        const std::optional<avi_chunks::Movi_List>& movi = movis[r];
        if (movi && (lists.empty() || movi->movi + 4 >= lists.back().end))
            lists.push_back({movi->movi + 4, std::min(movi->end, length)});
    }
    for (const avi_chunks::Movi_Span& list : walked) {
        if (lists.empty() || list.first >= lists.back().end) lists.push_back(list);
    }
    // Frames named behind the last list found, standing where they are named, stand in a
    // list whose headers are damaged: the recording goes on there, and the bytes from the
    // end of the last list found are its own. Entries there that name no frame chunk (the
    // first few looked at) tell nothing of the bytes behind the recording.
    if (!lists.empty() && lists.back().end < length) {
        int looked = 0;
        for (const OpenDML_Entry& frame : frames) {
            if (frame.offset < lists.back().end || !Odml_In_File(frame, length)) continue;
            if (Odml_Holds_Frame(file, length, frame, chunk_id)) {
                lists.push_back({lists.back().end, length});
                break;
            }
            if (++looked == Odml_Entries_Looked_At) break;
        }
    }
    // A writer's own indexes leave no room for a frame: seen in one pass over their entries.
    const auto is_frame = [&](std::string_view id) { return id == chunk_id; };
    avi_chunks::Room_Watch watch(lists);
    const auto each_chunk = [&](const avi_chunks::Room_Watch::Chunk_Call& each) {
        for (const OpenDML_Entry& frame : frames) {
            if (!watch.alike()) return;
            if (!Odml_In_File(frame, length)) {
                watch.doubt();
                return;
            }
            each(frame.offset, frame.size, true);
        }
    };
    each_chunk([&](int64_t at, uint32_t size, bool frame) { watch.chunk(at, size, frame); });
    const std::optional<avi_chunks::Room_Findings> seen =
        watch.look(file, length, is_frame, each_chunk);
    if (seen && seen->chunks.empty()) return damaged_places;
    std::vector<int64_t> named(frames.size());
    std::vector<bool> holds(frames.size(), false);
    for (std::size_t i = 0; i < frames.size(); ++i) named[i] = frames[i].offset;
    const auto place = [&](const avi_chunks::Room_Findings& found) {
        mTrace::Trace("*Read_OpenDML_Indexes, chunks in the room the indexes leave",
                      static_cast<int64_t>(found.chunks.size()));
        const avi_chunks::Frame_Plan plan =
            avi_chunks::Plan_Frames(named, holds, found.chunks, counted);
        std::vector<OpenDML_Entry> placed;
        placed.reserve(plan.frames.size());
        for (const avi_chunks::Frame_Source& source : plan.frames) {
            if (!source.unnamed) {
                placed.push_back(frames[source.which]);
                continue;
            }
            const avi_chunks::Frame_Chunk& chunk = plan.chunks[source.which];
            if (chunk.damaged) {
                // A place the damage of the file hides a frame at: the size of the smallest
                // frame.
                placed.push_back(
                    {chunk.position, static_cast<uint32_t>(found.frame_bytes - Chunk_Header_Size)});
                damaged_places.push_back(static_cast<int32_t>(placed.size()));
            } else {
                placed.push_back({chunk.position, chunk.size});
            }
        }
        mTrace::Trace("*Read_OpenDML_Indexes, frames the indexes skip placed",
                      static_cast<int64_t>(placed.size()) - static_cast<int64_t>(frames.size()),
                      static_cast<int64_t>(damaged_places.size()));
        frames = std::move(placed);
    };
    if (seen) {
        // Their entries name chunks one behind the other in the file: each names its own.
        holds.assign(frames.size(), true);
        place(*seen);
        return damaged_places;
    }
    // The entries the file holds, by position. One whose chunk overlaps another's (some
    // bytes off) or lies outside every movi list may name no frame chunk at all: its id is
    // read from the file.
    std::vector<std::size_t> order;
    order.reserve(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (Odml_In_File(frames[i], length)) order.push_back(i);
    }
    const auto by_position = [&](std::size_t a, std::size_t b) {
        return frames[a].offset < frames[b].offset;
    };
    if (!std::is_sorted(order.begin(), order.end(), by_position))
        std::stable_sort(order.begin(), order.end(), by_position);
    std::vector<avi_chunks::Named_Chunk> named_chunks;
    named_chunks.reserve(frames.size());
    for (const OpenDML_Entry& frame : frames) named_chunks.push_back({frame.offset, frame.size});
    const std::vector<bool> doubtful = avi_chunks::Doubtful_Chunks(named_chunks, order, lists);
    std::vector<avi_chunks::Named_Chunk> held;
    held.reserve(order.size());
    avi_chunks::Whole_Chunks_Before whole;
    for (const std::size_t i : order) {
        const avi_chunks::Named_Chunk chunk{frames[i].offset, frames[i].size};
        if (whole.inside(chunk.position)) continue;
        holds[i] = !doubtful[i] || Odml_Holds_Frame(file, length, frames[i], chunk_id);
        if (!holds[i]) continue;
        if (!doubtful[i]) {
            held.push_back(chunk);
            whole.whole(chunk);
            continue;
        }
        // Of a chunk whose header gives fewer bytes than its entry (the entry's size
        // damaged), the bytes behind its own are room that an unnamed chunk may stand in.
        const uint32_t in_file =
            avi_chunks::Size_In_File(file, chunk.position).value_or(chunk.size);
        held.push_back({chunk.position, std::min(in_file, chunk.size)});
        if (in_file == chunk.size) whole.whole(chunk);
    }
    const avi_chunks::Room_Findings found =
        avi_chunks::Frames_In_Rooms(file, length, lists, std::move(held), {}, is_frame);
    if (!found.chunks.empty()) place(found);
    return damaged_places;
}

}  // namespace

cls_AVI_handler::OpenDML_Frames cls_AVI_handler::Read_OpenDML_Indexes() {
    OpenDML_Frames result;
    int64_t beyond_file = 0;
    int64_t length = 0;
    int64_t counted = 0;      // the frames the super index counts
    int64_t listed = 0;       // the entries the standard indexes hold
    bool any_beyond = false;  // some entry points beyond the end of the file
    try {
        Binary_File& file = st_.rec.file;
        Chunk_Walk_Reader reader(file);
        length = reader.length();
        const Odml_Header_Facts facts = Odml_Read_Header_List(file, reader);
        result.total_frames = facts.total_frames;
        const std::vector<uint8_t>& super = facts.super_index;
        if (super.size() < static_cast<std::size_t>(Index_Head_Size) || super[0] != 4 ||
            super[3] != Index_Of_Indexes) {
            return result;
        }
        std::string chunk_id(reinterpret_cast<const char*>(super.data()) + 8, 4);
        const int64_t in_use = le32_at(super, 4);
        const int64_t held =
            (static_cast<int64_t>(super.size()) - Index_Head_Size) / Super_Entry_Size;
        const int64_t named = std::min(in_use, held);
        const auto entry_at = [](int64_t i) {
            return static_cast<std::size_t>(Index_Head_Size + i * Super_Entry_Size);
        };
        // Room for the frames the super index counts, as far as the file can hold their
        // entries: the list is made once, not grown index by index.
        for (int64_t i = 0; i < named; ++i) counted += le32_at(super, entry_at(i) + 12);
        std::vector<OpenDML_Entry>& frames = result.frames;
        frames.reserve(static_cast<std::size_t>(
            std::clamp<int64_t>(counted, 0, length / Standard_Entry_Size)));
        std::vector<Odml_Named_Index> indexes(static_cast<std::size_t>(named));
        std::vector<uint8_t> entries;
        bool all_whole = true;
        for (int64_t i = 0; i < named; ++i) {
            Odml_Named_Index& index = indexes[static_cast<std::size_t>(i)];
            index.position = Odml_le64(super, entry_at(i));
            index.duration = le32_at(super, entry_at(i) + 12);
            index.read = Odml_Read_Standard_Index(file, length, index.position, entries, frames);
            all_whole = all_whole && index.read.whole;
            listed += static_cast<int64_t>(index.read.count);
            any_beyond = any_beyond || index.read.beyond_file > 0;
        }
        // A super index whose chunk id is damaged (no video chunk id of its own stream)
        // takes that of its standard indexes.
        const int stream = facts.video_stream;
        if (!Odml_Video_Chunk_Id(chunk_id, stream)) {
            const auto named_id = std::ranges::find_if(indexes, [&](const Odml_Named_Index& index) {
                return Odml_Video_Chunk_Id(index.read.chunk_id, stream);
            });
            if (named_id != indexes.end()) chunk_id = named_id->read.chunk_id;
        }
        result.stream = {chunk_id[0], chunk_id[1]};
        const std::vector<avi_chunks::Riff_List> riffs =
            avi_chunks::Riff_List_Headers(file, length);
        std::vector<std::optional<avi_chunks::Movi_List>> movis;
        movis.reserve(riffs.size());
        for (const avi_chunks::Riff_List& riff : riffs)
            movis.push_back(avi_chunks::Riff_Movi_List(file, length, riff));
        // A header list whose size reaches over the whole first RIFF list (damaged, with
        // sizes inside it damaged too) hides that list's movi list from the walk of its
        // chunks: it is the one the header reader found in it, as a file without an index is
        // walked. (One inside a header list that ends within its RIFF list is not taken.)
        const int64_t first_movi = st_.rec.avi.m_Movie_Offset;  // its "movi" code
        if (!movis.empty() && !movis.front() && first_movi >= Chunk_Header_Size &&
            first_movi + 4 <= length && first_movi < riffs.front().end) {
            std::array<uint8_t, 8> header_list{};  // "LIST" and its size, behind the RIFF header
            file.read_at(12 + 1, header_list);
            if (std::string_view(reinterpret_cast<const char*>(header_list.data()), 4) == "LIST" &&
                20 + int64_t{le32_at(header_list, 4)} >= riffs.front().end)
                movis.front() = avi_chunks::Movi_List{first_movi, Movi_List_End(length)};
        }
        // A standard index whose first entries in the file name no frame chunk (its base
        // damaged, say), or only frame chunks of another RIFF list's movi list than the one
        // it stands in, names none of its RIFF list's frames: that list is walked, as for an
        // index lost.
        for (Odml_Named_Index& index : indexes) {
            if (!index.read.whole) continue;
            const int own = Odml_Riff_Of(riffs, index.position);
            const auto in_another_list = [&](const OpenDML_Entry& frame) {
                const int riff = Odml_Riff_Of(riffs, static_cast<uint64_t>(frame.offset));
                return own >= 0 && riff >= 0 && riff != own &&
                       Odml_Movi_Riff_Of(riffs, movis, frame.offset) == riff &&
                       movis[static_cast<std::size_t>(riff)].has_value();
            };
            const auto first = frames.begin() + static_cast<std::ptrdiff_t>(index.read.first);
            int looked = 0;
            bool names_frames = false;
            for (auto frame = first;
                 frame != first + static_cast<std::ptrdiff_t>(index.read.count) &&
                 looked < Odml_Entries_Looked_At && !names_frames;
                 ++frame) {
                // An entry beyond the end of the file names no frame of a RIFF list the file
                // holds whole (its base is damaged); of a list cut short it may.
                if (!Odml_In_File(*frame, length)) {
                    if (own >= 0 && riffs[static_cast<std::size_t>(own)].whole) ++looked;
                    continue;
                }
                ++looked;
                names_frames =
                    Odml_Holds_Frame(file, length, *frame, chunk_id) && !in_another_list(*frame);
            }
            if (looked > 0 && !names_frames) {
                mTrace::Trace("*Read_OpenDML_Indexes, a standard index names no frame chunk");
                index.read.whole = false;
                all_whole = false;
            }
        }
        Odml_Riff_Facts named_riffs = Odml_Riffs_Named(indexes, frames, riffs, movis, length);
        const bool damaged = !all_whole || named_riffs.Unnamed_Before_Last();
        if (damaged) {
            any_beyond = true;  // frames kept for an index beyond the end are settled too
            beyond_file =
                Odml_Frames_In_Place(file, length, indexes, riffs, named_riffs, chunk_id, frames);
        }
        // The frames of the RIFF lists behind the last one an index names follow, and whole
        // frame chunks the indexes skip take their places among them all, a damaged stretch
        // at the end of one list keeping its places before the frames of the next.
        const std::vector<avi_chunks::Movi_Span> walked =
            Odml_Walk_Unindexed_Riffs(file, length, riffs, movis, named_riffs.last_named, chunk_id,
                                      st_.rec.avi.m_Movie_Offset, frames, result.walked_texts);
        // Each text follows its frame, wherever the places put it.
        std::vector<int64_t> text_after;
        for (const auto& [frame, text] : result.walked_texts)
            text_after.push_back(frames[static_cast<std::size_t>(frame - 1)].offset);
        result.damaged =
            Odml_Place_Unnamed(file, length, movis, named_riffs.last_named, walked, chunk_id,
                               std::max(counted, int64_t{facts.total_frames}), frames);
        if (!text_after.empty()) {
            std::unordered_map<int64_t, int32_t> place_of;
            for (std::size_t i = 0; i < frames.size(); ++i)
                place_of[frames[i].offset] = static_cast<int32_t>(i + 1);
            for (std::size_t t = 0; t < text_after.size(); ++t)
                result.walked_texts[t].first = place_of[text_after[t]];
        }
        // Indexes that name no frame chunk the file holds are no index of its frames: the
        // file opens by walking its movi lists, as one without indexes does.
        if (std::none_of(frames.begin(), frames.end(), [&](const OpenDML_Entry& frame) {
                return Odml_Holds_Frame(file, length, frame, chunk_id);
            })) {
            mTrace::Trace("*Read_OpenDML_Indexes, no frame chunk where the indexes point",
                          static_cast<int64_t>(frames.size()));
            beyond_file += static_cast<int64_t>(frames.size());
            frames.clear();
            result.damaged.clear();
            result.walked_texts.clear();
        }
    } catch (...) {
        mTrace::Trace("*Read_OpenDML_Indexes, failed");
        any_beyond = true;  // what was read is checked
    }
    // Only entries of the indexes can lie beyond the end: the walks find what the file holds.
    if (any_beyond)
        beyond_file += Odml_Settle_Beyond_File(result.frames, length, result.unreadable);
    // Missing are only the frames the indexes count (by the super index, or by the entries
    // the standard indexes hold where its counts are damaged) that no index and no walk
    // found: those of an index lost with its place, found by a walk, are not counted twice.
    beyond_file =
        std::min(beyond_file, std::max<int64_t>(0, std::max(counted, listed) -
                                                       static_cast<int64_t>(result.frames.size())));
    result.beyond_file = static_cast<int32_t>(std::clamp<int64_t>(beyond_file, 0, INT32_MAX));
    return result;
}
