#include "recording/Unnamed_Frame_Chunks.h"

#include "recording/AVI_Chunk_Reader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace avi_chunks {
namespace {

constexpr int64_t Header_Size = 8;
// The chunks an index names looked at so far, in this process (Named_Chunks_Looked_At).
std::atomic<int64_t> Looked_At{0};
// Whether a size (of a room the index leaves, of a frame it names) stands out among those
// of the index: given `times` times where the size given most often is given `most` times.
// An entry some bytes off among filler leaves two rooms of sizes left nowhere else, and a
// damaged size is given once; a writer gives each of its sizes many times.
bool Stands_Out(int64_t times, int64_t most) {
    return times <= 2 && times * 2 < most;
}

uint32_t Le32(std::span<const uint8_t> bytes, std::size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

bool Printable(std::string_view id) {
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// The id of the chunk at `position` (from 0), as the file gives it.
std::string Id_At(Binary_File& file, int64_t position) {
    std::string id(4, '\0');
    file.read_at(position + 1, {reinterpret_cast<uint8_t*>(id.data()), id.size()});
    return id;
}

bool By_Position(const Named_Chunk& a, const Named_Chunk& b) {
    return a.position < b.position;
}

// The chunks by position, each once. A writer's index is in that order already.
void Sort_By_Position(std::vector<Named_Chunk>& chunks) {
    if (!std::is_sorted(chunks.begin(), chunks.end(), By_Position))
        std::sort(chunks.begin(), chunks.end(), By_Position);
    chunks.erase(std::unique(chunks.begin(), chunks.end(),
                             [](const Named_Chunk& a, const Named_Chunk& b) {
                                 return a.position == b.position;
                             }),
                 chunks.end());
}

// A stretch of a movi list that no chunk an index names covers.
struct Room {
    int64_t from = 0;
    int64_t to = 0;
    bool after_odd = false;  // the chunk before it is of odd size: its pad byte may lack
};

// Behind the last whole frame chunk of the recording (`last_frame`, named or found, in any
// of its movi lists) a damaged stretch keeps no place: the frames the file does not hold
// there are those the counts say are missing at the end. The end of a movi list with frames
// behind it is no end of the recording: a damaged stretch there keeps its places.
void No_Places_Behind(std::span<Frame_Chunk> found, int64_t last_frame) {
    for (const Frame_Chunk& chunk : found) {
        if (!chunk.damaged) last_frame = std::max(last_frame, chunk.position);
    }
    for (Frame_Chunk& chunk : found) {
        if (chunk.damaged && chunk.position > last_frame) chunk.places = 0;
    }
}

bool By_Place(const Frame_Chunk& a, const Frame_Chunk& b) {
    return a.position < b.position;
}

// Reads the chunks of one room, each header once.
class Room_Walk {
  public:
    Room_Walk(Room_Source& source, const std::function<bool(std::string_view)>& is_frame)
        : source_(source), is_frame_(is_frame) {}

    // The frame chunks and damaged stretches of the room, appended to `found`. A damaged
    // stretch keeps as many places as frame chunks of `frame_bytes` its own bytes could
    // hold.
    void walk(const Room& room, int64_t frame_bytes, std::vector<Frame_Chunk>& found) {
        int64_t p = room.from;
        bool after_odd = room.after_odd;
        while (p + Header_Size <= room.to) {
            std::optional<Room_Header> header = source_.header(p, room.to);
            // A writer that leaves out the pad byte of an odd chunk: the next chunk stands
            // a byte earlier.
            if (!header && after_odd) {
                if ((header = source_.header(p - 1, room.to))) --p;
            }
            after_odd = false;
            if (!header) {
                const int64_t resume =
                    Next_Readable_Chunk(source_.file(), source_.length(), p, room.to);
                const int64_t bytes = resume - p;
                found.push_back({p,
                                 static_cast<uint32_t>(std::min<int64_t>(bytes, UINT32_MAX)),
                                 {},
                                 true,
                                 frame_bytes <= 0 ? 0 : bytes / frame_bytes});
                p = resume;
                continue;
            }
            if (header->list) {
                p += Header_Size + 4;  // into the list
                continue;
            }
            if (is_frame_(header->id)) found.push_back({p, header->size, header->id});
            p += Header_Size + int64_t{header->size} + int64_t{header->size % 2};
            after_odd = header->size % 2 != 0;
        }
    }

  private:
    Room_Source& source_;
    const std::function<bool(std::string_view)>& is_frame_;
};

// The entries the file holds, by their chunks' positions, each with its place in the index.
std::vector<std::pair<int64_t, std::size_t>> Held_By_Position(std::span<const int64_t> named,
                                                              const std::vector<bool>& holds) {
    std::vector<std::pair<int64_t, std::size_t>> held;
    held.reserve(named.size());
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (holds[i]) held.emplace_back(named[i], i);
    }
    if (!std::is_sorted(held.begin(), held.end())) std::sort(held.begin(), held.end());
    return held;
}

}  // namespace

// The size the file gives the chunk whose header stands at `position` (from 0), where its
// id is one of printable characters.
std::optional<uint32_t> Size_In_File(Binary_File& file, int64_t position) {
    std::array<uint8_t, Header_Size> header{};
    file.read_at(position + 1, header);
    std::optional<uint32_t> size;
    if (Printable({reinterpret_cast<const char*>(header.data()), 4})) size = Le32(header, 4);
    return size;
}

void Frame_Sizes::start_run(uint32_t size) {
    if (run_ < used_) sizes_[run_].times += run_times_;
    run_size_ = size;
    run_times_ = 1;
    smallest_ = smallest_ == 0 ? size : std::min(smallest_, size);
    widest_ = std::max(widest_, size);
    const auto used = sizes_.begin() + static_cast<std::ptrdiff_t>(used_);
    const auto kept =
        std::find_if(sizes_.begin(), used, [&](const Size& other) { return other.size == size; });
    if (kept != used) {
        run_ = static_cast<std::size_t>(kept - sizes_.begin());
    } else if (used_ < sizes_.size()) {
        sizes_[used_] = {size, 0};
        run_ = used_++;
    } else {
        many_ = true;
        run_ = Kept_Sizes;
    }
}

Frame_Sizes::Measure Frame_Sizes::measure() const {
    if (many_) return every_size();
    int64_t most = 0;
    for (std::size_t s = 0; s < used_; ++s) most = std::max(most, times_of(s));
    Measure measure;
    for (std::size_t s = 0; s < used_; ++s) {
        if (Stands_Out(times_of(s), most)) continue;
        const int64_t bytes = Frame_Bytes(sizes_[s].size);
        measure.smallest = measure.smallest == 0 ? bytes : std::min(measure.smallest, bytes);
        measure.widest = std::max(measure.widest, bytes);
    }
    return measure;
}

std::vector<bool> Doubtful_Chunks(std::span<const Named_Chunk> chunks,
                                  std::span<const std::size_t> order,
                                  std::span<const Movi_Span> lists) {
    std::vector<bool> doubtful(chunks.size(), false);
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    // Each chunk that reaches into the one after it, and how many it reaches over: where
    // it reaches over one, either may be named wrongly; over several, it is (its size).
    std::vector<std::size_t> over_of(order.size(), none);
    std::vector<std::size_t> reached(order.size(), 0);
    for (std::size_t k = 1, reach = 0; k < order.size(); ++k) {
        const Named_Chunk& here = chunks[order[k]];
        const Named_Chunk& over = chunks[order[reach]];
        if (here.position < Chunk_End(over) &&
            (here.position != over.position || here.size != over.size)) {
            over_of[k] = reach;
            ++reached[reach];
        }
        if (Chunk_End(here) > Chunk_End(over)) reach = k;
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (over_of[k] == none) continue;
        doubtful[order[over_of[k]]] = true;
        if (reached[over_of[k]] == 1) doubtful[order[k]] = true;
    }
    // The rooms the chunks leave between them: beside one of a size the index seldom leaves
    // (an entry some bytes off among the filler of a writer that aligns its chunks), either
    // chunk may be named wrongly.
    std::vector<std::pair<std::size_t, int64_t>> rooms;  // (the chunk behind it, its size)
    for (std::size_t k = 1, reach = 0; k < order.size(); ++k) {
        const Named_Chunk& here = chunks[order[k]];
        const Named_Chunk& over = chunks[order[reach]];
        const int64_t room = here.position - Chunk_End(over);
        // A writer may leave out the pad byte of an odd chunk.
        if (room > 0) rooms.emplace_back(k, room);
        if (Chunk_End(here) > Chunk_End(over)) reach = k;
    }
    std::unordered_map<int64_t, int64_t> times;
    for (const auto& [k, room] : rooms) ++times[room];
    int64_t most = 0;
    for (const auto& [room, n] : times) most = std::max(most, n);
    for (std::size_t r = 0, reach = 0, k = 1; r < rooms.size(); ++r) {
        // The chunk before the room is the one that reached farthest before it.
        for (; k < rooms[r].first; ++k) {
            if (Chunk_End(chunks[order[k]]) > Chunk_End(chunks[order[reach]])) reach = k;
        }
        if (!Stands_Out(times[rooms[r].second], most)) continue;
        doubtful[order[reach]] = true;
        doubtful[order[rooms[r].first]] = true;
    }
    for (const std::size_t i : order) {
        const Named_Chunk& chunk = chunks[i];
        const auto list =
            std::upper_bound(lists.begin(), lists.end(), chunk.position,
                             [](int64_t p, const Movi_Span& span) { return p < span.first; });
        if (list == lists.begin() ||
            chunk.position + Header_Size + int64_t{chunk.size} > std::prev(list)->end) {
            doubtful[i] = true;
        }
    }
    return doubtful;
}

Room_Findings Frames_In_Rooms(Binary_File& file, int64_t file_length,
                              std::span<const Movi_Span> lists, std::vector<Named_Chunk> frames,
                              std::vector<Named_Chunk> others,
                              const std::function<bool(std::string_view)>& is_frame) {
    Room_Findings findings;
    Sort_By_Position(frames);
    Sort_By_Position(others);
    Frame_Sizes sizes_given;
    for (const Named_Chunk& frame : frames) {
        if (frame.size > 0) sizes_given.add(frame.size);
    }
    const Frame_Sizes::Measure measure = sizes_given.measure();
    findings.frame_bytes = measure.smallest;
    if (findings.frame_bytes == 0 || lists.empty()) return findings;
    const int64_t least_room =
        Least_Room(static_cast<int64_t>(frames.size()), measure.smallest, measure.widest);
    // Every chunk named, of any stream, by position.
    struct Mark {
        int64_t position = 0;
        int64_t end = 0;
        bool frame = false;
        bool odd = false;
    };
    std::vector<Mark> marks;
    marks.reserve(frames.size() + others.size());
    // A frame of a size the index seldom gives covers the room the file gives it: an
    // entry's damaged size hides no chunk behind it.
    std::unordered_map<uint32_t, int64_t> sizes;
    for (const Named_Chunk& frame : frames) ++sizes[frame.size];
    int64_t most = 0;
    for (const auto& [size, times] : sizes) most = std::max(most, times);
    const auto mark = [&](const Named_Chunk& chunk, bool frame) {
        Named_Chunk covers = chunk;
        if (frame && Stands_Out(sizes[chunk.size], most) &&
            chunk.position + Header_Size <= file_length) {
            const std::optional<uint32_t> size = Size_In_File(file, chunk.position);
            if (size && *size < chunk.size) covers.size = *size;
        }
        return Mark{chunk.position, Chunk_End(covers), frame, covers.size % 2 != 0};
    };
    for (std::size_t f = 0, o = 0; f < frames.size() || o < others.size();) {
        if (f < frames.size() && (o >= others.size() || !By_Position(others[o], frames[f]))) {
            marks.push_back(mark(frames[f++], true));
        } else {
            marks.push_back(mark(others[o++], false));
        }
    }
    Room_Source source(file, file_length);
    Room_Walk walk(source, is_frame);
    const auto read_room = [&](const Room& room) {
        // Behind an odd chunk whose writer left out the pad byte the room is a byte longer.
        if (room.to - room.from + (room.after_odd ? 1 : 0) >= least_room)
            walk.walk(room, findings.frame_bytes, findings.chunks);
    };
    // Each chunk named is looked at through this, a bounded number of times.
    int64_t looked_at = 0;
    const auto at = [&](std::size_t k) -> const Mark& {
        ++looked_at;
        return marks[k];
    };
    std::size_t k = 0;
    int64_t last_named = -1;  // the last frame chunk named, in any list
    for (const Movi_Span& list : lists) {
        while (k < marks.size() && at(k).position < list.first) ++k;
        std::size_t behind = k;  // past the chunks of the list
        std::size_t last_frame = marks.size();
        for (; behind < marks.size() && at(behind).position < list.end; ++behind) {
            if (marks[behind].frame) last_frame = behind;
        }
        int64_t covered = list.first;
        bool odd = false;
        for (; k < behind; ++k) {
            const Mark& here = at(k);
            if (here.position > covered) read_room({covered, here.position, odd});
            if (here.end > covered) {
                covered = here.end;
                odd = here.odd;
            }
        }
        const int64_t end = std::min(list.end, file_length);
        if (end > covered) read_room({covered, end, odd});
        if (last_frame != marks.size())
            last_named = std::max(last_named, marks[last_frame].position);
    }
    Looked_At.fetch_add(looked_at, std::memory_order_relaxed);
    No_Places_Behind(findings.chunks, last_named);
    return findings;
}

int64_t Named_Chunks_Looked_At() {
    return Looked_At.load(std::memory_order_relaxed);
}

Room_Watch::~Room_Watch() {
    Looked_At.fetch_add(looked_at_, std::memory_order_relaxed);
}

void Room_Watch::open_list(int64_t position) {
    if (in_list_) close_list();
    while (list_ < lists_.size() && position >= lists_[list_].end) ++list_;
    if (list_ >= lists_.size() || position < lists_[list_].first) {
        alike_ = false;
        return;
    }
    in_list_ = true;
    size_ = 0;
    end_ = lists_[list_].first;
    frame_named_last_ = false;
    // The room before the first chunk of the list, where writers put filler.
    if (position > end_) {
        edge(end_, position, false);
        end_ = position;
    }
}

void Room_Watch::close_list() {
    in_list_ = false;
    // The room behind the last chunk of the list, where writers put their indexes.
    const int64_t end = lists_[list_].end;
    if (end > end_) edge(end_, end, size_ % 2 != 0);
}

void Room_Watch::edge(int64_t from, int64_t to, bool after_odd) {
    if (looking_ != nullptr) {
        read_room(from, to, after_odd);
    } else {
        note(from, to, after_odd);
    }
}

void Room_Watch::note(int64_t from, int64_t to, bool after_odd) {
    const int64_t bytes = Room_Bytes(from, to, after_odd);
    widest_room_ = std::max(widest_room_, bytes);
    const int64_t least = least_room();
    if (bytes < least) {
        skipped_below_ = std::max(skipped_below_, least);
    } else if (noted_rooms_.size() < Noted_Rooms) {
        noted_rooms_.push_back({from, to, after_odd});
    } else {
        noted_all_ = false;
    }
}

std::optional<uint32_t> Room_Watch::size_in_file(int64_t position) const {
    return file_ == nullptr ? std::nullopt : Size_In_File(*file_, position);
}

bool Room_Watch::other_named_wide(int64_t position) {
    if (!frame_named_last_) {
        if (const std::optional<uint32_t> size = size_in_file(position_);
            size && *size != size_ && position_ + Header_Size + int64_t{*size} <= position) {
            size_ = *size;
            end_ = position_ + Header_Size + int64_t{*size} + int64_t{*size % 2};
            return true;
        }
    }
    alike_ = false;
    return false;
}

bool Room_Watch::wide_in_file(int64_t position, uint32_t& size, bool frame) {
    if (!frame) {
        if (const std::optional<uint32_t> in_file = size_in_file(position);
            in_file && *in_file != size &&
            position + Header_Size + int64_t{*in_file} <= lists_[list_].end) {
            size = *in_file;
            return true;
        }
    }
    alike_ = false;
    return false;
}

Room_Watch::Room_Size* Room_Watch::size_of(int64_t room) {
    if (last_size_ != nullptr && last_size_->bytes == room) return last_size_;
    const auto used = room_sizes_.begin() + static_cast<std::ptrdiff_t>(room_sizes_used_);
    const auto size = std::find_if(room_sizes_.begin(), used,
                                   [&](const Room_Size& s) { return s.bytes == room; });
    if (size == used) return nullptr;
    last_size_ = &*size;
    return last_size_;
}

bool Room_Watch::holds_frame(Binary_File& file,
                             const std::function<bool(std::string_view)>& is_frame,
                             int64_t position) const {
    return is_frame(Id_At(file, position));
}

void Room_Watch::gap(int64_t position, bool frame) {
    if (looking_ != nullptr) {
        read_room(end_, position, size_ % 2 != 0);
        return;
    }
    const int64_t room = position - end_;
    note(end_, position, size_ % 2 != 0);
    Room_Size* size = size_of(room);
    if (size == nullptr && room_sizes_used_ < Room_Sizes) {
        size = &room_sizes_[room_sizes_used_++];
        size->bytes = room;
        last_size_ = size;
    }
    if (size == nullptr) {
        ++other_room_sizes_;
    } else if (size->times++ < static_cast<int64_t>(size->seen.size())) {
        size->seen[static_cast<std::size_t>(size->times - 1)] =
            Room_Seen{end_, position, size_ % 2 != 0, position_, frame_named_last_, frame};
    }
}

void Room_Watch::other(int64_t position, uint32_t size) {
    // A chunk as large as a frame, named for another stream, may be a frame under
    // another id: its id is read.
    if (Frame_Bytes(size) < frame_bytes()) return;
    std::string id = Id_At(looking_->file, position);
    if (looking_->is_frame(id)) looking_->found.push_back({position, size, std::move(id)});
}

void Room_Watch::read_room(int64_t from, int64_t to, bool after_odd) {
    if (Room_Bytes(from, to, after_odd) < least_room() || looking_->source.filler_fills(from, to))
        return;
    Room_Walk walk(looking_->source, looking_->is_frame);
    walk.walk({from, to, after_odd}, frame_bytes(), looking_->found);
}

bool Room_Watch::beside_odd_room_is_none(Binary_File& file,
                                         const std::function<bool(std::string_view)>& is_frame) {
    int64_t most = 0;
    for (std::size_t s = 0; s < room_sizes_used_; ++s) most = std::max(most, room_sizes_[s].times);
    for (std::size_t s = 0; s < room_sizes_used_; ++s) {
        const Room_Size& size = room_sizes_[s];
        if (!Stands_Out(size.times, most)) continue;
        for (int64_t k = 0; k < size.times; ++k) {
            const Room_Seen& room = size.seen[static_cast<std::size_t>(k)];
            if ((room.before_frame && !holds_frame(file, is_frame, room.before)) ||
                (room.after_frame && !holds_frame(file, is_frame, room.to))) {
                return true;
            }
        }
    }
    return false;
}

std::optional<Room_Findings> Room_Watch::look(Binary_File& file, int64_t file_length,
                                              const std::function<bool(std::string_view)>& is_frame,
                                              const Replay& replay) {
    if (in_list_) close_list();
    // Rooms of too many sizes tell no usual one: every room is judged.
    if (!alike_ || frames_ <= static_cast<int64_t>(Few_Frames) || frame_bytes() == 0 ||
        other_room_sizes_ > 0 || beside_odd_room_is_none(file, is_frame)) {
        return std::nullopt;
    }
    measure_ = sizes_.measure();
    measured_ = true;
    Room_Findings findings;
    findings.frame_bytes = frame_bytes();
    // Where no room can hold a frame chunk and no chunk named of another stream is as large
    // as a frame, nothing is read.
    if (widest_room_ < least_room() && other_bytes_ < frame_bytes()) return findings;
    Room_Source source(file, file_length);
    Looking looking{file, source, is_frame, {}};
    looking_ = &looking;
    if (noted_all_ && skipped_below_ <= least_room() && other_bytes_ < frame_bytes()) {
        // Every room that can hold a frame was noted: those are read, the index not again.
        for (const Noted_Room& room : noted_rooms_) read_room(room.from, room.to, room.after_odd);
    } else {
        list_ = 0;
        in_list_ = false;
        position_ = 0;
        size_ = 0;
        replay(
            [this](int64_t position, uint32_t size, bool frame) { chunk(position, size, frame); });
        if (in_list_) close_list();
    }
    looking_ = nullptr;
    findings.chunks = std::move(looking.found);
    std::stable_sort(findings.chunks.begin(), findings.chunks.end(), By_Place);
    No_Places_Behind(findings.chunks, last_frame_named_);
    return findings;
}

namespace {

constexpr std::size_t None = std::numeric_limits<std::size_t>::max();

// The chunks the entries show where the index names as many frames as the file counts and
// unnamed chunks stand beside entries in a row that name one chunk (or each the chunk
// before its own): each such repeat is paired with the nearest unnamed chunk in file order,
// and the entries, taken by their chunks' positions, show the chunks in file order, a
// paired repeat no more. `shown` (by entry) and `taken` (by unnamed chunk) are changed
// where a pair is found.
void Pair_Repeats(std::span<const int64_t> unnamed,
                  const std::vector<std::pair<int64_t, std::size_t>>& held,
                  std::vector<Frame_Source>& shown, std::vector<bool>& taken) {
    // `held`: the entries that show a chunk, by its position.
    // The repeats and the free unnamed chunks in file order (an entry before an unnamed
    // chunk at the same place); each paired with the nearest of the other kind not paired.
    std::vector<bool> paired_repeat(held.size(), false);
    std::vector<bool> paired_chunk(unnamed.size(), false);
    std::vector<std::size_t> open_repeats;
    std::vector<std::size_t> open_chunks;
    bool any = false;
    // The one met (`k`) is paired with the nearest open one of the other kind, or is left
    // open itself.
    const auto meet = [&](std::size_t k, std::vector<bool>& paired, std::vector<std::size_t>& open,
                          std::vector<bool>& other_paired, std::vector<std::size_t>& other_open) {
        if (other_open.empty()) {
            open.push_back(k);
            return;
        }
        other_paired[other_open.back()] = true;
        other_open.pop_back();
        paired[k] = any = true;
    };
    for (std::size_t h = 0, j = 0; h < held.size() || j < unnamed.size();) {
        if (j < unnamed.size() && taken[j]) {
            ++j;
        } else if (h < held.size() && (j >= unnamed.size() || held[h].first <= unnamed[j])) {
            if (h > 0 && held[h].first == held[h - 1].first)
                meet(h, paired_repeat, open_repeats, paired_chunk, open_chunks);
            ++h;
        } else {
            meet(j, paired_chunk, open_chunks, paired_repeat, open_repeats);
            ++j;
        }
    }
    if (!any) return;
    // The chunks in file order, each as often as it is shown: a named chunk by each entry
    // naming it but its paired repeats, a paired unnamed chunk once.
    std::vector<Frame_Source> sequence;
    sequence.reserve(held.size());
    for (std::size_t h = 0, j = 0, first = 0; h < held.size() || j < unnamed.size();) {
        if (h < held.size() && (j >= unnamed.size() || held[h].first <= unnamed[j])) {
            // The first entry showing this chunk.
            if (h == 0 || held[h].first != held[h - 1].first) first = h;
            if (!paired_repeat[h]) sequence.push_back(shown[held[first].second]);
            ++h;
        } else {
            if (paired_chunk[j]) sequence.push_back({true, j});
            ++j;
        }
    }
    for (std::size_t h = 0; h < held.size(); ++h) shown[held[h].second] = sequence[h];
    for (std::size_t j = 0; j < unnamed.size(); ++j) {
        if (paired_chunk[j]) taken[j] = true;
    }
}

}  // namespace

std::vector<Frame_Source> Frames_With_Unnamed(std::span<const int64_t> named,
                                              const std::vector<bool>& holds,
                                              const std::vector<bool>& whole,
                                              std::span<const int64_t> unnamed,
                                              bool repeats_give_way) {
    const std::size_t n = named.size();
    const auto held = Held_By_Position(named, holds);
    // What each entry shows: its own chunk, until an unnamed chunk is its frame.
    std::vector<Frame_Source> shown(n);
    for (std::size_t i = 0; i < n; ++i) shown[i] = {false, i};
    std::vector<bool> taken(unnamed.size(), false);

    // The entries that may take an unnamed chunk: those that name no frame chunk and,
    // where repeats give way, those that name a chunk another entry names too.
    std::vector<bool> candidate(n, false);
    bool any_candidate = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!holds[i]) candidate[i] = any_candidate = true;
    }
    if (repeats_give_way) {
        for (std::size_t k = 1; k < held.size(); ++k) {
            if (held[k].first != held[k - 1].first) continue;
            candidate[held[k].second] = candidate[held[k - 1].second] = any_candidate = true;
        }
    }
    // Each candidate with an unnamed chunk between the chunks of its neighbours in the index
    // (the nearest that name a frame chunk) takes the first not yet taken.
    std::vector<std::size_t> next_free(unnamed.size() + 1);
    std::iota(next_free.begin(), next_free.end(), std::size_t{0});
    const auto free_from = [&](std::size_t j) {
        std::size_t k = j;
        while (next_free[k] != k) k = next_free[k];
        while (next_free[j] != k) j = std::exchange(next_free[j], k);
        return k;
    };
    if (!unnamed.empty() && any_candidate) {
        std::vector<std::size_t> next_held(n, None);
        for (std::size_t i = n, next = None; i-- > 0;) {
            next_held[i] = next;
            if (holds[i]) next = i;
        }
        std::size_t last_held = None;
        for (std::size_t i = 0; i < n; ++i) {
            if (candidate[i]) {
                const int64_t lo =
                    last_held == None ? std::numeric_limits<int64_t>::min() : named[last_held];
                const int64_t hi = next_held[i] == None ? std::numeric_limits<int64_t>::max()
                                                        : named[next_held[i]];
                if (lo < hi) {
                    const auto first = static_cast<std::size_t>(
                        std::upper_bound(unnamed.begin(), unnamed.end(), lo) - unnamed.begin());
                    const std::size_t j = free_from(first);
                    if (j < unnamed.size() && unnamed[j] < hi) {
                        shown[i] = {true, j};
                        taken[j] = true;
                        next_free[j] = j + 1;
                    }
                }
            }
            if (holds[i]) last_held = i;
        }
    }
    const auto position_of = [&](const Frame_Source& source) {
        return source.unnamed ? unnamed[source.which] : named[source.which];
    };
    // The entries that show a whole chunk, by its position. One that holds a place in a
    // damaged stretch (wherever the index puts it) anchors no chunk: what the file holds
    // there is not known, and the stretch's other places stand among the whole chunks.
    std::vector<std::pair<int64_t, std::size_t>> anchors;  // (position shown, entry)
    anchors.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (whole[i] || shown[i].unnamed) anchors.emplace_back(position_of(shown[i]), i);
    }
    if (!std::is_sorted(anchors.begin(), anchors.end())) std::sort(anchors.begin(), anchors.end());
    if (repeats_give_way && std::ranges::find(taken, false) != taken.end()) {
        Pair_Repeats(unnamed, anchors, shown, taken);
        for (auto& [position, entry] : anchors) position = position_of(shown[entry]);
        if (!std::is_sorted(anchors.begin(), anchors.end()))
            std::sort(anchors.begin(), anchors.end());
    }

    // The others are frames of their own: each follows the entry whose chunk stands
    // nearest before it (the last in the index of those showing that chunk); before every
    // chunk shown, it comes before the entry of the first.
    std::vector<std::pair<std::size_t, std::size_t>> behind;  // (entry, chunk)
    std::vector<std::size_t> before_all;
    for (std::size_t j = 0; j < unnamed.size(); ++j) {
        if (taken[j]) continue;
        const auto after =
            std::lower_bound(anchors.begin(), anchors.end(), std::pair{unnamed[j], std::size_t{0}});
        if (after == anchors.begin()) {
            before_all.push_back(j);
        } else {
            behind.emplace_back(std::prev(after)->second, j);
        }
    }
    std::stable_sort(behind.begin(), behind.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t first_anchor = anchors.empty() ? None : anchors.front().second;

    std::vector<Frame_Source> frames;
    frames.reserve(n + unnamed.size());
    auto next_behind = behind.begin();
    for (std::size_t i = 0; i < n; ++i) {
        if (i == first_anchor) {
            for (const std::size_t j : before_all) frames.push_back({true, j});
        }
        frames.push_back(shown[i]);
        for (; next_behind != behind.end() && next_behind->first == i; ++next_behind)
            frames.push_back({true, next_behind->second});
    }
    if (first_anchor == None) {
        for (const std::size_t j : before_all) frames.push_back({true, j});
    }
    return frames;
}

