#include "fuzz_targets/Avi_Frame_Places.h"

#include <algorithm>

#include "fuzz_targets/Avi_Layout.h"
#include "fuzz_targets/Fuzz_Targets.h"

namespace fuzz_targets {
namespace {

void Require(bool condition, const std::string& what) {
    if (!condition) throw Fuzz_Failure(what);
}

std::string Frame(std::size_t place) {
    return "frame " + std::to_string(place + 1);
}

std::string At(std::size_t position) {
    return "the chunk at byte " + std::to_string(position);
}

// Frames at least this large (a DV frame is 120,000 or 144,000 bytes) are measured in the
// room of a damaged stretch.
constexpr std::size_t Exact_Room_Frame = 1024;

// The smallest and the largest whole frame chunk of the file that holds a picture, its
// header included; 0 for none.
struct Chunk_Sizes {
    std::size_t smallest = 0;
    std::size_t largest = 0;
};
Chunk_Sizes Frame_Chunk_Sizes(const std::vector<File_Chunk>& chunks) {
    Chunk_Sizes sizes;
    for (const File_Chunk& chunk : chunks) {
        if (chunk.data.empty()) continue;
        const std::size_t size = chunk.end() - chunk.position;
        if (sizes.smallest == 0 || size < sizes.smallest) sizes.smallest = size;
        sizes.largest = std::max(sizes.largest, size);
    }
    return sizes;
}

// The frame chunks of `smallest` bytes that the bytes in [from, to) no whole chunk covers
// have room for, each stretch of them on its own.
std::size_t Room_For_Frames(const Avi_Layout& layout, std::size_t from, std::size_t to,
                            std::size_t smallest) {
    std::size_t room = 0;
    if (smallest == 0 || from >= to) return room;
    for (const auto& [at, stretch_end] : Uncovered_Stretches(layout, from, to))
        room += (stretch_end - at) / smallest;
    return room;
}

// The frame chunks of `smallest` bytes that the damaged bytes in [from, to) have room for:
// of the bytes no whole chunk the walks reached covers, each run of those that no chunk or
// list header standing in them covers either.
std::size_t Damaged_Room(std::string_view file, const Avi_Layout& layout, std::size_t from,
                         std::size_t to, std::size_t smallest) {
    std::size_t room = 0;
    if (smallest == 0 || from >= to) return room;
    for (const auto& [at, stretch_end] : Uncovered_Stretches(layout, from, to))
        for (const std::size_t run : Damaged_Runs(file, at, stretch_end)) room += run / smallest;
    return room;
}

// The file's own chunks account for the frames its header counts: its whole frame chunks,
// each once, and the frames its damaged stretches between them have room for at least, by
// the largest whole frame chunk (where sizes differ, the file does not tell which frames a
// stretch lost). Where they do, an entry that repeats another's chunk stands for no frame of
// its own.
bool Chunks_Account_For_Counted(const std::vector<File_Chunk>& chunks, const Avi_Layout& layout) {
    if (chunks.empty()) return false;
    const std::size_t room = Room_For_Frames(layout, chunks.front().position, chunks.back().end(),
                                             Frame_Chunk_Sizes(chunks).largest);
    return chunks.size() + room >= layout.counted;
}

// ---- An index whose entries stand in another order than their chunks: the index's
// order is the frame order, and each frame is matched to its entry.

// The place is one an entry of the index names.
bool Named_By_An_Entry(const std::vector<std::vector<std::size_t>>& places, std::size_t place) {
    return std::ranges::any_of(places, [&](const std::vector<std::size_t>& at) {
        return std::ranges::find(at, place) != at.end();
    });
}

// Entry `entry` names what another entry names.
bool Repeats_Another_Entry(const std::vector<std::vector<std::size_t>>& places, std::size_t entry) {
    for (std::size_t other = 0; other < places.size(); ++other) {
        if (other == entry) continue;
        for (const std::size_t place : places[entry]) {
            if (std::ranges::find(places[other], place) != places[other].end()) return true;
        }
    }
    return false;
}

// Entry `entry` names no frame chunk of the file: no video stream's chunk header stands at
// any of its places, but for bytes inside a whole frame chunk (`whole`, in file order), where
// no chunk stands.
bool Names_No_Frame_Chunk(std::string_view file,
                          const std::vector<std::vector<std::size_t>>& places, std::size_t entry,
                          const std::vector<File_Chunk>& whole) {
    const auto inside_whole = [&](std::size_t place) {
        const auto after = std::ranges::upper_bound(whole, place, {}, &File_Chunk::position);
        return after != whole.begin() && place > std::prev(after)->position &&
               place < std::prev(after)->end();
    };
    return std::ranges::none_of(places[entry], [&](std::size_t place) {
        return Video_Chunk_Id(file.substr(place, 4)) && !inside_whole(place);
    });
}

// A frame of a plain AVI's index is the chunk its entry names, at its own place; one
// behind them the chunk of the RIFF lists behind the first at its place. A chunk no entry
// names stands among them at its own place: it takes that of an entry that names no frame
// chunk, or that names a chunk another entry names too, or the frames behind it move on by
// one. A whole frame chunk left out between two frames that are read is a frame the index
// skips: a frame told when read may stand for it.
void Judge_In_Index_Order(std::string_view file, const Recording_Places& recording) {
    const std::vector<std::vector<std::size_t>> places = Idx1_Frame_Places(file);
    // The frames behind those idx1 names: it reaches the first RIFF list only, so they are
    // the whole frame chunks of the RIFF lists behind it, in the order they stand.
    const std::vector<File_Chunk> behind_idx1 =
        places.empty() ? std::vector<File_Chunk>{} : Whole_Frame_Chunks(file, 1);
    const std::vector<File_Chunk> whole = Whole_Frame_Chunks(file);
    std::vector<std::size_t> read_at;
    int64_t told_when_read = 0;
    std::size_t placed_between = 0;  // chunks no entry names, read among the entries' frames
    for (std::size_t frame = 0; frame < recording.read.size(); ++frame) {
        const Place_Read& read = recording.read[frame];
        if (!read.chunk) {
            ++told_when_read;
            // A place kept where the file is damaged and no entry names one stands among
            // the entries' frames.
            if (read.damaged) ++placed_between;
            continue;
        }
        const std::size_t place = *read.chunk;
        const std::size_t entry = frame - placed_between;
        if (!places.empty()) {
            const bool at_entry = entry < places.size() &&
                                  std::ranges::find(places[entry], place) != places[entry].end();
            const bool behind = entry >= places.size() &&
                                entry - places.size() < behind_idx1.size() &&
                                behind_idx1[entry - places.size()].position == place;
            if (!at_entry && !behind && !Named_By_An_Entry(places, place)) {
                if (entry >= places.size() || (!Repeats_Another_Entry(places, entry) &&
                                               !Names_No_Frame_Chunk(file, places, entry, whole))) {
                    ++placed_between;
                }
            } else {
                Require(at_entry || behind, Frame(frame) + " was read from another entry's chunk");
            }
        }
        read_at.push_back(place);
    }
    if (recording.read.size() < static_cast<std::size_t>(recording.frames)) return;
    std::ranges::sort(read_at);
    // An OpenDML index names the chunks of one id: only the chunks of the ids read are the
    // stream's frames there. Without one, every video id of stream 0 is.
    std::vector<File_Chunk> chunks = Whole_Frame_Chunks(file);
    if (places.empty() && file.find("indx") != std::string_view::npos && !read_at.empty()) {
        std::erase_if(chunks, [&](const File_Chunk& chunk) {
            return std::ranges::none_of(
                read_at, [&](std::size_t at) { return file.substr(at, 4) == chunk.id; });
        });
    }
    std::vector<bool> is_read(chunks.size());
    std::size_t first_read = chunks.size();
    std::size_t last_read = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        is_read[i] = std::ranges::binary_search(read_at, chunks[i].position);
        if (!is_read[i]) continue;
        first_read = std::min(first_read, i);
        last_read = i;
    }
    int64_t left_out = 0;
    int64_t left_out_between = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].data.empty() || is_read[i]) continue;
        ++left_out;
        if (i > first_read && i < last_read) ++left_out_between;
    }
    Require(left_out_between <= told_when_read,
            std::to_string(left_out_between) +
                " whole frame chunks of the file between frames that are read are left out of "
                "the recording's list without a word");
    Require(left_out <= recording.told_missing + told_when_read,
            std::to_string(left_out) +
                " whole frame chunks of the file are left out of the "
                "recording's list without a word");
}

