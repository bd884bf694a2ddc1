#pragma once
// Whole frame chunks of a movi list that no index entry names: an index that skips an
// entry, names one chunk twice, or names a chunk where none stands leaves the frame chunk
// at that place out of the recording's list, and every frame behind it would move up a
// place. The file is read only in the room the index leaves between the chunks it names
// (of any stream) where that room can hold a frame chunk: there each chunk's header is read
// once, and the chunks found take their own places among the named frames. Positions count
// from 0.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recording/AVI_Chunk_Reader.h"
#include "recording/Binary_File.h"

namespace avi_chunks {

// An index of this few frames tells no size of a frame of its own: any room that can hold
// a chunk header is read, since frames of another size than those named may stand there. A
// writer's recording of a heat holds hundreds of frames at least, so its own files never sit
// near this edge.
constexpr std::size_t Few_Frames = 4;

// The one measure of a room the index leaves: the least room that can hold a frame chunk.
// Where the frames named are all of one size (DV), `smallest` (Frame_Bytes of the smallest
// frame chunk named that holds a picture, and `widest` of the largest), a room is read where
// it can hold one such chunk, whatever stands beside it and however often rooms of its size
// occur. Where their sizes differ, or of a few frames, a frame of another size than those
// named may stand anywhere: any room that can hold a chunk header.
inline int64_t Least_Room(int64_t frames, int64_t smallest, int64_t widest) {
    return frames <= static_cast<int64_t>(Few_Frames) || widest != smallest ? 8 : smallest;
}

// A frame chunk found in the room an index leaves: the position of its header and the
// size of its data. A damaged stretch of that room (no chunk can be read there) is given
// as one too: its start, its length, no id, and the frames its own bytes have room for.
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

// The whole chunks named so far, taken in file order: a chunk never stands inside another
// whole chunk of its list, so an entry that names a place inside one (a look-alike header
// in a frame's data) names no chunk. A chunk is whole where the file gives it the id and the
// size its entry gives (or where nothing overlaps it, so that it is not read).
class Whole_Chunks_Before {
  public:
    // The named chunk at `position` (not before the ones given) starts inside one given.
    bool inside(int64_t position) const { return position > from_ && position < end_; }
    void whole(const Named_Chunk& chunk) {
        const int64_t end = chunk.position + 8 + int64_t{chunk.size};
        if (end > end_) {
            from_ = chunk.position;
            end_ = end;
        }
    }

  private:
    int64_t from_ = -1;
    int64_t end_ = -1;
};

// The room of a frame chunk, its header and pad byte included; 0 for an empty chunk (a
// frame the camera dropped), which is no measure of a frame.
inline int64_t Frame_Bytes(uint32_t size) {
    return size == 0 ? 0 : 8 + int64_t{size} + int64_t{size % 2};
}

// The sizes of the frame chunks of a recording, each with how often it is given, and the
// measure of a frame taken from them: the smallest and the largest of the sizes the writer
// gives. A size given once or twice among many of another (`Stands_Out`) is a damaged one
// (a chunk whose size lost bits), no measure of a frame: measured by it, a damaged stretch
// would keep many more places than the frames it lost. Of frames of many sizes (more than a
// few kept apart) every size is a measure.
class Frame_Sizes {
  public:
    // The size of a frame chunk that holds a picture (its data, more than none). Called for
    // every frame of a long recording: most frames are of the size of the frame before,
    // counted inline in a run that is handed over when another size comes.
    void add(uint32_t size) {
        if (size == run_size_) {
            ++run_times_;
            return;
        }
        start_run(size);
    }
    struct Measure {
        int64_t smallest = 0;  // 0: no frame that holds a picture
        int64_t widest = 0;
    };
    Measure measure() const;
    // The smallest and the largest of every size given, the damaged ones too.
    Measure every_size() const { return {Frame_Bytes(smallest_), Frame_Bytes(widest_)}; }

