#include "recording/Unnamed_Frame_Chunks.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <numeric>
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

// The entries the file holds, by their chunks' positions, each with its place in the index.
std::vector<std::pair<int64_t, std::size_t>> Held_By_Position(std::span<const int64_t> named,
                                                              const std::vector<bool>& holds) {
    std::vector<std::pair<int64_t, std::size_t>> held;
    held.reserve(named.size());
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (holds[i]) held.emplace_back(named[i], i);
    }
    std::sort(held.begin(), held.end());
    return held;
}

}  // namespace

std::vector<Frame_Chunk> Unnamed_Frame_Chunks(
    Binary_File& file, int64_t file_length, int64_t movi, int64_t end,
    std::span<const int64_t> named, const std::function<bool(std::string_view)>& is_frame) {
    std::vector<int64_t> marks(named.begin(), named.end());
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    end = std::min(end, file_length);
    std::vector<Frame_Chunk> found;
    std::array<uint8_t, Header_Size + 4> bytes{};  // with a list's type
    for (int64_t p = movi + 4; p + Header_Size <= end;) {
        const auto held = static_cast<std::size_t>(std::min<int64_t>(bytes.size(), end - p));
        file.read_at(p + 1, std::span(bytes).first(held));
        const std::string_view id(reinterpret_cast<const char*>(bytes.data()), 4);
        const uint32_t size = Le32(bytes, 4);
        const int64_t data_end = p + Header_Size + int64_t{size};
        const auto next_mark = std::upper_bound(marks.begin(), marks.end(), p);
        if (!Printable(id) || data_end > end) {
            // Damage: the walk goes on at the next chunk an entry names. A stretch that
            // begins at a named chunk is that frame's own.
            if (next_mark == marks.end()) break;
            if (!std::binary_search(marks.begin(), marks.end(), p)) {
                const auto length =
                    static_cast<uint32_t>(std::min<int64_t>(*next_mark - p, UINT32_MAX));
                found.push_back({p, length, {}, true});
            }
            p = *next_mark;
            continue;
        }
        if (id == "LIST" && size >= 4 && held == bytes.size()) {
            p += Header_Size + 4;  // into the list
            continue;
        }
        if (is_frame(id) && !std::binary_search(marks.begin(), marks.end(), p)) {
            found.push_back({p, size, std::string(id)});
        }
        p = data_end + (size % 2);
        // A writer that leaves out the pad byte of an odd chunk: the named chunk behind
        // stands right at its end.
        if (size % 2 != 0 && next_mark != marks.end() && *next_mark == data_end) p = data_end;
    }
    return found;
}

bool Names_A_Chunk_Twice(std::span<const int64_t> named, const std::vector<bool>& holds) {
    const auto held = Held_By_Position(named, holds);
    return std::adjacent_find(held.begin(), held.end(), [](const auto& a, const auto& b) {
               return a.first == b.first;
           }) != held.end();
}

