#include "fuzz_targets/Avi_Layout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>
#include <utility>

namespace fuzz_targets {
namespace {

constexpr std::size_t npos = std::string_view::npos;
using Stretch = std::pair<std::size_t, std::size_t>;

uint64_t Le64_At(std::string_view bytes, std::size_t at) {
    return uint64_t{Le32_At(bytes, at)} | uint64_t{Le32_At(bytes, at + 4)} << 32;
}

bool Printable_Id(std::string_view id) {
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// A chunk of printable id whose data the file holds, at the position.
bool Holds_Chunk_At(std::string_view file, std::size_t at) {
    return at <= file.size() && file.size() - at >= 8 && Printable_Id(file.substr(at, 4)) &&
           at + 8 + std::size_t{Le32_At(file, at + 4)} <= file.size();
}

// Calls each(position, id, size) for the chunks standing one behind the other from `from`
// while a whole header stands before `to`.
template <class Each>
void Each_Chunk(std::string_view file, std::size_t from, std::size_t to, Each each) {
    to = std::min(to, file.size());
    for (std::size_t at = from; at + 8 <= to;) {
        const uint32_t size = Le32_At(file, at + 4);
        each(at, file.substr(at, 4), size);
        at += 8 + std::size_t{size} + size % 2;
    }
}

// The RIFF lists of the recording as [header, end): one behind the other, the first
// "AVI ", those behind it "AVIX", a size past the end of the file taken as running to it.
std::vector<Stretch> Riff_Lists(std::string_view file) {
    std::vector<Stretch> lists;
    for (std::size_t riff = 0; riff + 12 <= file.size();) {
        // A continuation whose "RIFF" or whose "AVIX" is damaged is still one where it
        // holds its movi list first, as a capture writes it.
        const bool id = file.substr(riff, 4) == "RIFF";
        const bool form = file.substr(riff + 8, 4) == (lists.empty() ? "AVI " : "AVIX");
        const bool movi_first = riff + 24 <= file.size() && file.substr(riff + 12, 4) == "LIST" &&
                                file.substr(riff + 20, 4) == "movi";
        if (!(id && form) && (lists.empty() || !(id || form) || !movi_first)) break;
        const std::size_t end =
            std::min<std::size_t>(file.size(), riff + 8 + std::size_t{Le32_At(file, riff + 4)});
        lists.emplace_back(riff, end);
        if (end >= file.size()) break;
        riff = end + end % 2;
    }
    return lists;
}

// The movi list of each RIFF list (the first "LIST movi" among its chunks): where its
// chunks begin and where its data end.
std::vector<Stretch> Movi_Lists(std::string_view file) {
    std::vector<Stretch> movis;
    const std::vector<Stretch> riffs = Riff_Lists(file);
    for (std::size_t r = 0; r < riffs.size(); ++r) {
        const auto& [riff, riff_end] = riffs[r];
        // A list's chunks stand within it: where the next RIFF list of the recording stands
        // behind it, its movi list ends there whatever its size says.
        const std::size_t bound = r + 1 < riffs.size() ? riff_end : file.size();
        for (std::size_t at = riff + 12; at + 12 <= riff_end;) {
            const uint32_t size = Le32_At(file, at + 4);
            if (file.substr(at, 4) == "LIST" && file.substr(at + 8, 4) == "movi") {
                movis.emplace_back(at + 12,
                                   std::min<std::size_t>(bound, at + 8 + std::size_t{size}));
                break;
            }
            at += 8 + std::size_t{size} + size % 2;
        }
    }
    return movis;
}

// Walks a movi list's chunks from `from` to `to`: lists entered ("RIFF" too; their 12-byte header
// handed to `list`), every chunk the file holds whole handed to `chunk`; the walk ends at
// an id of other than printable characters, at a chunk the file does not hold whole, or
// where `walked` says a walk has been before.
template <class List, class Chunk, class Walked>
void Walk_Movi(std::string_view file, std::size_t from, std::size_t to, List list, Chunk chunk,
               Walked walked) {
    for (std::size_t p = from; p + 8 <= to;) {
        const std::string_view id = file.substr(p, 4);
        if (!Printable_Id(id) || walked(p)) break;
        const uint32_t size = Le32_At(file, p + 4);
        // A RIFF header standing among the chunks of a movi list (one whose size reaches over
        // the list behind it, or a copy) is a list's header as a LIST's is: the walk goes in.
        if ((id == "LIST" || id == "RIFF") && size >= 4) {
            list(p);
            p += 12;
            continue;
        }
        // A chunk ends within its list: one whose size runs past the list is damaged.
        if (p + 8 + std::size_t{size} > std::min(to, file.size())) break;
        chunk(File_Chunk{p, id, file.substr(p + 8, size)});
        p += 8 + std::size_t{size} + size % 2;
    }
}

// The header list: the list that stands first in the RIFF list, as the readers take it.
std::optional<Stretch> Header_List(std::string_view file) {
    if (file.size() < 24 || file.substr(0, 4) != "RIFF" || file.substr(12, 4) != "LIST") {
        return std::nullopt;
    }
    return Stretch{24, std::min<std::size_t>(file.size(), 20 + std::size_t{Le32_At(file, 16)})};
}

// Calls each(position, id, size) for every chunk of the header list, the lists in it
// entered (a few deep).
template <class Each>
void Each_Header_Chunk(std::string_view file, Each each) {
    const std::optional<Stretch> header = Header_List(file);
    if (!header) return;
    const auto walk = [&](const auto& self, std::size_t from, std::size_t to, int depth) -> void {
        Each_Chunk(file, from, to, [&](std::size_t at, std::string_view id, uint32_t size) {
            each(at, id, size);
            if (id == "LIST" && size >= 4 && at + 12 <= to && depth < 4) {
                self(self, at + 12, std::min<std::size_t>(to, at + 8 + std::size_t{size}),
                     depth + 1);
            }
        });
    };
    walk(walk, header->first, header->second, 0);
}

// The 32-bit field at `offset` into the data of the chunk at `at` (of `size` bytes), where
// the chunk and the file hold it.
std::optional<uint32_t> Field(std::string_view file, std::size_t at, uint32_t size,
                              std::size_t offset) {
    if (offset + 4 > size || at + 8 + offset + 4 > file.size()) return std::nullopt;
    return Le32_At(file, at + 8 + offset);
}

// The frames a super index counts: the durations of the standard indexes it names, where
// it is one (entries of 4 longs naming indexes). The readers take that count as the
// frames' own where it is more than the header's, and keep the places a damaged stretch
// hides up to it.
uint32_t Super_Index_Count(std::string_view file, std::size_t super) {
    const uint32_t size = Le32_At(file, super + 4);
    // Four longs an entry (the first byte), an index of indexes (the fourth).
    if (size < 24 || super + 8 + 24 > file.size() || file[super + 8] != 4 ||
        file[super + 8 + 3] != 0) {
        return 0;
    }
    const std::size_t end = std::min<std::size_t>(file.size(), super + 8 + std::size_t{size});
    const uint32_t used = Le32_At(file, super + 8 + 4);
    uint64_t counted = 0;
    for (std::size_t i = 0; i < used; ++i) {
        const std::size_t e = super + 8 + 24 + 16 * i;
        if (e + 16 > end) break;
        counted += Le32_At(file, e + 12);
    }
    return static_cast<uint32_t>(std::min<uint64_t>(counted, UINT32_MAX));
}

// What the header list says: the frame counts, and where the video stream's super index
// stands (the "indx" of the first stream list of type "vids").
struct Header_Facts {
    uint32_t counted = 0;
    uint32_t least_counted = UINT32_MAX;  // none counted: no count says fewer
    std::optional<std::size_t> super_index;
    std::optional<Stretch> inner_movi;
    uint32_t main_counted = 0;    // the main header's total
    uint32_t stream_counted = 0;  // the video stream header's length, the OpenDML header's total
};

Header_Facts Read_Header_List(std::string_view file) {
    Header_Facts facts;
    uint32_t main_count = 0;
    bool opendml_header = false;
    bool in_video_stream = false;  // the walk is in the first "vids" stream list
    bool video_seen = false;
    std::vector<Stretch> chunk_data;  // the data of the whole chunks (not lists) met
    Each_Header_Chunk(file, [&](std::size_t at, std::string_view id, uint32_t size) {
        if (id != "LIST" && at + 8 + std::size_t{size} <= file.size())
            chunk_data.emplace_back(at + 8, at + 8 + std::size_t{size});
        const auto count = [&](std::size_t offset) {
            const uint32_t value = Field(file, at, size, offset).value_or(0);
            facts.counted = std::max(facts.counted, value);
            if (value > 0 && id != "avih")
                facts.least_counted = std::min(facts.least_counted, value);
            return value;
        };
        // The main header's count is that of the first RIFF list alone where an OpenDML
        // header counts the whole recording.
        if (id == "avih") main_count = count(16);
        if (id == "dmlh") {
            facts.stream_counted = std::max(facts.stream_counted, count(0));
            opendml_header = true;
        }
        if (id == "strh") {
            in_video_stream = !video_seen && file.substr(at + 8, 4) == "vids";
            video_seen = video_seen || in_video_stream;
            if (in_video_stream) facts.stream_counted = std::max(facts.stream_counted, count(32));
        }
        if (id == "indx" && in_video_stream && !facts.super_index) facts.super_index = at;
    });
    // A movi list inside the header list: the first whose header stands in its bytes, as a
    // reader's walk may reach one that the walk above does not (behind a chunk of a damaged
    // size). A list never stands inside the data of a whole chunk.
    if (const std::optional<Stretch> header = Header_List(file)) {
        const auto in_chunk_data = [&](std::size_t at) {
            return std::ranges::any_of(chunk_data, [&](const Stretch& data) {
                return at >= data.first && at < data.second;
            });
        };
        for (std::size_t at = file.find("LIST", header->first);
             at != npos && at + 12 <= header->second; at = file.find("LIST", at + 1)) {
            if (file.substr(at + 8, 4) != "movi" || in_chunk_data(at)) continue;
            // Its chunks stand within the header list, whatever its size says.
            facts.inner_movi = Stretch{
                at + 12,
                std::min<std::size_t>(header->second, at + 8 + std::size_t{Le32_At(file, at + 4)})};
            break;
        }
    }
    if (main_count > 0 && !opendml_header)
        facts.least_counted = std::min(facts.least_counted, main_count);
    facts.main_counted = main_count;
    if (facts.super_index) {
        const uint32_t durations = Super_Index_Count(file, *facts.super_index);
        facts.counted = std::max(facts.counted, durations);
        facts.stream_counted = std::max(facts.stream_counted, durations);
    }
    return facts;
}

// The video index as the frame check reads it: its entries in order, the places any entry
// of any stream names where the file holds the chunk it names, and whether its indexes
// stand in the order the frames do.
struct Index_Facts {
    std::vector<Index_Entry> video;
    std::vector<std::size_t> named;
    bool opendml = false;
    bool indexes_in_file_order = true;
};

// Where the first movi list's "movi" code and the idx1 chunk stand among the top-level
// chunks behind the RIFF header (npos for none).
std::pair<std::size_t, std::size_t> Movi_And_Idx1(std::string_view file) {
    std::size_t movi = npos;
    std::size_t idx1 = npos;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const uint32_t size = Le32_At(file, at + 4);
        if (file.substr(at, 4) == "LIST" && at + 12 <= file.size() &&
            file.substr(at + 8, 4) == "movi" && movi == npos) {
            movi = at + 8;
        }
        if (file.substr(at, 4) == "idx1") idx1 = at;
        at += 8 + std::size_t{size} + size % 2;
    }
    return {movi, idx1};
}

// idx1 of a plain AVI: its offsets are counted from the base under which most entries
// name a chunk of their own id (the movi list, the file, the movi list + 4).
Index_Facts Read_Idx1(std::string_view file) {
    Index_Facts facts;
    const auto [movi, idx1] = Movi_And_Idx1(file);
    if (movi == npos || idx1 == npos) return facts;
    const std::size_t end = idx1 + 8 + std::size_t{Le32_At(file, idx1 + 4)};
    if (end > file.size()) return facts;
    const std::array<std::size_t, 3> bases = {movi, 0, movi + 4};
    const auto names_own_id = [&](std::size_t base, std::size_t e) {
        const std::size_t at = base + Le32_At(file, e + 8);
        return Holds_Chunk_At(file, at) && file.substr(at, 4) == file.substr(e, 4);
    };
    std::size_t base = bases[0];
    std::size_t most = 0;
    for (const std::size_t candidate : bases) {
        std::size_t named = 0;
        for (std::size_t e = idx1 + 8; e + 16 <= end; e += 16) named += names_own_id(candidate, e);
        if (named > most) {
            most = named;
            base = candidate;
        }
    }
    for (std::size_t e = idx1 + 8; e + 16 <= end; e += 16) {
        const std::size_t at = base + Le32_At(file, e + 8);
        if (names_own_id(base, e)) facts.named.push_back(at);
        if (Stream_0_Frame_Id(file.substr(e, 4)))
            facts.video.push_back({{at}, Le32_At(file, e + 12)});
    }
    return facts;
}

// The OpenDML standard indexes ("ix##") of stream 0: those the super index names and those
// the walks find among the chunks of the RIFF lists and movi lists, each once, in file
// order. Every entry points at its chunk's data, from the index's base.
Index_Facts Read_Opendml(std::string_view file, const Header_Facts& header) {
    Index_Facts facts;
    facts.opendml = true;
    std::set<std::size_t> indexes;
    std::set<std::size_t> named_by_super;
    // A standard index: "ix##", two longs an entry, an index of chunks (its type 1).
    const auto standard_index_at = [&](std::size_t at) {
        return at + 32 <= file.size() && file.substr(at, 2) == "ix" && file[at + 8] == 2 &&
               file[at + 9] == 0 && file[at + 11] == 1;
    };
    if (header.super_index) {
        const std::size_t super = *header.super_index;
        const uint32_t size = Le32_At(file, super + 4);
        const uint32_t used = Field(file, super, size, 4).value_or(0);
        std::size_t previous = 0;
        for (std::size_t i = 0; i < used; ++i) {
            const std::size_t e = super + 8 + 24 + 16 * i;
            if (e + 16 > std::min<std::size_t>(file.size(), super + 8 + std::size_t{size})) break;
            const uint64_t at = Le64_At(file, e);
            if (at > file.size() || !standard_index_at(at)) continue;
            facts.indexes_in_file_order = facts.indexes_in_file_order && at >= previous;
            previous = at;
            indexes.insert(at);
            named_by_super.insert(at);
        }
    }
    for (const auto& [riff, riff_end] : Riff_Lists(file)) {
        Each_Chunk(file, riff + 12, riff_end, [&](std::size_t at, std::string_view id, uint32_t) {
            if (id.starts_with("ix") && standard_index_at(at)) indexes.insert(at);
        });
    }
    for (const auto& [from, to] : Movi_Lists(file)) {
        Walk_Movi(
            file, from, to, [](std::size_t) {},
            [&](const File_Chunk& chunk) {
                if (chunk.id.starts_with("ix") && standard_index_at(chunk.position)) {
                    indexes.insert(chunk.position);
                }
            },
            [](std::size_t) { return false; });
    }
    for (const std::size_t at : indexes) {
        const std::size_t end =
            std::min<std::size_t>(file.size(), at + 8 + std::size_t{Le32_At(file, at + 4)});
        // The indexes the video stream's super index names are that stream's whatever
        // chunk id they give (the readers read them whatever it is); of the others, those
        // whose chunk id is stream 0's.
        const bool video =
            named_by_super.contains(at) || Stream_0_Frame_Id(file.substr(at + 16, 4));
        const uint64_t base = Le64_At(file, at + 20);
        const uint32_t used = Le32_At(file, at + 12);
        // An entry names a chunk of the index's own id (a video index's of stream 0's
        // frame id too, where the index's own is damaged) and of the size it gives: where
        // the two disagree, the chunk's header is damaged (its bytes are damaged bytes) or
        // the entry is, pointing at bytes that only look like a chunk header (inside
        // another chunk's data, say). No walk starts there.
        const std::string_view own = file.substr(at + 16, 4);
        // An empty entry (a frame the camera dropped) names a chunk of eight bytes: the id and
        // a zero size stand as well in the header of an index (its chunk id and the zeros
        // behind it). Only an index whose header is whole (its chunk in the file, its entries
        // within its size) names an empty chunk so.
        const uint32_t index_size = Le32_At(file, at + 4);
        const bool header_whole = at + 8 + std::size_t{index_size} <= file.size() &&
                                  24 + 8 * uint64_t{used} <= uint64_t{index_size};
        const auto names_chunk = [&](std::size_t place, uint32_t size) {
            if (!Holds_Chunk_At(file, place) || Le32_At(file, place + 4) != size) return false;
            if (size == 0 && !header_whole) return false;
            const std::string_view id = file.substr(place, 4);
            return id == own || (video && Stream_0_Frame_Id(id));
        };
        for (std::size_t i = 0; i < used && at + 32 + 8 * i + 8 <= end; ++i) {
            const std::size_t e = at + 32 + 8 * i;
            const uint64_t data = base + Le32_At(file, e);
            const std::size_t place = data < 8 || data - 8 > file.size() ? file.size() : data - 8;
            // The top bit marks a frame that is no key frame.
            const uint32_t size = Le32_At(file, e + 4) & 0x7FFF'FFFFu;
            if (names_chunk(place, size)) facts.named.push_back(place);
            if (video) facts.video.push_back({{place}, size});
        }
    }
    return facts;
}

// The stretches in order, those that touch or overlap merged.
std::vector<Stretch> Merged(std::vector<Stretch> stretches) {
    std::ranges::sort(stretches);
    std::vector<Stretch> merged;
    for (const Stretch& stretch : stretches) {
        if (!merged.empty() && stretch.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, stretch.second);
        } else {
            merged.push_back(stretch);
        }
    }
    return merged;
}

}  // namespace