  private:
    void start_run(uint32_t size);
    // How often the size kept at `s` was given, the current run included.
    int64_t times_of(std::size_t s) const { return sizes_[s].times + (s == run_ ? run_times_ : 0); }
    struct Size {
        uint32_t size = 0;
        int64_t times = 0;
    };
    // A camera's writer gives its frames one size (DV), a damaged file a few more; frames
    // of varying size (another codec) give hundreds: no writer's file sits near this edge.
    static constexpr std::size_t Kept_Sizes = 8;
    std::array<Size, Kept_Sizes> sizes_{};
    std::size_t used_ = 0;
    bool many_ = false;  // more sizes than those kept apart
    // The run of frames of one size given last: its size, where it is kept (Kept_Sizes
    // where it is not), and how often it was given in the run.
    uint32_t run_size_ = 0;
    std::size_t run_ = Kept_Sizes;
    int64_t run_times_ = 0;
    uint32_t smallest_ = 0;  // of every size given
    uint32_t widest_ = 0;
};

// Of the chunks an index names (`order` giving their places in `chunks` by position), those
// an entry may name wrongly, whose ids are to be read from the file: one that overlaps a
// chunk named otherwise (some bytes off, at a chunk of another stream; a writer's repeat
// names the very same chunk; one that reaches over several others is itself the doubtful
// one), that stands beside a room of a size the index leaves seldom (an entry some bytes
// off among filler), or that lies outside every movi list (`lists`, rising).
std::vector<bool> Doubtful_Chunks(std::span<const Named_Chunk> chunks,
                                  std::span<const std::size_t> order,
                                  std::span<const Movi_Span> lists);

// What the rooms between the named chunks hold.
struct Room_Findings {
    std::vector<Frame_Chunk> chunks;  // in the order they stand
    // The smallest frame chunk named that holds a picture, its header included.
    int64_t frame_bytes = 0;
};

// The frame chunks standing unnamed in the movi lists `lists` (rising) that hold frames the
// index names (`frames`), where the chunks it names of any stream (`frames` and `others`)
// leave room that can hold a frame chunk: before the first, between two, behind the last.
// Every chunk there is read and those whose id `is_frame` takes are found; nowhere else is
// the file read.
Room_Findings Frames_In_Rooms(Binary_File& file, int64_t file_length,
                              std::span<const Movi_Span> lists, std::vector<Named_Chunk> frames,
                              std::vector<Named_Chunk> others,
                              const std::function<bool(std::string_view)>& is_frame);

// The size the file gives the chunk whose header stands at `position` (from 0), where its
// id is one of printable characters.
std::optional<uint32_t> Size_In_File(Binary_File& file, int64_t position);

// How many times this process has looked at a chunk an index names, in the watch over the
// index and in the rooms read between the chunks: the measure of the work an opening does
// beyond reading, each chunk looked at a bounded number of times however long the file.
int64_t Named_Chunks_Looked_At();

// Watches the chunks an index names, in its own order, keeping a few sums and nothing
// else: whether they leave room where a frame chunk could stand unnamed. A writer's own
// index does not: its chunks stand one behind the other in each movi list, with filler of a
// few sizes, or the chunks of an unindexed stream, between them. Where the watch cannot
// tell, every room is looked at (Frames_In_Rooms).
class Room_Watch {
  public:
    // `lists`: the movi lists, rising, their ends within the file. With the `file`, a chunk
    // of another stream that reaches over the chunks behind it, or out of its list, is
    // taken at the size the file gives it (one entry's damaged size).
    explicit Room_Watch(std::span<const Movi_Span> lists, Binary_File* file = nullptr)
        : lists_(lists), file_(file) {}
    ~Room_Watch();
    Room_Watch(const Room_Watch&) = delete;
    Room_Watch& operator=(const Room_Watch&) = delete;
    // The next chunk the index names; `frame`: one of the video stream's. Called for every
    // entry of a long index: the common steps are inline.
    void chunk(int64_t position, uint32_t size, bool frame) {
        ++looked_at_;
        if (!alike_) return;
        // A writer's repeat names the chunk named last once more, under its own stream; an
        // entry of the other stream naming it names no chunk of its own.
        if (in_list_ && position == position_ && size == size_ && frame == frame_named_last_)
            return;
        if (!in_list_ || position >= lists_[list_].end) {
            open_list(position);
            if (!alike_) return;
        }
        // A writer may leave out the pad byte of an odd chunk.
        if (position < end_ - size_ % 2 && !other_named_wide(position)) return;
        if (position + 8 + int64_t{size} > lists_[list_].end &&
            !wide_in_file(position, size, frame))
            return;
        const int64_t chunk_end = position + 8 + int64_t{size};
        if (position > end_) {
            // Most rooms are of the size the room before was: counted here.
            if (looking_ == nullptr && last_size_ != nullptr &&
                last_size_->bytes == position - end_ && last_size_->times >= 2 &&
                last_size_->bytes + 1 < least_room()) {
                ++last_size_->times;
                skipped_below_ = std::max(skipped_below_, least_room());
            } else {
                gap(position, frame);
            }
        }
        if (frame) {
            if (size > 0 && looking_ == nullptr) sizes_.add(size);
            ++frames_;
            last_frame_named_ = std::max(last_frame_named_, position);
        } else {
            other_bytes_ = std::max(other_bytes_, Frame_Bytes(size));
            if (looking_ != nullptr) other(position, size);
        }
        position_ = position;
        size_ = size;
        end_ = chunk_end + size % 2;
        frame_named_last_ = frame;
    }
    // An entry that names no chunk of the file (beyond its end).
    void doubt() { alike_ = false; }
    // The chunks so far stand one behind the other: the rest are worth handing over.
    bool alike() const { return alike_; }
    // Calls `each(position, size, frame)` for every chunk the index names, in its order.
    using Chunk_Call = std::function<void(int64_t, uint32_t, bool)>;
    using Replay = std::function<void(const Chunk_Call&)>;
    // What the rooms that can hold a frame chunk (Least_Room) hold, and the chunks named of
    // another stream that are as large as a frame (a frame under another id), each chunk
    // there read once; the index is handed over again by `replay` where any room or such
    // chunk was seen, and nothing is read where none was. None where the watch cannot judge
    // (the chunks do not stand one behind the other, too few frames, rooms of too many
    // sizes, or a frame chunk named beside a room of a size that stands out is none, as an
    // entry some bytes off among filler names): every room is then judged, the doubtful
    // chunks read.
    std::optional<Room_Findings> look(Binary_File& file, int64_t file_length,
                                      const std::function<bool(std::string_view)>& is_frame,
                                      const Replay& replay);