std::vector<Frame_Source> Frames_With_Unnamed(std::span<const int64_t> named,
                                              const std::vector<bool>& holds,
                                              std::span<const int64_t> unnamed,
                                              const std::vector<bool>& open) {
    const std::size_t n = named.size();
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> taken_by(n, none);  // the unnamed chunk an entry takes
    std::vector<bool> taken(unnamed.size(), false);
    // The first chunk not yet taken from `j` on (taken chunks are passed over once).
    std::vector<std::size_t> next_free(unnamed.size() + 1);
    std::iota(next_free.begin(), next_free.end(), std::size_t{0});
    const auto free_from = [&](std::size_t j) {
        std::size_t k = j;
        while (next_free[k] != k) k = next_free[k];
        while (next_free[j] != k) j = std::exchange(next_free[j], k);
        return k;
    };

    // An entry that names a chunk another entry names, or no frame chunk at all, with an
    // unnamed chunk between the chunks of its neighbours in the index (the nearest that
    // name a frame chunk): that chunk stands at its place.
    const auto held = Held_By_Position(named, holds);
    const auto names_of = [&](int64_t position) {
        const auto [from, to] =
            std::equal_range(held.begin(), held.end(), std::pair{position, std::size_t{0}},
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        return to - from;
    };
    std::vector<std::size_t> held_before(n, none);  // the nearest entry before that holds one
    std::vector<std::size_t> held_after(n, none);   // and after
    for (std::size_t i = 0, last = none; i < n; ++i) {
        held_before[i] = last;
        if (holds[i]) last = i;
    }
    for (std::size_t i = n, next = none; i-- > 0;) {
        held_after[i] = next;
        if (holds[i]) next = i;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (holds[i] && names_of(named[i]) < 2) continue;
        const int64_t lo =
            held_before[i] == none ? std::numeric_limits<int64_t>::min() : named[held_before[i]];
        const int64_t hi =
            held_after[i] == none ? std::numeric_limits<int64_t>::max() : named[held_after[i]];
        if (lo >= hi) continue;
        const auto first = static_cast<std::size_t>(
            std::upper_bound(unnamed.begin(), unnamed.end(), lo) - unnamed.begin());
        const std::size_t j = free_from(first);
        if (j < unnamed.size() && unnamed[j] < hi) {
            // An entry at no frame chunk keeps its place, told when read: the chunk at
            // its place is its frame, and is not added once more. A place kept with no
            // entry of its own takes it.
            if (holds[i] || (!open.empty() && open[i])) taken_by[i] = j;
            taken[j] = true;
            next_free[j] = j + 1;
        }
    }

    // The others follow the entry whose chunk stands nearest before them.
    std::vector<std::pair<int64_t, std::size_t>> anchors;
    anchors.reserve(held.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (holds[i] || taken_by[i] != none)
            anchors.emplace_back(taken_by[i] == none ? named[i] : unnamed[taken_by[i]], i);
    }
    std::sort(anchors.begin(), anchors.end());
    std::vector<std::vector<std::size_t>> behind(n);
    std::vector<std::size_t> before_all;
    for (std::size_t j = 0; j < unnamed.size(); ++j) {
        if (taken[j]) continue;
        const auto after =
            std::lower_bound(anchors.begin(), anchors.end(), std::pair{unnamed[j], std::size_t{0}});
        if (after == anchors.begin()) {
            before_all.push_back(j);
        } else if (after == anchors.end()) {
            // Behind the last named chunk: no frame of the index stands behind it.
            continue;
        } else {
            behind[std::prev(after)->second].push_back(j);
        }
    }
    const std::size_t first_anchor = anchors.empty() ? none : anchors.front().second;

    std::vector<Frame_Source> frames;
    frames.reserve(n + unnamed.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i == first_anchor) {
            for (const std::size_t j : before_all) frames.push_back({true, j});
        }
        frames.push_back(taken_by[i] == none ? Frame_Source{false, i}
                                             : Frame_Source{true, taken_by[i]});
        for (const std::size_t j : behind[i]) frames.push_back({true, j});
    }
    if (first_anchor == none) {
        for (const std::size_t j : before_all) frames.push_back({true, j});
    }
    return frames;
}

Frame_Plan Plan_Frames(std::span<const int64_t> named, const std::vector<bool>& holds,
                       const std::vector<Frame_Chunk>& found, int64_t counted, int64_t frame_bytes,
                       const std::vector<bool>& open) {
    Frame_Plan plan;
    const auto place = [&] {
        std::vector<int64_t> positions;
        positions.reserve(plan.chunks.size());
        for (const Frame_Chunk& chunk : plan.chunks) positions.push_back(chunk.position);
        plan.frames = Frames_With_Unnamed(named, holds, positions, open);
    };
    std::copy_if(found.begin(), found.end(), std::back_inserter(plan.chunks),
                 [](const Frame_Chunk& chunk) { return !chunk.damaged; });
    place();
    int64_t missing = counted - static_cast<int64_t>(plan.frames.size());
    if (missing <= 0 || frame_bytes <= 0 ||
        std::none_of(found.begin(), found.end(), [](const Frame_Chunk& c) { return c.damaged; })) {
        return plan;
    }
    // The places the damaged stretches keep, among the chunks in the order they stand.
    plan.chunks.clear();
    for (const Frame_Chunk& chunk : found) {
        if (!chunk.damaged) {
            plan.chunks.push_back(chunk);
            continue;
        }
        // A stretch shorter than half a frame keeps no place: it is another chunk's.
        const int64_t room = (int64_t{chunk.size} + frame_bytes / 2) / frame_bytes;
        for (int64_t k = 0; k < room && missing > 0; ++k, --missing) {
            plan.chunks.push_back({chunk.position + k, chunk.size, {}, true});
        }
    }
    place();
    return plan;
}

}  // namespace avi_chunks