void Cover(Avi_Layout& layout, std::size_t from, std::size_t to) {
    layout.covered.emplace_back(from, to);
    layout.covered = Merged(std::move(layout.covered));
}

uint32_t Le32_At(std::string_view bytes, std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

bool Video_Chunk_Id(std::string_view id) {
    const std::string_view kind = id.substr(2);
    return std::isdigit(static_cast<unsigned char>(id[0])) &&
           std::isdigit(static_cast<unsigned char>(id[1])) &&
           (kind == "db" || kind == "dc" || kind == "__");
}

bool Stream_0_Frame_Id(std::string_view id) {
    return id == "00db" || id == "00dc" || id == "00__";
}

std::vector<File_Chunk> Whole_Frame_Chunks(std::string_view file, std::size_t first_riff) {
    std::vector<File_Chunk> chunks;
    const std::vector<Stretch> movis = Movi_Lists(file);
    for (std::size_t riff = first_riff; riff < movis.size(); ++riff) {
        Walk_Movi(
            file, movis[riff].first, movis[riff].second, [](std::size_t) {},
            [&](const File_Chunk& chunk) {
                if (Stream_0_Frame_Id(chunk.id)) chunks.push_back(chunk);
            },
            [](std::size_t) { return false; });
    }
    return chunks;
}

std::vector<std::vector<std::size_t>> Idx1_Frame_Places(std::string_view file) {
    std::vector<std::vector<std::size_t>> places;
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.find("indx") != npos) {
        return places;
    }
    const auto [movi, idx1] = Movi_And_Idx1(file);
    if (movi == npos || idx1 == npos) return places;
    const std::size_t size = Le32_At(file, idx1 + 4);
    if (idx1 + 8 + size > file.size()) return places;
    for (std::size_t e = idx1 + 8; e + 16 <= idx1 + 8 + size; e += 16) {
        if (!Stream_0_Frame_Id(file.substr(e, 4))) continue;
        const std::size_t offset = Le32_At(file, e + 8);
        const std::size_t length = Le32_At(file, e + 12);
        std::vector<std::size_t>& at = places.emplace_back();
        for (const std::size_t chunk : {movi + offset, offset, movi + offset + 4}) {
            if (chunk + 8 + length <= file.size()) at.push_back(chunk);
        }
    }
    return places;
}