// ---- An index that names its chunks in rising file order (or none): the frames stand
// in the order of their chunks in the file.

// The places the video index names, in order, to tell the chunks an entry names.
class Named_Chunks {
  public:
    explicit Named_Chunks(const std::vector<Index_Entry>& entries) {
        for (const Index_Entry& entry : entries) {
            for (const std::size_t place : entry.places) {
                (entry.size == 0 ? empty_ : named_).push_back(place);
            }
        }
        std::ranges::sort(named_);
        std::ranges::sort(empty_);
    }
    // An entry names the chunk: it points at it or some bytes into it.
    bool named(const File_Chunk& chunk) const {
        return Inside(named_, chunk) || Inside(empty_, chunk);
    }
    // An empty entry (the mark of a frame the camera dropped) names the chunk.
    bool named_empty(const File_Chunk& chunk) const { return Inside(empty_, chunk); }

  private:
    static bool Inside(const std::vector<std::size_t>& places, const File_Chunk& chunk) {
        const auto at = std::ranges::lower_bound(places, chunk.position);
        return at != places.end() && *at < chunk.end();
    }
    std::vector<std::size_t> named_;
    std::vector<std::size_t> empty_;
};

// Walks the places in order beside the frame chunks in file order. A place that shows a
// frame shows the next chunk; one that shows the chunk of the place before again repeats
// it, as a writer may for a frame it did not get. Only chunks before the first frame shown
// or behind the last may be left out, and only as frames the opening says are missing (or
// a place told when read stands for); an empty chunk that no entry names (a frame the
// camera dropped whose entry is lost) keeps no place. A place told as a frame the camera
// dropped stands for an empty chunk, or one its empty entry names. Gives, for each place,
// the chunk (in `chunks`) that stands at it.
std::vector<std::optional<std::size_t>> Judge_Frames_In_File_Order(
    std::string_view file, const std::vector<File_Chunk>& chunks,
    const std::vector<File_Chunk>& in_damage, const Avi_Layout& layout,
    const Recording_Places& recording) {
    const Named_Chunks named(layout.entries);
    // A place that repeats the chunk before it gives way to a whole chunk no entry names
    // beside it, where the file's own chunks account for the frames counted.
    const bool repeats_give_way = Chunks_Account_For_Counted(chunks, layout);
    const std::size_t places = recording.read.size();
    std::vector<std::optional<std::size_t>> chunk_at(places);
    std::size_t next = 0;  // the first chunk no place has reached
    std::optional<std::size_t> last;
    std::optional<std::size_t> repeat;  // the first place that repeats the chunk before it
    int64_t left_out = 0;
    int64_t told = 0;
    const auto index_of = [&](std::size_t position) {
        return static_cast<std::size_t>(
            std::ranges::lower_bound(chunks, position, {}, &File_Chunk::position) - chunks.begin());
    };
    for (std::size_t place = 0; place < places; ++place) {
        const Place_Read& read = recording.read[place];
        if (!read.chunk) {
            ++told;
            if (read.dropped && next < chunks.size() &&
                (chunks[next].data.empty() || named.named_empty(chunks[next]))) {
                chunk_at[place] = last = next++;
            }
            continue;
        }
        const std::size_t shown = index_of(*read.chunk);
        if (last && shown == *last) {
            if (repeats_give_way && !repeat) repeat = place;
            chunk_at[place] = shown;
            continue;
        }
        Require(shown >= next, Frame(place) + " shows " + At(*read.chunk) +
                                   ", which stands before the chunk of a frame before it, "
                                   "though the index names its chunks in file order");
        for (std::size_t skipped = next; skipped < shown; ++skipped) {
            const File_Chunk& chunk = chunks[skipped];
            if (chunk.data.empty() && !named.named(chunk)) continue;
            Require(!last, Frame(place) + " shows " + At(*read.chunk) +
                               ", but the whole frame chunk at byte " +
                               std::to_string(chunk.position) +
                               " stands at its place in file order and is shown at none");
            ++left_out;
        }
        Require(!repeat || named.named(chunks[shown]),
                Frame(*repeat) +
                    " shows the chunk of the frame before it again, though the file's chunks "
                    "account for the frames the header counts and " +
                    At(*read.chunk) + ", which no entry names, stands beside it (shown as " +
                    Frame(place) + "): the frames between are one place off");
        chunk_at[place] = last = shown;
        next = shown + 1;
    }
    if (places == static_cast<std::size_t>(recording.frames) && recording.told_missing == 0) {
        left_out +=
            std::ranges::count_if(chunks.begin() + static_cast<std::ptrdiff_t>(next), chunks.end(),
                                  [](const File_Chunk& chunk) { return !chunk.data.empty(); });
    }
    Require(left_out <= recording.told_missing + told,
            std::to_string(left_out) +
                " whole frame chunks of the file before the first frame or behind the last are "
                "left out of the recording's list without a word");
    // Where the opening says that frames are missing (a file cut short), the whole frame
    // chunks the file holds behind the last frame shown are none of them: those the walks
    // reach, and a camera's frame chunks standing whole in damaged bytes of the recording's
    // movi lists behind the last place, or, where no index names the frames, in the damaged
    // bytes behind the last RIFF list, where a continuation list whose headers are damaged
    // stands (of the size of a frame shown, followed by a chunk or list header or the end
    // of the file, as a frame chunk among others stands).
    if (places == static_cast<std::size_t>(recording.frames) && last &&
        recording.told_missing > 0) {
        const std::size_t behind_from = chunks[*last].end();
        int64_t held_behind =
            std::ranges::count_if(chunks.begin() + static_cast<std::ptrdiff_t>(next), chunks.end(),
                                  [](const File_Chunk& chunk) { return !chunk.data.empty(); });
        const auto followed = [&](const File_Chunk& chunk) {
            const std::size_t end = chunk.end() + chunk.data.size() % 2;
            if (end + 8 > file.size())
                return end >= file.size() - std::min<std::size_t>(file.size(), 1);
            return std::ranges::all_of(file.substr(end, 4),
                                       [](char c) { return c >= 0x20 && c <= 0x7E; });
        };
        const auto shown_size = [&](const File_Chunk& chunk) {
            return std::ranges::any_of(chunk_at, [&](const std::optional<std::size_t>& at) {
                return at && chunks[*at].data.size() == chunk.data.size();
            });
        };
        // No index of the file names a frame: neither the video stream's OpenDML indexes nor
        // an idx1 chunk, wherever one may stand.
        const bool unindexed =
            layout.entries.empty() && file.find("idx1") == std::string_view::npos;
        held_behind += std::ranges::count_if(in_damage, [&](const File_Chunk& chunk) {
            const bool in_movi_list = std::ranges::any_of(layout.movi_lists,
                                                          [&](const auto& list) {
                                                              return chunk.position >= list.first &&
                                                                     chunk.end() <= list.second;
                                                          }) ||
                                      (unindexed && layout.damaged_behind_last_riff &&
                                       chunk.position >= *layout.damaged_behind_last_riff);
            return chunk.position >= behind_from && in_movi_list &&
                   chunk.data.size() >= Exact_Room_Frame && shown_size(chunk) && followed(chunk) &&
                   !std::ranges::binary_search(chunks, chunk.position, {}, &File_Chunk::position);
        });
        Require(held_behind <= told,
                std::to_string(held_behind) +
                    " whole frame chunks of the file behind the last frame are left out of the "
                    "recording's list, though the file holds them");
    }
    return chunk_at;
}

