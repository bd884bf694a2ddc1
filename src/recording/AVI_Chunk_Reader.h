#pragma once
// Reading an AVI file's chunk structure for the walks over it: chunk headers served from
// blocks read into memory (so that a walk over many small chunks costs no system call
// per step, and a run of zero bytes is passed in one go), and the RIFF lists of the file
// one behind the other (the first "AVI ", then the OpenDML "AVIX" continuations).
// Positions count from 1, as the file helper's do.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "recording/Binary_File.h"

namespace avi_chunks {

// An 8-byte chunk header: a four-character id and a 32-bit size.
struct Chunk_Header {
    std::string id;
    uint32_t size = 0;
};

// Bytes a write is about to put at a position (from 1): a reader given them reads the
// file as it will be after that write, which may make the file longer.
struct Planned_Bytes {
    int64_t position = 1;
    std::span<const uint8_t> bytes;
};

class Chunk_Walk_Reader {
  public:
    explicit Chunk_Walk_Reader(Binary_File& file, std::vector<Planned_Bytes> planned = {});

    // The file's length, taken once.
    int64_t length() const { return length_; }

    // The chunk header at the position; the caller checks that the file holds it.
    Chunk_Header header_at(int64_t position);
    // Bytes at the position; the caller checks that the file holds them.
    void bytes_at(int64_t position, std::span<uint8_t> out);
    // A chunk: an id of printable characters and data that the file holds.
    bool holds_chunk_at(int64_t position);
    // The first position at or after `position` that holds a byte other than zero; one
    // past the end of the file when there is none.
    int64_t zero_run_end(int64_t position);

  private:
    void load(int64_t position);

    Binary_File& file_;
    std::vector<Planned_Bytes> planned_;
    int64_t file_length_ = 0;
    int64_t length_ = 0;
    int64_t block_start_ = 0;
    std::vector<uint8_t> block_;
};

// One RIFF list of the file: where its header stands and where its data end (from 0).
struct Riff_List {
    int64_t header_pos = 0;
    int64_t end = 0;     // header_pos + 8 + its size field
    bool whole = false;  // the file holds all of it
    std::string form;    // "AVI " or "AVIX"; as the file gives it where damaged
    // Another list of the recording stands behind it: its movi list ends within it, whatever
    // the movi list's own size says.
    bool followed = false;
};

// The RIFF lists one behind the other, as far as each starts with "RIFF" and the form an
// AVI file gives it ("AVI " first, "AVIX" after), or, behind the first, with one of the
// two damaged and its movi list first; the walk stops at the first that does not, and
// after one that runs past the end of the file.
std::vector<Riff_List> Riff_Lists(Chunk_Walk_Reader& reader);

// The walk that finds the file's top-level chunks: from byte 13 while the position is
// below the first RIFF size, then over the chunks of each OpenDML continuation list. Each
// chunk's header is handed over with its position (from 1). The walk moves on by a
// chunk's size without pad byte, except where the file shows that the pad byte is there;
// it passes runs of zero bytes in one step and reads no header past the end of the file.
using Each_Chunk = std::function<void(int64_t position, const Chunk_Header& header)>;
void Walk_Top_Chunks(Chunk_Walk_Reader& reader, const Each_Chunk& each);

// A chunk whose size runs past the end of the file: its header and where it stands (from 0).
struct Cut_Chunk {
    int64_t position = 0;
    Chunk_Header header;
};

// A chunk header read in a stretch of a movi list that ends before `to` (positions from
// 0): an id of printable characters and a chunk whose data end within the stretch, or a
// list ("LIST", "RIFF") whose type stands within it, gone into whatever its size says (a
// list of a capture never closed, or one whose size is damaged).
struct Room_Header {
    std::string id;
    uint32_t size = 0;
    bool list = false;
};
std::optional<Room_Header> Read_Room_Header(Binary_File& file, int64_t file_length, int64_t p,
                                            int64_t to);

// How many headers of rooms the index leaves this process has read (Room_Source): the
// measure of what an opening reads beyond the index, however the bytes are reached.
int64_t Room_Headers_Read();

// Called with the position (from 0) of each room header about to be read, process-wide: a
// test cuts the file there, between two reads of a walk. Gives back the one it replaces;
// an empty one watches nothing.
using Room_Read_Watch = std::function<void(int64_t position)>;
Room_Read_Watch Watch_Room_Reads(Room_Read_Watch watch);

// Where the headers of many rooms are read from: the file, through read calls. A few rooms
// far apart are read as they are, no more of the file taken in than their headers; once
// the rooms come close behind one another (filler behind every chunk), the file is read a
// block at a time, so that a walk over many small rooms costs no system call per room.
// The file is never mapped: another program may cut it short while it is read, and bytes
// it no longer holds are refused as a read past its end. Positions from 0.
class Room_Source {
  public:
    Room_Source(Binary_File& file, int64_t file_length);