Avi_Layout Read_Avi_Layout(std::string_view file, bool inner_movi) {
    Avi_Layout layout;
    const Header_Facts header = Read_Header_List(file);
    layout.counted = header.counted;
    layout.least_counted = header.least_counted == UINT32_MAX ? 0 : header.least_counted;
    std::vector<Stretch> movis = Movi_Lists(file);
    const std::vector<Stretch> riffs = Riff_Lists(file);
    layout.whole_counted =
        header.stream_counted > 0 || (header.main_counted > 0 && riffs.size() <= 1);
    // A header list whose damaged size reaches to the end of the first RIFF list, or past
    // it, holds that list's movi list: where continuations follow, the one in the header
    // list is the recording's first, ending where the next RIFF list begins. (A movi list
    // in the bytes of a header list that ends within its RIFF list stands beside the top
    // level's, which is not recovered.)
    const std::optional<Stretch> header_list = Header_List(file);
    if (header.inner_movi && !movis.empty()) {
        const std::size_t first_end = riffs.front().second;
        if (riffs.size() > 1 && header_list && header_list->second >= first_end &&
            movis.front().first >= first_end && header.inner_movi->first < first_end) {
            movis.insert(movis.begin(), Stretch{header.inner_movi->first,
                                                std::min(header.inner_movi->second, first_end)});
        } else {
            layout.movi_in_header_list = header.inner_movi;
        }
    }
    if (inner_movi && layout.movi_in_header_list) movis = {*layout.movi_in_header_list};
    layout.movi_lists = movis;
    if (!riffs.empty() && !movis.empty()) {
        const std::size_t riff_end = riffs.back().second + riffs.back().second % 2;
        if (riff_end + 8 <= file.size() && !Printable_Id(file.substr(riff_end, 4)))
            layout.damaged_behind_last_riff = riff_end;
    }

    // An OpenDML file's super index stands in its header list, before its first movi list;
    // the bytes "indx" in a frame's data behind it make no index of the file.
    const std::size_t super_index = file.find("indx");
    const bool opendml = super_index != npos && super_index < file.find("movi");
    Index_Facts index = opendml ? Read_Opendml(file, header) : Read_Idx1(file);
    layout.opendml = index.opendml;

    std::vector<Stretch> covered;
    const auto cover = [&](std::size_t from, std::size_t to) {
        covered.emplace_back(from, std::min(to, file.size()));
    };
    // The chunks of a RIFF list cover their bytes, a movi list its header (its chunks are
    // judged by the walks). A RIFF header among them (a continuation inside a first list
    // whose size is damaged) is a list's header: its own chunks are taken so in turn.
    const auto cover_riff = [&](const auto& self, std::size_t riff, std::size_t riff_end,
                                int depth) -> void {
        cover(riff, riff + 12);
        Each_Chunk(
            file, riff + 12, riff_end, [&](std::size_t at, std::string_view id, uint32_t size) {
                const std::size_t end = at + 8 + std::size_t{size};
                if (id == "LIST" && at + 12 <= file.size() && file.substr(at + 8, 4) == "movi") {
                    cover(at, at + 12);
                } else if (id == "RIFF" && size >= 4 && at + 12 <= file.size() && depth < 4) {
                    self(self, at, std::min(end, riff_end), depth + 1);
                } else if (end <= riff_end && Printable_Id(id)) {
                    // An id of other than printable characters is damage, no chunk.
                    cover(at, end + size % 2);
                }
            });
    };
    for (const auto& [riff, riff_end] : riffs) cover_riff(cover_riff, riff, riff_end, 0);
    std::set<std::size_t> walked;
    std::vector<File_Chunk> frames;
    const auto walk = [&](std::size_t from, std::size_t to) {
        Walk_Movi(
            file, from, to, [&](std::size_t at) { cover(at, at + 12); },
            [&](const File_Chunk& chunk) {
                walked.insert(chunk.position);
                cover(chunk.position, chunk.end() + chunk.data.size() % 2);
                if (Stream_0_Frame_Id(chunk.id)) frames.push_back(chunk);
            },
            [&](std::size_t at) { return walked.contains(at); });
    };
    for (const auto& [from, to] : movis) walk(from, to);
    // A chunk never stands inside another whole chunk: an entry that names bytes inside a
    // frame chunk the walks reached (a look-alike header in its data) names no chunk.
    std::vector<File_Chunk> walked_frames = frames;
    std::ranges::sort(walked_frames, {}, &File_Chunk::position);
    const auto inside_walked = [&](std::size_t at) {
        const auto after = std::ranges::upper_bound(walked_frames, at, {}, &File_Chunk::position);
        return after != walked_frames.begin() && at > std::prev(after)->position &&
               at < std::prev(after)->end();
    };
    std::erase_if(index.named, inside_walked);
    std::ranges::sort(index.named);
    for (const std::size_t at : index.named) {
        const auto movi = std::ranges::find_if(
            movis, [&](const Stretch& list) { return at >= list.first && at < list.second; });
        if (movi != movis.end()) {
            walk(at, movi->second);
        } else {
            // A chunk an entry names outside the movi lists of the recording (in a RIFF
            // list of another form, say) is no frame of it; its bytes are a whole chunk.
            // A list named so (an entry pointing at a movi list's own header) covers its
            // header only: the chunks in it, a damaged one among them, are judged as they
            // stand.
            // Its bytes reach no further than the next movi list's header: the chunks of a
            // movi list are judged by the walks of it.
            const std::string_view id = file.substr(at, 4);
            const bool list = (id == "LIST" || id == "RIFF") && at + 12 <= file.size();
            std::size_t end = list ? at + 12 : at + 8 + std::size_t{Le32_At(file, at + 4)};
            for (const auto& [first, movi_end] : movis) {
                if (first >= at + 12) end = std::min(end, first - 12);
            }
            cover(at, end);
        }
    }
    std::ranges::sort(frames, {}, &File_Chunk::position);
    const auto [first, last] = std::ranges::unique(frames, {}, &File_Chunk::position);
    frames.erase(first, last);
    layout.frames = std::move(frames);

    layout.covered = Merged(std::move(covered));

    layout.entries = std::move(index.video);
    layout.index_in_file_order = index.indexes_in_file_order;
    std::size_t previous = 0;
    for (const Index_Entry& entry : layout.entries) {
        for (const std::size_t place : entry.places) {
            if (!std::ranges::binary_search(layout.frames, place, {}, &File_Chunk::position)) {
                continue;
            }
            layout.index_in_file_order = layout.index_in_file_order && place >= previous;
            previous = place;
        }
    }
    return layout;
}