// A place told as damaged stands where the file holds no whole frame chunk: in bytes
// between the chunks of the places around it that no whole chunk of the file covers, each
// stretch of them holding as many places as the smallest whole frame chunk (its header
// included) fits in it, those standing whole in damaged bytes (`in_damage`) among them. And
// where the recording lists fewer frames than the header counts, such a stretch between two
// frames shown keeps as many places as the largest whole frame chunk fits in it: none of
// its frames is left out while the frames behind it move up. (Of frames of one size, as a
// camera's, the two measures are one; where sizes differ, the file does not tell which
// frames a damaged stretch lost, only how many it could hold at most and at least.)
void Judge_Damaged_Places(std::string_view file, const std::vector<File_Chunk>& chunks,
                          const std::vector<File_Chunk>& in_damage, const Avi_Layout& layout,
                          const Recording_Places& recording,
                          const std::vector<std::optional<std::size_t>>& chunk_at) {
    const auto [smallest, largest] = Frame_Chunk_Sizes(chunks);
    if (smallest == 0) return;
    // A frame chunk the walks do not reach (behind damage, read at a place past those read
    // here) may be the smallest the program measures a damaged stretch by.
    const std::size_t least_in_damage = Frame_Chunk_Sizes(in_damage).smallest;
    const std::size_t smallest_told =
        least_in_damage == 0 ? smallest : std::min(smallest, least_in_damage);
    const std::size_t places = chunk_at.size();
    // Where the recording lists fewer frames than counted, the bytes between two frames
    // shown keep as many places as they have room for: a frame left out there would move
    // every frame behind it up a place.
    // A count of more frames than the file could hold is damaged: it asks for nothing. Of
    // frames as small as a few chunk headers, the remains of list headers and small chunks
    // in a damaged stretch change its measure by frames: only frames of a camera's size
    // are measured so.
    if (static_cast<std::size_t>(recording.frames) < layout.least_counted &&
        layout.least_counted <= file.size() / smallest && smallest >= Exact_Room_Frame) {
        std::optional<std::size_t> shown_before;
        for (std::size_t place = 0; place < places; ++place) {
            if (!chunk_at[place]) continue;
            if (shown_before && *chunk_at[place] > *chunk_at[*shown_before]) {
                const std::size_t from = chunks[*chunk_at[*shown_before]].end();
                const std::size_t to = chunks[*chunk_at[place]].position;
                const std::size_t room = Damaged_Room(file, layout, from, to, largest);
                const std::size_t kept = place - *shown_before - 1;
                Require(kept >= room,
                        std::to_string(kept) + " places kept between " + Frame(*shown_before) +
                            " and " + Frame(place) + ", where the damaged bytes " +
                            "between byte " + std::to_string(from) + " and byte " +
                            std::to_string(to) + " hold " + std::to_string(room) +
                            " frame chunks of " + std::to_string(largest) +
                            " bytes, and the recording lists " + std::to_string(recording.frames) +
                            " of the " + std::to_string(layout.counted) + " frames counted");
            }
            shown_before = place;
        }
    }
    for (std::size_t first = 0; first < places;) {
        if (chunk_at[first]) {
            ++first;
            continue;
        }
        std::size_t end = first;  // the run of places without a chunk
        std::size_t damaged = 0;
        for (; end < places && !chunk_at[end]; ++end) damaged += recording.read[end].damaged;
        const std::size_t from = first == 0 ? 0 : chunks[*chunk_at[first - 1]].end();
        const bool judged = end < places || places == static_cast<std::size_t>(recording.frames);
        const std::size_t to = end < places ? chunks[*chunk_at[end]].position : file.size();
        if (damaged > 0 && judged) {
            const std::size_t room = Room_For_Frames(layout, from, to, smallest_told);
            Require(damaged <= room, std::to_string(damaged) +
                                         " places told as damaged among frames " +
                                         std::to_string(first + 1) + "-" + std::to_string(end) +
                                         ", where the bytes no whole chunk covers between byte " +
                                         std::to_string(from) + " and byte " + std::to_string(to) +
                                         " hold " + std::to_string(room) + " frame chunks of " +
                                         std::to_string(smallest_told) + " bytes");
        }
        first = end;
    }
}

