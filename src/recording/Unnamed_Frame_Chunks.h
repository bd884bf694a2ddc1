#pragma once
// Whole frame chunks of a movi list that no index entry names: an index that skips an
// entry, names one chunk twice, or names a chunk where none stands leaves the frame chunk
// at that place out of the recording's list, and every frame behind it would move up a
// place. The file is read only in the room the index leaves between the chunks it names
// where that room can hold a frame: there each chunk's header is read once, and the chunks
// found take their own places among the named frames. Positions count from 0.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recording/Binary_File.h"

namespace avi_chunks {

// Fewer distances between named frames than this tell no spacing of the file's own.
constexpr std::size_t Few_Frames = 4;

// A frame chunk found in the room an index leaves: the position of its header and the
// size of its data. A damaged stretch of that room (no chunk can be read there) is given
// as one too: its start, its length, no id, and the frames it has room for at the file's
// own spacing of frames.
struct Frame_Chunk {
    int64_t position = 0;
    uint32_t size = 0;
    std::string id;
    bool damaged = false;
    int64_t places = 0;
};

// A chunk an index entry names: where its header stands and the size of its data.
struct Named_Chunk {
    int64_t position = 0;
    uint32_t size = 0;
};

// A movi list: where its first chunk stands and where its data end.
struct Movi_Span {
    int64_t first = 0;
    int64_t end = 0;
};

// Where a named chunk ends, its pad byte included.
inline int64_t Chunk_End(const Named_Chunk& chunk) {
    return chunk.position + 8 + int64_t{chunk.size} + int64_t{chunk.size % 2};
}

// Of the chunks an index names (`order` giving their places in `chunks` by position), those
// an entry may name wrongly, whose ids are to be read from the file: one that overlaps a
// chunk named otherwise (some bytes off, at a chunk of another stream; a writer's repeat
// names the very same chunk), or that lies outside every movi list (`lists`, rising).
std::vector<bool> Doubtful_Chunks(std::span<const Named_Chunk> chunks,
                                  std::span<const std::size_t> order,
                                  std::span<const Movi_Span> lists);

// What the rooms between the named chunks hold.
struct Room_Findings {
    std::vector<Frame_Chunk> chunks;  // in the order they stand
    // The smallest frame chunk named that holds a picture, its header included (an empty
    // chunk, a frame the camera dropped, is no measure of a frame).
    int64_t frame_bytes = 0;
};

// The frame chunks standing unnamed in the movi lists `lists` (rising), found from the
// frame chunks the index names (`frames`, those it names in the file) and the chunks it
// names of other streams (`others`): between two named frames that stand farther apart
// than the file's own spacing of frames, or that leave more room unnamed than the file
// usually leaves, and before the first and behind the last, every chunk is read and those
// whose id `is_frame` takes are found; nowhere else is the file read. The walk finds its
// step again at any chunk the index names, of any stream, so that a writer's missing pad
// byte or a damaged stretch costs nothing behind it.
Room_Findings Frames_In_Rooms(Binary_File& file, int64_t file_length,
                              std::span<const Movi_Span> lists, std::vector<Named_Chunk> frames,
                              std::vector<Named_Chunk> others,
                              const std::function<bool(std::string_view)>& is_frame);

// Watches the chunks an index names, in its own order, keeping a few sums and nothing
// else: whether they leave no room where a frame chunk could stand unnamed. A writer's own
// index does not: its chunks stand one behind the other in each movi list, the frames at
// even distances, filler and the chunks of other streams alike between any two of them.
// Where the watch cannot tell, the rooms are looked at (Frames_In_Rooms).
class Room_Watch {
  public:
    // `lists`: the movi lists, rising, their ends within the file.
    explicit Room_Watch(std::span<const Movi_Span> lists) : lists_(lists) {}
    // The next chunk the index names; `frame`: one of the video stream's. Called for every
    // entry of a long index: the common steps are inline.
    void chunk(int64_t position, uint32_t size, bool frame) {
        if (!alike_) return;
        // A writer's repeat names the chunk named last once more.
        if (in_list_ && position == position_ && size == size_) return;
        if (!in_list_ || position >= lists_[list_].end) {
            open_list(position);
            if (!alike_) return;
        }
        const int64_t slack = size_ % 2;  // a writer may leave out the pad byte of an odd chunk
        const int64_t chunk_end = position + 8 + int64_t{size};
        if (position < end_ - slack || chunk_end > lists_[list_].end) {
            alike_ = false;
            return;
        }
        unnamed_ += position > end_ ? position - end_ : 0;
        if (frame) {
            this->frame(position, size, chunk_end);
        } else if (looking_ != nullptr) {
            other(position, size);
        }
        position_ = position;
        size_ = size;
        end_ = chunk_end + size % 2;
    }
    // An entry that names no chunk of the file (beyond its end).
    void doubt() { alike_ = false; }
    // The chunks so far stand one behind the other: the rest are worth handing over.
    bool alike() const { return alike_; }
    // Calls `each(position, size, frame)` for every chunk the index names, in its order.
    using Chunk_Call = std::function<void(int64_t, uint32_t, bool)>;
    using Replay = std::function<void(const Chunk_Call&)>;
    // What the rooms that stand out hold (between two frames farther apart, or with more
    // room unnamed, than the least by half a frame; before the first and behind the last
    // frame of a list, where writers put their indexes): each chunk there read once, the
    // index handed over again by `replay`. None where the watch cannot judge (the chunks
    // do not stand one behind the other, or too few frames): every room is to be judged.
    std::optional<Room_Findings> look(Binary_File& file, int64_t file_length,
                                      const std::function<bool(std::string_view)>& is_frame,
                                      const Replay& replay);