Frame_Plan Plan_Frames(std::span<const int64_t> named, const std::vector<bool>& holds_chunk,
                       const std::vector<Frame_Chunk>& found, int64_t counted) {
    Frame_Plan plan;
    // An entry that names a place in a damaged stretch holds that place: the frame stands
    // there, where the file cannot be read (behind the last whole frame too, where the
    // stretch keeps no place of its own).
    std::vector<bool> holds = holds_chunk;
    std::vector<int64_t> in_damage(found.size(), 0);  // entries naming a place in each
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (holds[i]) continue;
        const auto after = std::ranges::upper_bound(found, named[i], {}, &Frame_Chunk::position);
        if (after == found.begin()) continue;
        const Frame_Chunk& chunk = *std::prev(after);
        if (chunk.damaged && named[i] < chunk.position + int64_t{chunk.size}) {
            holds[i] = true;
            ++in_damage[static_cast<std::size_t>(std::prev(after) - found.begin())];
        }
    }
    // Entries that repeat one chunk give way to the unnamed chunks beside them where the
    // file's own chunks account for the frames counted: the whole chunks, each once, and
    // the places its damaged stretches have room for. Where they fall short, a repeat is the
    // writer's own, standing for a frame it never wrote.
    const auto held = Held_By_Position(named, holds);
    int64_t accounted = 0;
    for (std::size_t h = 0; h < held.size(); ++h) {
        if (h == 0 || held[h].first != held[h - 1].first) ++accounted;
    }
    for (std::size_t k = 0; k < found.size(); ++k) {
        const Frame_Chunk& chunk = found[k];
        accounted += !chunk.damaged ? 1 : std::max<int64_t>(0, chunk.places - in_damage[k]);
    }
    const bool repeats_give_way = accounted >= counted;
    const auto place = [&] {
        std::vector<int64_t> positions;
        positions.reserve(plan.chunks.size());
        for (const Frame_Chunk& chunk : plan.chunks) positions.push_back(chunk.position);
        plan.frames = Frames_With_Unnamed(named, holds, holds_chunk, positions, repeats_give_way);
    };
    std::copy_if(found.begin(), found.end(), std::back_inserter(plan.chunks),
                 [](const Frame_Chunk& chunk) { return !chunk.damaged; });
    place();
    // The frames the file holds whole: an entry that names none and took no chunk (beyond
    // the end of the file, at no frame chunk) stands for one the file does not hold there.
    const auto whole = std::ranges::count_if(plan.frames, [&](const Frame_Source& frame) {
        return frame.unnamed || holds[frame.which];
    });
    int64_t missing = counted - static_cast<int64_t>(whole);
    if (missing <= 0 || std::none_of(found.begin(), found.end(), [](const Frame_Chunk& c) {
            return c.damaged && c.places > 0;
        })) {
        return plan;
    }
    // The places the damaged stretches keep, each at its own place among the chunks in the
    // order they stand.
    plan.chunks.clear();
    for (std::size_t c = 0; c < found.size(); ++c) {
        const Frame_Chunk& chunk = found[c];
        if (!chunk.damaged) {
            plan.chunks.push_back(chunk);
            continue;
        }
        for (int64_t k = in_damage[c]; k < chunk.places && missing > 0; ++k, --missing) {
            plan.chunks.push_back({chunk.position + k, chunk.size, {}, true, 1});
        }
    }
    place();
    return plan;
}

}  // namespace avi_chunks