// The places the counts and the whole chunks give: the most frames the header counts,
// or the whole frame chunks and the writer's repeats (an entry that names the chunk the
// entry before it names), whichever is more. A place kept for an entry that names no
// frame the file holds (beyond the end of the file, at no frame chunk, empty, or in bytes
// no whole chunk covers, a damaged chunk, whose place is told as damaged) is the index's
// own and is told when read: those places come on top, and so do those behind the places
// read.
void Judge_Place_Count(std::string_view file, const std::vector<File_Chunk>& chunks,
                       const Avi_Layout& layout, const Recording_Places& recording) {
    const std::size_t file_size = file.size();
    std::size_t repeats = 0;
    for (std::size_t i = 1; i < layout.entries.size(); ++i) {
        for (const std::size_t place : layout.entries[i].places) {
            const bool before = std::ranges::find(layout.entries[i - 1].places, place) !=
                                layout.entries[i - 1].places.end();
            if (before && std::ranges::binary_search(chunks, place, {}, &File_Chunk::position)) {
                ++repeats;
                break;
            }
        }
    }
    const auto entry_told = [](const Place_Read& read) { return !read.chunk && !read.damaged; };
    const auto told_damaged = [](const Place_Read& read) { return !read.chunk && read.damaged; };
    const auto names_damaged_bytes = [&](const Index_Entry& entry) {
        return std::ranges::any_of(entry.places, [&](std::size_t place) {
            return place + 8 <= file_size && !Uncovered_Stretches(layout, place, place + 1).empty();
        });
    };
    const auto entries_in_damage =
        static_cast<std::size_t>(std::ranges::count_if(layout.entries, names_damaged_bytes));
    // An entry that names a whole chunk of another kind (the sound chunk beside a frame,
    // filler) names no frame of its own: where the file's whole frame chunks account for
    // every frame a count of the whole recording gives, a place told for it is one place
    // too many.
    const auto names_other_chunk = [&](const Index_Entry& entry) {
        return entry.size > 0 && !entry.places.empty() &&
               std::ranges::all_of(entry.places, [&](std::size_t place) {
                   if (place > file.size() || file.size() - place < 8) return false;
                   const std::string_view id = file.substr(place, 4);
                   return std::ranges::all_of(id, [](char c) { return c >= 0x20 && c <= 0x7E; }) &&
                          !Video_Chunk_Id(id) &&
                          std::size_t{Le32_At(file, place + 4)} <= file.size() - place - 8;
               });
    };
    const bool all_accounted = layout.whole_counted && layout.counted > 0 &&
                               chunks.size() + repeats >= std::size_t{layout.counted};
    const auto told_for_entries =
        static_cast<std::size_t>(std::ranges::count_if(recording.read, entry_told));
    // Such a place is told as holding no frame where its index points: a frame the camera
    // dropped (an empty entry, or an empty chunk) is a place of its own.
    const auto told_no_frame = static_cast<std::size_t>(std::ranges::count_if(
        recording.read, [&](const Place_Read& read) { return entry_told(read) && !read.dropped; }));
    const std::size_t told_for_others =
        all_accounted ? std::min(told_no_frame, static_cast<std::size_t>(std::ranges::count_if(
                                                    layout.entries, names_other_chunk)))
                      : 0;
    const std::size_t told =
        told_for_entries - told_for_others +
        std::min(entries_in_damage,
                 static_cast<std::size_t>(std::ranges::count_if(recording.read, told_damaged))) +
        recording.unreadable_unread;
    const std::size_t given = std::max<std::size_t>(layout.counted, chunks.size() + repeats);
    // The places behind those read may each show a whole chunk that no walk of the file
    // reaches (one found behind a damaged stretch): the check has not seen them.
    const std::size_t unread = static_cast<std::size_t>(recording.frames) - recording.read.size();
    Require(static_cast<std::size_t>(recording.frames) <= given + told + unread,
            "the recording lists " + std::to_string(recording.frames) +
                " frames, where the file counts " + std::to_string(layout.counted) + " and holds " +
                std::to_string(chunks.size()) + " whole frame chunks and " +
                std::to_string(repeats) + " writer's repeats, and " + std::to_string(told) +
                " places are told for their entries");
}

}  // namespace

