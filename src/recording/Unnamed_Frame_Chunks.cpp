#include "recording/Unnamed_Frame_Chunks.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

namespace avi_chunks {
namespace {

constexpr int64_t Header_Size = 8;

uint32_t Le32(std::span<const uint8_t> bytes, std::size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

bool Printable(std::string_view id) {
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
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

// The lower median, found in place: of few values, a gap the index leaves is not taken
// for the usual.
int64_t Median(std::vector<int64_t>& values, int64_t none) {
    if (values.empty()) return none;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// A stretch of a movi list between two named frames (or before the first, or behind the
// last), with the distance of the frames around it.
struct Room {
    enum class Kind { Before_First, Between, Behind_Last };
    Kind kind = Kind::Between;
    int64_t from = 0;
    int64_t to = 0;
    // Of the named frames around it; before the first, from a frame one spacing earlier.
    int64_t distance = 0;
    bool after_odd = false;  // the frame before it is of odd size: its pad byte may lack
    int64_t unnamed = 0;     // the bytes in it that no entry names
};

// The bytes of [from, to) that the chunks `others` (by position) do not cover; `next` is
// the first of them that may reach into it, moved on for the stretches behind.
int64_t Unnamed_Bytes(std::span<const Named_Chunk> others, std::size_t& next, int64_t from,
                      int64_t to) {
    while (next < others.size() && Chunk_End(others[next]) <= from) ++next;
    int64_t covered_to = from;
    int64_t covered = 0;
    for (std::size_t o = next; o < others.size() && others[o].position < to; ++o) {
        const int64_t start = std::max(others[o].position, covered_to);
        const int64_t end = std::min(Chunk_End(others[o]), to);
        if (end > start) {
            covered += end - start;
            covered_to = end;
        }
    }
    return (to - from) - covered;
}

// Reads the chunks of one room, each header once.
class Room_Walk {
  public:
    Room_Walk(Binary_File& file, int64_t file_length, std::span<const Named_Chunk> others,
              const std::function<bool(std::string_view)>& is_frame)
        : file_(file), length_(file_length), others_(others), is_frame_(is_frame) {}

    // The frame chunks and damaged stretches of the room, appended to `found`.
    void walk(const Room& room, int64_t spacing, std::vector<Frame_Chunk>& found) {
        const std::size_t first_found = found.size();
        int64_t p = room.from;
        bool after_odd = room.after_odd;
        while (p + Header_Size <= room.to) {
            std::optional<Header> header = read(p, room.to);
            // A writer that leaves out the pad byte of an odd chunk: the next chunk stands
            // a byte earlier.
            if (!header && after_odd) {
                if ((header = read(p - 1, room.to))) --p;
            }
            after_odd = false;
            if (!header) {
                // Damage: the walk goes on at the next chunk an entry names.
                const int64_t resume = next_named(p, room.to);
                found.push_back({p,
                                 static_cast<uint32_t>(std::min<int64_t>(resume - p, UINT32_MAX)),
                                 {},
                                 true});
                p = resume;
                continue;
            }
            if (header->id == "LIST" && header->size >= 4 && header->list) {
                p += Header_Size + 4;  // into the list
                continue;
            }
            if (is_frame_(header->id)) found.push_back({p, header->size, header->id});
            p += Header_Size + int64_t{header->size} + int64_t{header->size % 2};
            after_odd = header->size % 2 != 0;
        }
        // A damaged stretch keeps as many places as frames fit at the file's spacing
        // between the named frames around it, less the whole frames found there.
        const auto whole =
            std::count_if(found.begin() + static_cast<std::ptrdiff_t>(first_found), found.end(),
                          [](const Frame_Chunk& c) { return !c.damaged; });
        const int64_t fit = spacing > 0 ? (room.distance + spacing / 2) / spacing - 1 : 0;
        // Behind the last named frame no place is kept: the frames the file does not hold
        // there are those the counts say are missing at the end.
        int64_t places =
            room.kind == Room::Kind::Behind_Last ? 0 : std::max<int64_t>(0, fit - whole);
        for (auto c = found.begin() + static_cast<std::ptrdiff_t>(first_found); c != found.end();
             ++c) {
            if (!c->damaged) continue;
            c->places = std::exchange(places, 0);
        }
    }

  private:
    struct Header {
        std::string id;
        uint32_t size = 0;
        bool list = false;  // a list's type stands behind it
    };

    // The chunk at `p` whose data end within the room, with an id of printable characters.
    std::optional<Header> read(int64_t p, int64_t to) {
        std::optional<Header> header;
        if (p < 0 || p + Header_Size > std::min(to, length_)) return header;
        std::array<uint8_t, Header_Size + 4> bytes{};
        const auto held = static_cast<std::size_t>(std::min<int64_t>(bytes.size(), to - p));
        file_.read_at(p + 1, std::span(bytes).first(held));
        const std::string_view id(reinterpret_cast<const char*>(bytes.data()), 4);
        const uint32_t size = Le32(bytes, 4);
        if (!Printable(id) || p + Header_Size + int64_t{size} > to) return header;
        header.emplace(Header{std::string(id), size, held == bytes.size()});
        return header;
    }

    // The first chunk an entry names behind `p` in the room; the room's end without one.
    int64_t next_named(int64_t p, int64_t to) const {
        const auto after = std::upper_bound(
            others_.begin(), others_.end(), p,
            [](int64_t position, const Named_Chunk& c) { return position < c.position; });
        return after != others_.end() && after->position < to ? after->position : to;
    }

    Binary_File& file_;
    int64_t length_;
    std::span<const Named_Chunk> others_;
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

std::vector<bool> Doubtful_Chunks(std::span<const Named_Chunk> chunks,
                                  std::span<const std::size_t> order,
                                  std::span<const Movi_Span> lists) {
    std::vector<bool> doubtful(chunks.size(), false);
    for (std::size_t k = 1, reach = 0; k < order.size(); ++k) {
        const Named_Chunk& here = chunks[order[k]];
        const Named_Chunk& over = chunks[order[reach]];
        if (here.position < Chunk_End(over) &&
            (here.position != over.position || here.size != over.size)) {
            doubtful[order[k]] = true;
            doubtful[order[reach]] = true;
        }
        if (Chunk_End(here) > Chunk_End(over)) reach = k;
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
    for (const Named_Chunk& frame : frames) {
        if (frame.size == 0) continue;
        const int64_t bytes = Chunk_End(frame) - frame.position;
        findings.frame_bytes =
            findings.frame_bytes == 0 ? bytes : std::min(findings.frame_bytes, bytes);
    }
    if (findings.frame_bytes == 0 || lists.empty()) return findings;
    const auto list_of = [&](int64_t position) -> int {
        const auto after =
            std::upper_bound(lists.begin(), lists.end(), position,
                             [](int64_t p, const Movi_Span& list) { return p < list.first; });
        if (after == lists.begin() || position >= std::prev(after)->end) return -1;
        return static_cast<int>(std::prev(after) - lists.begin());
    };
    // The rooms of each movi list that holds named frames, in the order they stand, each
    // handed to `each`: before its first frame, between two, behind its last.
    const auto each_room = [&](auto each) {
        for (std::size_t f = 0; f < frames.size();) {
            const int list = list_of(frames[f].position);
            if (list < 0) {
                ++f;
                continue;
            }
            const Movi_Span& span = lists[static_cast<std::size_t>(list)];
            each(Room{Room::Kind::Before_First, span.first, frames[f].position,
                      frames[f].position - span.first});
            std::size_t k = f;
            for (; k + 1 < frames.size() && list_of(frames[k + 1].position) == list; ++k) {
                each(Room{Room::Kind::Between, Chunk_End(frames[k]), frames[k + 1].position,
                          frames[k + 1].position - frames[k].position, frames[k].size % 2 != 0});
            }
            const int64_t end = std::min(span.end, file_length);
            each(Room{Room::Kind::Behind_Last, Chunk_End(frames[k]), end, end - frames[k].position,
                      frames[k].size % 2 != 0});
            f = k + 1;
        }
    };
    const auto unnamed_in = [&](const Room& room, std::size_t& cursor) {
        return room.to > room.from ? Unnamed_Bytes(others, cursor, room.from, room.to) : 0;
    };
    // The file's own spacing of frames (the usual distance between two named frames one
    // behind the other) and the room it usually leaves unnamed between them (filler, or
    // the sound chunks where only the frames are indexed).
    std::vector<int64_t> distances;
    std::vector<int64_t> usual;
    distances.reserve(frames.size());
    usual.reserve(frames.size());
    std::size_t cursor = 0;
    each_room([&](const Room& room) {
        if (room.kind != Room::Kind::Between) return;
        distances.push_back(room.distance);
        usual.push_back(unnamed_in(room, cursor));
    });
    // Of a few frames the spacing is not known: the smallest a frame may stand at is taken,
    // and every room that can hold a frame chunk is read.
    const bool few = distances.size() < Few_Frames;
    const int64_t spacing = few ? findings.frame_bytes : Median(distances, findings.frame_bytes);
    const int64_t usual_room = few ? 0 : Median(usual, 0);
    // Of a few frames, any room with bytes no entry names is read: frames of another size
    // than those named may stand there.
    const int64_t half_frame = few ? Header_Size : findings.frame_bytes / 2;
    Room_Walk walk(file, file_length, others, is_frame);
    cursor = 0;
    each_room([&](Room room) {
        if (room.kind == Room::Kind::Before_First) room.distance += spacing;
        room.unnamed = unnamed_in(room, cursor);
        if (room.to - room.from < Header_Size) return;
        if (room.unnamed >= usual_room + half_frame || room.distance >= spacing + half_frame)
            walk.walk(room, spacing, findings.chunks);
    });
    return findings;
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
    last_frame_ = -1;
    unnamed_ = 0;
    if (looking_ != nullptr) looking_->since_frame.clear();
}

void Room_Watch::first_of_list(int64_t position) {
    edges_.push_back(
        {lists_[list_].first, position, position - lists_[list_].first, unnamed_, false, true});
}

void Room_Watch::look_between(int64_t position) {
    if (last_frame_ >= 0) {
        const int64_t distance = position - last_frame_;
        const int64_t half_frame = frame_bytes_ / 2;
        if (distance >= min_distance_ + half_frame || unnamed_ >= min_unnamed_ + half_frame) {
            Room_Walk walk(looking_->file, looking_->file_length, looking_->since_frame,
                           looking_->is_frame);
            walk.walk({Room::Kind::Between, last_frame_end_, position, distance, last_frame_odd_,
                       unnamed_},
                      min_distance_, looking_->found);
        }
    }
    looking_->since_frame.clear();
}

void Room_Watch::other(int64_t position, uint32_t size) {
    if (looking_ != nullptr) looking_->since_frame.push_back({position, size});
}

void Room_Watch::close_list() {
    in_list_ = false;
    if (last_frame_ < 0 || looking_ != nullptr) return;
    const int64_t end = lists_[list_].end;
    edges_.push_back({last_frame_end_, end, end - last_frame_,
                      unnamed_ + std::max<int64_t>(0, end - end_), last_frame_odd_, false});
}

std::optional<Room_Findings> Room_Watch::look(Binary_File& file, int64_t file_length,
                                              const std::function<bool(std::string_view)>& is_frame,
                                              const Replay& replay) {
    if (in_list_) close_list();
    if (!alike_ || distances_ < static_cast<int64_t>(Few_Frames) || frame_bytes_ == 0)
        return std::nullopt;
    // As the rooms are judged, measured from the least distance and the least room unnamed
    // (the spacing and the usual room are no less).
    const int64_t half_frame = frame_bytes_ / 2;
    Looking looking{file, file_length, is_frame, {}, {}};
    if (max_distance_ >= min_distance_ + half_frame || max_unnamed_ >= min_unnamed_ + half_frame) {
        // A second pass reads the rooms between frames that stand out.
        looking_ = &looking;
        list_ = 0;
        in_list_ = false;
        position_ = 0;
        size_ = 0;
        replay(
            [this](int64_t position, uint32_t size, bool frame) { chunk(position, size, frame); });
        looking_ = nullptr;
    }
    Room_Walk walk(file, file_length, {}, is_frame);
    for (const Edge_Room& edge : edges_) {
        const int64_t distance = edge.before_first ? edge.distance + min_distance_ : edge.distance;
        if (edge.to - edge.from < Header_Size ||
            (edge.unnamed < min_unnamed_ + half_frame && distance < min_distance_ + half_frame)) {
            continue;
        }
        walk.walk({edge.before_first ? Room::Kind::Before_First : Room::Kind::Behind_Last,
                   edge.from, edge.to, distance, edge.after_odd, edge.unnamed},
                  min_distance_, looking.found);
    }
    Room_Findings findings;
    findings.frame_bytes = frame_bytes_;
    findings.chunks = std::move(looking.found);
    std::stable_sort(
        findings.chunks.begin(), findings.chunks.end(),
        [](const Frame_Chunk& a, const Frame_Chunk& b) { return a.position < b.position; });
    return findings;
}

std::vector<Frame_Source> Frames_With_Unnamed(std::span<const int64_t> named,
                                              const std::vector<bool>& holds,
                                              std::span<const int64_t> unnamed,
                                              bool repeats_give_way) {
    const std::size_t n = named.size();
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    const auto held = Held_By_Position(named, holds);
    // The entries that may take an unnamed chunk: those that name no frame chunk and,
    // where repeats give way, those that name a chunk another entry names too.
    std::vector<bool> candidate(n, false);
    std::size_t candidates = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!holds[i]) candidate[i] = true;
    }
    if (repeats_give_way) {
        for (std::size_t k = 1; k < held.size(); ++k) {
            if (held[k].first != held[k - 1].first) continue;
            candidate[held[k].second] = true;
            candidate[held[k - 1].second] = true;
        }
    }
    for (std::size_t i = 0; i < n; ++i) candidates += candidate[i] ? 1 : 0;

    // Each candidate with an unnamed chunk between the chunks of its neighbours in the
    // index (the nearest that name a frame chunk) takes the first not yet taken.
    std::vector<std::pair<std::size_t, std::size_t>> taken_by;  // (entry, chunk), by entry
    taken_by.reserve(std::min(candidates, unnamed.size()));
    std::vector<bool> taken(unnamed.size(), false);
    std::vector<std::size_t> next_free(unnamed.size() + 1);
    std::iota(next_free.begin(), next_free.end(), std::size_t{0});
    const auto free_from = [&](std::size_t j) {
        std::size_t k = j;
        while (next_free[k] != k) k = next_free[k];
        while (next_free[j] != k) j = std::exchange(next_free[j], k);
        return k;
    };
    if (candidates > 0 && !unnamed.empty()) {
        // The nearest entry after each candidate that names a frame chunk.
        std::vector<std::pair<std::size_t, std::size_t>> after;  // (candidate, entry)
        after.reserve(candidates);
        for (std::size_t i = n, next = none; i-- > 0;) {
            if (candidate[i]) after.emplace_back(i, next);
            if (holds[i]) next = i;
        }
        std::reverse(after.begin(), after.end());
        std::size_t last_held = none;
        std::size_t c = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (candidate[i]) {
                const std::size_t next_held = after[c++].second;
                const int64_t lo =
                    last_held == none ? std::numeric_limits<int64_t>::min() : named[last_held];
                const int64_t hi =
                    next_held == none ? std::numeric_limits<int64_t>::max() : named[next_held];
                if (lo < hi) {
                    const auto first = static_cast<std::size_t>(
                        std::upper_bound(unnamed.begin(), unnamed.end(), lo) - unnamed.begin());
                    const std::size_t j = free_from(first);
                    if (j < unnamed.size() && unnamed[j] < hi) {
                        taken_by.emplace_back(i, j);
                        taken[j] = true;
                        next_free[j] = j + 1;
                    }
                }
            }
            if (holds[i]) last_held = i;
        }
    }

    // The others are frames of their own: each follows the entry whose chunk stands
    // nearest before it (the last in the index of those naming that chunk, or that took
    // a chunk there); before every named chunk, it comes before the entry of the first.
    std::vector<std::pair<int64_t, std::size_t>> took;  // (position, entry) of those taken
    took.reserve(taken_by.size());
    for (const auto& [entry, chunk] : taken_by) took.emplace_back(unnamed[chunk], entry);
    std::sort(took.begin(), took.end());
    using Placed = std::vector<std::pair<int64_t, std::size_t>>;
    const auto nearest_before = [&](int64_t position) {
        std::pair<int64_t, std::size_t> best{std::numeric_limits<int64_t>::min(), none};
        for (const Placed* list : std::array<const Placed*, 2>{&held, &took}) {
            const auto after =
                std::lower_bound(list->begin(), list->end(), std::pair{position, std::size_t{0}});
            if (after != list->begin() && *std::prev(after) > best) best = *std::prev(after);
        }
        return best.second;
    };
    std::vector<std::pair<std::size_t, std::size_t>> behind;  // (entry, chunk)
    std::vector<std::size_t> before_all;
    for (std::size_t j = 0; j < unnamed.size(); ++j) {
        if (taken[j]) continue;
        const std::size_t entry = nearest_before(unnamed[j]);
        if (entry == none) {
            before_all.push_back(j);
        } else {
            behind.emplace_back(entry, j);
        }
    }
    std::stable_sort(behind.begin(), behind.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The entry whose chunk stands first: the chunks before every named one come before it.
    std::size_t first_anchor = none;
    {
        std::pair<int64_t, std::size_t> first{std::numeric_limits<int64_t>::max(), none};
        if (!held.empty()) first = held.front();
        if (!took.empty() && took.front() < first) first = took.front();
        first_anchor = first.second;
    }

    std::vector<Frame_Source> frames;
    frames.reserve(n + unnamed.size());
    auto next_taken = taken_by.begin();
    auto next_behind = behind.begin();
    for (std::size_t i = 0; i < n; ++i) {
        if (i == first_anchor) {
            for (const std::size_t j : before_all) frames.push_back({true, j});
        }
        if (next_taken != taken_by.end() && next_taken->first == i) {
            frames.push_back({true, next_taken->second});
            ++next_taken;
        } else {
            frames.push_back({false, i});
        }
        for (; next_behind != behind.end() && next_behind->first == i; ++next_behind)
            frames.push_back({true, next_behind->second});
    }
    if (first_anchor == none) {
        for (const std::size_t j : before_all) frames.push_back({true, j});
    }
    return frames;
}

Frame_Plan Plan_Frames(std::span<const int64_t> named, const std::vector<bool>& holds,
                       const std::vector<Frame_Chunk>& found, int64_t counted) {
    Frame_Plan plan;
    const bool repeats_give_way = static_cast<int64_t>(named.size()) >= counted;
    const auto place = [&] {
        std::vector<int64_t> positions;
        positions.reserve(plan.chunks.size());
        for (const Frame_Chunk& chunk : plan.chunks) positions.push_back(chunk.position);
        plan.frames = Frames_With_Unnamed(named, holds, positions, repeats_give_way);
    };
    std::copy_if(found.begin(), found.end(), std::back_inserter(plan.chunks),
                 [](const Frame_Chunk& chunk) { return !chunk.damaged; });
    place();
    int64_t missing = counted - static_cast<int64_t>(plan.frames.size());
    if (missing <= 0 || std::none_of(found.begin(), found.end(), [](const Frame_Chunk& c) {
            return c.damaged && c.places > 0;
        })) {
        return plan;
    }
    // The places the damaged stretches keep, among the chunks in the order they stand.
    plan.chunks.clear();
    for (const Frame_Chunk& chunk : found) {
        if (!chunk.damaged) {
            plan.chunks.push_back(chunk);
            continue;
        }
        for (int64_t k = 0; k < chunk.places && missing > 0; ++k, --missing) {
            plan.chunks.push_back({chunk.position + k, chunk.size, {}, true, 1});
        }
    }
    place();
    return plan;
}

}  // namespace avi_chunks