  private:
    void open_list(int64_t position);
    // A frame named: the distance from the one before it noted, or (while looking) the
    // room between them read where it stands out.
    void frame(int64_t position, uint32_t size, int64_t chunk_end) {
        if (looking_ != nullptr) {
            look_between(position);
        } else {
            if (size > 0) {
                const int64_t bytes = chunk_end + size % 2 - position;
                frame_bytes_ = frame_bytes_ == 0 ? bytes : std::min(frame_bytes_, bytes);
            }
            if (last_frame_ < 0) {
                first_of_list(position);
            } else if (!last_frame_empty_) {
                // The distance behind an empty chunk (a frame the camera dropped) is no measure.
                const int64_t distance = position - last_frame_;
                ++distances_;
                min_distance_ = std::min(min_distance_, distance);
                max_distance_ = std::max(max_distance_, distance);
                min_unnamed_ = std::min(min_unnamed_, unnamed_);
                max_unnamed_ = std::max(max_unnamed_, unnamed_);
            }
        }
        last_frame_ = position;
        last_frame_end_ = chunk_end + size % 2;
        last_frame_odd_ = size % 2 != 0;
        last_frame_empty_ = size == 0;
        unnamed_ = 0;
    }
    void first_of_list(int64_t position);
    void look_between(int64_t position);
    void other(int64_t position, uint32_t size);
    void close_list();

    // A room before the first or behind the last frame of a list.
    struct Edge_Room {
        int64_t from = 0;
        int64_t to = 0;
        int64_t distance = 0;  // from the frame before it (the first: to the frame behind)
        int64_t unnamed = 0;
        bool after_odd = false;
        bool before_first = false;
    };
    std::vector<Edge_Room> edges_;
    // While the rooms are looked at: the chunks named since the frame named last (where a
    // walk finds its step again), the file and what was found.
    struct Looking {
        Binary_File& file;
        int64_t file_length;
        const std::function<bool(std::string_view)>& is_frame;
        std::vector<Named_Chunk> since_frame;
        std::vector<Frame_Chunk> found;
    };
    Looking* looking_ = nullptr;
    std::span<const Movi_Span> lists_;
    bool alike_ = true;
    std::size_t list_ = 0;
    bool in_list_ = false;  // a chunk of the current list was named
    int64_t position_ = 0;  // of the chunk named last
    uint32_t size_ = 0;
    int64_t end_ = 0;      // where it ends, its pad byte included
    int64_t unnamed_ = 0;  // bytes no entry names since the frame named last
    int64_t last_frame_ = -1;
    int64_t frame_bytes_ = 0;  // the smallest frame chunk named that holds a picture
    int64_t distances_ = 0;
    int64_t min_distance_ = INT64_MAX;
    int64_t max_distance_ = 0;
    int64_t min_unnamed_ = INT64_MAX;
    int64_t max_unnamed_ = 0;
    int64_t last_frame_end_ = 0;  // where the frame named last ends, its pad byte included
    bool last_frame_odd_ = false;
    bool last_frame_empty_ = false;
};

// One frame of a list: an index entry (its place in the index) or a chunk no entry names
// (its place among the unnamed chunks).
struct Frame_Source {
    bool unnamed = false;
    std::size_t which = 0;
};

// The frame list with the unnamed chunks at their places. `named` gives the position of
// each entry's chunk in the index's order; `holds` says where the file holds a whole frame
// chunk there; `unnamed` the positions of the chunks no entry names, rising.
// - Where an entry names no frame chunk (beyond the end of the file, some bytes off, at a
//   chunk of another kind), the unnamed chunk between the chunks of its neighbours in the
//   index (the nearest that name a frame chunk) is its frame; with none there it keeps its
//   place, told when read.
// - Where an entry names a chunk another entry names too, and the index already names as
//   many frames as the file counts (`repeats_give_way`), an unnamed chunk between the
//   chunks of its neighbours is its frame; otherwise the repeat is the writer's own.
// - Any other unnamed chunk is a frame of its own: it follows the entry whose chunk stands
//   nearest before it (the last in the index of those naming that chunk); before every
//   named chunk, it comes before the entry of the first.
// The index's own order is kept: entries that only change the order of the chunks, or
// repeat a chunk where no unnamed one stands, stay as they are.
std::vector<Frame_Source> Frames_With_Unnamed(std::span<const int64_t> named,
                                              const std::vector<bool>& holds,
                                              std::span<const int64_t> unnamed,
                                              bool repeats_give_way);

// The frame list of an index with the chunks no entry names at their places, as
// Frames_With_Unnamed gives it; `chunks` are the chunks and places it draws on.
struct Frame_Plan {
    std::vector<Frame_Chunk> chunks;
    std::vector<Frame_Source> frames;
};

// The frame list with the whole unnamed chunks `found` at their places. Where it still
// holds fewer frames than the index (or header) counts (`counted`), a damaged stretch
// among them keeps the places it has room for, up to those missing, each given as a
// damaged chunk at the stretch.
Frame_Plan Plan_Frames(std::span<const int64_t> named, const std::vector<bool>& holds,
                       const std::vector<Frame_Chunk>& found, int64_t counted);

}  // namespace avi_chunks