std::vector<std::size_t> Damaged_Runs(std::string_view file, std::size_t from, std::size_t to) {
    std::vector<std::size_t> runs;
    std::size_t run = 0;
    const auto end_run = [&] {
        if (run > 0) runs.push_back(run);
        run = 0;
    };
    to = std::min(to, file.size());
    for (std::size_t at = from; at < to;) {
        if (to - at >= 8 && Printable_Id(file.substr(at, 4))) {
            const std::string_view id = file.substr(at, 4);
            const std::size_t size = Le32_At(file, at + 4);
            if ((id == "LIST" || id == "RIFF") && to - at >= 12 && size >= 4) {
                end_run();
                at += 12;
                continue;
            }
            if (at + 8 + size <= to) {
                end_run();
                at += 8 + size + size % 2;
                continue;
            }
        }
        ++run;
        ++at;
    }
    end_run();
    return runs;
}

std::vector<std::pair<std::size_t, std::size_t>> Uncovered_Stretches(const Avi_Layout& layout,
                                                                     std::size_t from,
                                                                     std::size_t to) {
    std::vector<Stretch> stretches;
    std::size_t at = from;
    for (const auto& [cover_from, cover_to] : layout.covered) {
        if (cover_to <= at) continue;
        if (cover_from >= to) break;
        if (cover_from > at) stretches.emplace_back(at, cover_from);
        at = std::max(at, cover_to);
    }
    if (at < to) stretches.emplace_back(at, to);
    return stretches;
}

std::vector<File_Chunk> Frame_Chunks_In_Damage(std::string_view file, const Avi_Layout& layout) {
    std::vector<File_Chunk> found;
    for (const auto& [from, to] : Uncovered_Stretches(layout, 0, file.size())) {
        for (std::size_t at = from; to - at >= 8; ++at) {
            if (!Stream_0_Frame_Id(file.substr(at, 4))) continue;
            const std::size_t size = Le32_At(file, at + 4);
            if (size <= to - at - 8)
                found.push_back({at, file.substr(at, 4), file.substr(at + 8, size)});
        }
    }
    return found;
}

}  // namespace fuzz_targets
