#pragma once
// Whole frame chunks of a movi list that no index entry names: an index that skips an
// entry, or names one chunk twice, leaves the frame chunk at that place out of the
// recording's list, and every frame behind it would move up a place. The chunks are found
// by walking the movi list (the walk goes on at the next named chunk wherever the file is
// damaged), and each takes its own place among the named frames. Positions count from 0.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recording/Binary_File.h"

namespace avi_chunks {

// A frame chunk: the position of its header and the size of its data. A damaged stretch
// of the list between two named chunks (no chunk can be read there) is given as one too:
// its start, its length, no id.
struct Frame_Chunk {
    int64_t position = 0;
    uint32_t size = 0;
    std::string id;
    bool damaged = false;
};

// The whole chunks of the movi list whose "movi" code stands at `movi` and whose data end
// before `end`, whose ids `is_frame` takes, at no position
// of `named` (the frame chunks the index names), in the order they stand. The walk
// follows the chunk sizes of the file; where it meets damage (an id of other than
// printable characters, a chunk that runs past the list) it goes on at the next named
// chunk behind, and the stretch it passes is given, in its place among the chunks.
std::vector<Frame_Chunk> Unnamed_Frame_Chunks(
    Binary_File& file, int64_t file_length, int64_t movi, int64_t end,
    std::span<const int64_t> named, const std::function<bool(std::string_view)>& is_frame);

// One frame of a list: an index entry (its place in the index) or a chunk no entry names
// (its place among the unnamed chunks).
struct Frame_Source {
    bool unnamed = false;
    std::size_t which = 0;
};

// The frame list with the unnamed chunks at their places. `named` gives the position of
// each entry's chunk in the index's order; `holds` says where the file holds a whole frame
// chunk there; `unnamed` the positions of the chunks no entry names, rising.
// - Where an entry names a chunk another entry names too, and an unnamed chunk stands
//   between the chunks of its neighbours in the index, that chunk is its frame.
// - Where an entry names no frame chunk (beyond the end of the file, or at a chunk of
//   another kind), it keeps its place, told when read; an unnamed chunk between the chunks
//   of its neighbours stands at that place and is not added. Where that place is `open`
//   (kept for a frame of a lost index, with no entry of its own), the chunk is its frame.
// - Any other unnamed chunk follows the entry whose chunk stands nearest before it (the
//   last in the index of those naming that chunk); before every named chunk, it comes
//   before the entry of the first; behind every named chunk, it is left out (it stands
//   among no frames of the index).
// The index's own order is kept: entries that only change the order of the chunks, or
// repeat a chunk where no unnamed one stands, stay as they are.
std::vector<Frame_Source> Frames_With_Unnamed(std::span<const int64_t> named,
                                              const std::vector<bool>& holds,
                                              std::span<const int64_t> unnamed,
                                              const std::vector<bool>& open = {});

// Two entries that name a frame chunk name the same one.
bool Names_A_Chunk_Twice(std::span<const int64_t> named, const std::vector<bool>& holds);

// The frame list of an index with the chunks no entry names at their places, as
// Frames_With_Unnamed gives it; `chunks` are the chunks and places it draws on.
struct Frame_Plan {
    std::vector<Frame_Chunk> chunks;
    std::vector<Frame_Source> frames;
};

// The frame list with the unnamed chunks `found` at their places. Where it still holds
// fewer frames than the index (or header) counts (`counted`), a damaged stretch among them
// keeps a place for each frame it has room for (of `frame_bytes` each, counted to the
// nearest), up to those missing, each place given as a damaged chunk at the stretch.
Frame_Plan Plan_Frames(std::span<const int64_t> named, const std::vector<bool>& holds,
                       const std::vector<Frame_Chunk>& found, int64_t counted, int64_t frame_bytes,
                       const std::vector<bool>& open = {});

}  // namespace avi_chunks