    Binary_File& file() { return file_; }
    int64_t length() const { return length_; }
    // The header read at `p`, as Read_Room_Header reads it.
    std::optional<Room_Header> header(int64_t p, int64_t to);
    // The room [from, to) is one whole filler chunk ("JUNK"), as writers that align their
    // chunks leave behind each: nothing else can stand in it. Told only where the room comes
    // in a run of close rooms, from the block read; false elsewhere (the room is walked).
    bool filler_fills(int64_t from, int64_t to);

  private:
    // Rooms this close behind the one read before, this many in a row, are read by block
    // (a few close rooms, as at the boundary of two RIFF lists, are not).
    static constexpr int64_t Dense_Rooms = 64 << 10;
    static constexpr int Dense_Run = 16;
    static constexpr int64_t Block_Size = 256 << 10;
    // Notes a room read at `p`; true where it comes in a run of close rooms.
    bool dense(int64_t p);
    // The `held` bytes at `p` from the block, the block read anew from `p` where it does not
    // hold them; false where the file no longer holds them all.
    bool from_block(int64_t p, std::span<uint8_t> bytes);

    Binary_File& file_;
    int64_t length_;
    std::vector<uint8_t> block_;  // the file's bytes from block_start_
    int64_t block_start_ = 0;
    int64_t last_read_ = -1;  // where a header was read last
    int close_run_ = 0;       // rooms read close behind one another
};

// A stream chunk's id and size that chunks walked whole before gave. Found past damaged
// bytes with nothing readable behind it, a chunk of that id and that exact size stands for
// itself: a whole frame between two damaged stretches keeps its place. A look-alike in
// damaged bytes matches both only by rare chance.
using Known_Chunk = std::function<bool(std::string_view id, uint32_t size)>;

// Where the chunks of a movi list can be read again behind a damaged header at `p`, before
// `to`: behind the damaged chunk itself where only its id is damaged (its size leads to a
// chunk that can be read, or to `to`), else at the next chunk of a movi list's kind (a
// stream's, an index, filler, a list) whose size leads on the same way, or that `known`
// knows, searched for up to 16 MB; `to` where none is found.
int64_t Next_Readable_Chunk(Binary_File& file, int64_t file_length, int64_t p, int64_t to,
                            const Known_Chunk& known = {});

// The walk over a movi list whose data (its "movi" code) begin at `movi` and end before
// `end` (positions from 0; the end is bounded by the file's length, given): the chunks in
// it, "rec " lists (and any list header, "RIFF" too) entered, each handed over with its header's
// position (from 0) as far as the file holds it whole. The walk stops at the first chunk the file
// does not hold whole (given back). At a header whose id is no four printable characters it stops
// too (what follows is lost with it), or, with `resync`, goes on at the next chunk it can read
// (or one of the id and size of the stream chunks it read whole before), as it does behind a
// chunk whose size runs past the end of the file where chunks that can be read stand behind it.
// Frame chunks are large: each header is read on its own.
std::optional<Cut_Chunk> Walk_Movi_Chunks(Binary_File& file, int64_t file_length, int64_t movi,
                                          int64_t end, const Each_Chunk& each, bool resync = false);

// The RIFF lists one behind the other as Riff_Lists finds them, each header read on its
// own: a file has few of them, each of up to 1 GB.
std::vector<Riff_List> Riff_List_Headers(Binary_File& file, int64_t file_length);

// The movi list of a RIFF list: where its "movi" code stands and where its data end (from
// 0; the end as its size says, which may run past the end of the file).
struct Movi_List {
    int64_t movi = 0;
    int64_t end = 0;
};
// The first "LIST movi" among the chunks of the RIFF list, found header by header; where
// another list of the recording follows, it ends within its own.
std::optional<Movi_List> Riff_Movi_List(Binary_File& file, int64_t file_length,
                                        const Riff_List& riff);

// The walk over the movi list of a RIFF list (the first "LIST movi" among its chunks, found
// header by header), as Walk_Movi_Chunks walks it; a size the writer never wrote (past the
// end of the file) is taken as running to the end of the file.
std::optional<Cut_Chunk> Walk_Riff_Movi_Chunks(Binary_File& file, int64_t file_length,
                                               const Riff_List& riff, const Each_Chunk& each,
                                               bool resync = false);

}  // namespace avi_chunks