  private:
    void open_list(int64_t position);
    void close_list();
    // Where the chunk named last, of another stream, reaches over the one at `position`: its
    // size as the file gives it, where that ends before `position`; else the chunks do not
    // stand one behind the other. Whether they do.
    bool other_named_wide(int64_t position);
    // Where a chunk reaches out of its list: `size` as the file gives it, where it is of
    // another stream and that ends within the list. Whether it does.
    bool wide_in_file(int64_t position, uint32_t& size, bool frame);
    // The size of the chunk at `position` as the file gives it.
    std::optional<uint32_t> size_in_file(int64_t position) const;
    // A room at the edge of a list, or between two chunks (`position`: the chunk behind it):
    // measured, or read while looking.
    void edge(int64_t from, int64_t to, bool after_odd);
    void gap(int64_t position, bool frame);
    void other(int64_t position, uint32_t size);
    // The measure of a frame: while the index is watched, every size named; once the rooms
    // are read, the sizes the writer gives (Frame_Sizes).
    Frame_Sizes::Measure frame_measure() const {
        return measured_ ? measure_ : sizes_.every_size();
    }
    int64_t frame_bytes() const { return frame_measure().smallest; }
    int64_t least_room() const {
        const Frame_Sizes::Measure measure = frame_measure();
        return Least_Room(frames_, measure.smallest, measure.widest);
    }
    // Reads the room where it can hold a frame chunk.
    void read_room(int64_t from, int64_t to, bool after_odd);
    // The room's bytes, a byte more behind an odd chunk whose writer left out the pad byte.
    static int64_t Room_Bytes(int64_t from, int64_t to, bool after_odd) {
        return to - from + (after_odd ? 1 : 0);
    }
    // Whether a frame chunk stands where the index names one.
    bool holds_frame(Binary_File& file, const std::function<bool(std::string_view)>& is_frame,
                     int64_t position) const;
    // Whether a frame chunk named beside a room of a size that stands out among those the
    // index leaves is none (an entry some bytes off among a writer's filler).
    bool beside_odd_room_is_none(Binary_File& file,
                                 const std::function<bool(std::string_view)>& is_frame);