void Require_Frames_At_Their_Places(std::string_view file, const Recording_Places& recording) {
    // A header list that holds a movi list while another stands at the top level is not
    // recovered (the README lists it so): the program may take the inner one for the
    // recording's and leave the frames of the other out. Where it read its frames from the
    // inner list, they are judged by that list alone.
    Avi_Layout layout = Read_Avi_Layout(file);
    const auto first_shown = std::ranges::find_if(
        recording.read, [](const Place_Read& read) { return read.chunk.has_value(); });
    if (const auto inner = layout.movi_in_header_list;
        inner && first_shown != recording.read.end() && *first_shown->chunk >= inner->first &&
        *first_shown->chunk < inner->second) {
        layout = Read_Avi_Layout(file, true);
    }
    // The frame chunks: those the file holds whole, and those the program read (the check
    // has seen that each read stands whole in the file). An OpenDML index names the chunks
    // of one id: only the chunks of the ids read are the stream's frames there.
    std::vector<File_Chunk> chunks = layout.frames;
    std::vector<std::string_view> ids_read;
    std::optional<std::size_t> least_read;  // the fewest bytes a place showed
    std::vector<std::size_t> shown;         // the chunks places showed, by position
    for (const Place_Read& read : recording.read) {
        if (!read.chunk) continue;
        const std::size_t at = *read.chunk;
        ids_read.push_back(file.substr(at, 4));
        shown.push_back(at);
        least_read = std::min<std::size_t>(least_read.value_or(SIZE_MAX),
                                           read.length > 0 ? read.length : Le32_At(file, at + 4));
        if (std::ranges::binary_search(chunks, at, {}, &File_Chunk::position)) continue;
        // A chunk never stands inside another whole chunk: bytes that only look like a chunk
        // header there (in a frame's data) are no frame.
        const auto after = std::ranges::upper_bound(layout.frames, at, {}, &File_Chunk::position);
        if (after != layout.frames.begin() && at < std::prev(after)->end()) {
            Require(false, "a place shows the bytes at byte " + std::to_string(at) +
                               ", inside the whole frame chunk at byte " +
                               std::to_string(std::prev(after)->position));
        }
        const std::size_t size = std::min<std::size_t>(Le32_At(file, at + 4), file.size() - at - 8);
        chunks.insert(std::ranges::lower_bound(chunks, at, {}, &File_Chunk::position),
                      File_Chunk{at, file.substr(at, 4), file.substr(at + 8, size)});
        // Its bytes are a whole chunk's: no damaged stretch.
        Cover(layout, at, at + 8 + size + size % 2);
    }
    std::vector<File_Chunk> in_damage = Frame_Chunks_In_Damage(file, layout);
    // The places behind those read may show chunks of a few bytes: where some were not
    // read, the chunks of damaged bytes are all kept as measures of a frame.
    const bool all_read = recording.read.size() >= static_cast<std::size_t>(recording.frames);
    const auto keep_frames = [&](std::vector<File_Chunk>& found, bool camera_rule) {
        if (layout.opendml && !ids_read.empty()) {
            std::erase_if(found, [&](const File_Chunk& chunk) {
                return std::ranges::find(ids_read, chunk.id) == ids_read.end();
            });
        }
        // In a recording of a camera's frames (every frame read at least Exact_Room_Frame
        // bytes), a chunk of a few bytes under a video id is no picture of it: a DV frame
        // is 120,000 or 144,000 bytes. Such a chunk asks for no place (an empty one, a
        // frame the camera dropped, still does). One a place showed, its entry giving the
        // frame's bytes where its header was damaged, is that place's.
        if (camera_rule && least_read && *least_read >= Exact_Room_Frame) {
            std::erase_if(found, [&](const File_Chunk& chunk) {
                return !chunk.data.empty() && chunk.data.size() < Exact_Room_Frame &&
                       std::ranges::find(shown, chunk.position) == shown.end();
            });
        }
    };
    keep_frames(chunks, true);
    keep_frames(in_damage, all_read);
    Judge_Place_Count(file, chunks, layout, recording);
    // A recording that lists no frame (its index names no frame chunk of the file) is
    // refused by the viewer: "No video frames in this file!" tells every chunk left out.
    if (recording.frames == 0) return;
    if (!layout.index_in_file_order) {
        Judge_In_Index_Order(file, recording);
        return;
    }
    const std::vector<std::optional<std::size_t>> chunk_at =
        Judge_Frames_In_File_Order(file, chunks, in_damage, layout, recording);
    Judge_Damaged_Places(file, chunks, in_damage, layout, recording, chunk_at);
}

}  // namespace fuzz_targets