    // A room between two chunks of a list, and the chunks beside it.
    struct Room_Seen {
        int64_t from = 0;
        int64_t to = 0;
        bool after_odd = false;
        int64_t before = 0;  // the chunk before it
        bool before_frame = false;
        bool after_frame = false;
    };
    // The sizes of the rooms left between two chunks of a list, each with how often it is
    // left and where it was left first (the sizes beyond those counted are only counted
    // together): a size that stands out tells an entry that may be some bytes off.
    struct Room_Size {
        int64_t bytes = 0;
        int64_t times = 0;
        std::array<Room_Seen, 2> seen{};
    };
    Room_Size* size_of(int64_t room);
    Room_Size* last_size_ = nullptr;  // the size found last: most rooms are of one size
    static constexpr std::size_t Room_Sizes = 8;
    std::array<Room_Size, Room_Sizes> room_sizes_{};
    std::size_t room_sizes_used_ = 0;
    int64_t other_room_sizes_ = 0;
    int64_t widest_room_ = 0;  // the largest room seen, at the edges of the lists too
    // The rooms seen that could hold a frame chunk when they were seen (a few: where they
    // are more, the index is handed over again), and the least room that would have been
    // read at the rooms passed: where the least room that can hold a frame is as large,
    // every room that can is among those noted.
    struct Noted_Room {
        int64_t from = 0;
        int64_t to = 0;
        bool after_odd = false;
    };
    static constexpr std::size_t Noted_Rooms = 256;
    std::vector<Noted_Room> noted_rooms_;
    bool noted_all_ = true;
    int64_t skipped_below_ = 0;
    void note(int64_t from, int64_t to, bool after_odd);
    // While the rooms are read: the file and what was found.
    struct Looking {
        Binary_File& file;
        Room_Source& source;
        const std::function<bool(std::string_view)>& is_frame;
        std::vector<Frame_Chunk> found;
    };
    Looking* looking_ = nullptr;
    std::span<const Movi_Span> lists_;
    Binary_File* file_ = nullptr;
    int64_t last_frame_named_ = -1;  // of the recording, the last frame chunk named
    bool alike_ = true;
    std::size_t list_ = 0;
    bool in_list_ = false;  // a chunk of the current list was named
    int64_t position_ = 0;  // of the chunk named last
    uint32_t size_ = 0;
    int64_t end_ = 0;  // where it ends, its pad byte included
    bool frame_named_last_ = false;
    int64_t frames_ = 0;
    Frame_Sizes sizes_;  // of the frame chunks named that hold a picture
    Frame_Sizes::Measure measure_;
    bool measured_ = false;
    int64_t other_bytes_ = 0;  // the largest chunk named of another stream
    int64_t looked_at_ = 0;    // chunks handed over, counted in Named_Chunks_Looked_At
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
// - Where the index already names as many frames as the file counts (`repeats_give_way`),
//   entries in a row that name one chunk, or each the chunk before its own, leave their
//   places to the unnamed chunks standing beside them: each repeat is paired with the
//   nearest unnamed chunk in file order, and the entries between the two take the chunks in
//   file order. A repeat with no unnamed chunk to pair is the writer's own.
// - Any other unnamed chunk is a frame of its own: it follows the entry whose chunk stands
//   nearest before it (the last in the index of those naming that chunk); before every
//   named chunk, it comes before the entry of the first.
// The index's own order is kept: entries that only change the order of the chunks stay as
// they are.
// `whole` says which entries name a whole frame chunk (the others that hold, hold a place
// in a damaged stretch): only those anchor the chunks behind them.
std::vector<Frame_Source> Frames_With_Unnamed(std::span<const int64_t> named,
                                              const std::vector<bool>& holds,
                                              const std::vector<bool>& whole,
                                              std::span<const int64_t> unnamed,
                                              bool repeats_give_way);

// The frame list of an index with the chunks no entry names at their places, as
// Frames_With_Unnamed gives it; `chunks` are the chunks and places it draws on.
struct Frame_Plan {
    std::vector<Frame_Chunk> chunks;
    std::vector<Frame_Source> frames;
};

// The frame list with the whole unnamed chunks `found` at their places. Where it still
// holds fewer frames than the index (or header) counts (`counted`), each damaged stretch
// among them keeps the places its own bytes have room for, at its own place in file order,
// all together no more than those missing; each is given as a damaged chunk at the stretch.
Frame_Plan Plan_Frames(std::span<const int64_t> named, const std::vector<bool>& holds,
                       const std::vector<Frame_Chunk>& found, int64_t counted);

}  // namespace avi_chunks
