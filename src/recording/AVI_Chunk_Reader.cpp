#include "recording/AVI_Chunk_Reader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace avi_chunks {
namespace {

constexpr int64_t Walk_Block_Size = 256 * 1024;
constexpr std::size_t Max_Riff_Lists = 100'000;

uint32_t Walk_le32(std::span<const uint8_t> bytes, std::size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

constexpr int64_t Header_Size = 8;
// How far a damaged stretch is searched for the next chunk that can be read. A writer's
// chunks stand no further apart than its largest chunk (a PAL DV frame, 144,000 bytes), so
// an intact file never sits near this edge; a damaged run of more than a hundred DV frames
// leaves the frames behind it to the walk of the next list or to the counts.
constexpr int64_t Search_Reach = 16 << 20;
constexpr int64_t Search_Block = 64 << 10;

bool Printable(std::string_view id) {
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// An id a chunk of a movi list may have: a stream's ("00dc", "01wb"), an index's ("ix00"),
// filler, a list. Where the file is searched for the next chunk, only these are taken.
bool Movi_Id(std::string_view id) {
    return (Digit(id[0]) && Digit(id[1]) && Printable(id.substr(2))) ||
           (id.substr(0, 2) == "ix" && Digit(id[2]) && Digit(id[3])) || id == "JUNK" ||
           id == "LIST" || id == "RIFF";
}

// The ids and sizes of the last chunks a walk met whole, each as one key: a camera's
// stream chunks follow one another in a short round (a frame, its sound), so the last
// few hold every id and size of the recording's own chunks. One store a chunk: the walk
// reads 90,000 frames and their sound.
class Recent_Chunks {
  public:
    static uint64_t Key(std::string_view id, uint32_t size) {
        uint64_t key = 0;
        for (const char c : id) key = key << 8 | static_cast<uint8_t>(c);
        return key << 32 | size;
    }
    void add(std::string_view id, uint32_t size) { keys_[next_++ % keys_.size()] = Key(id, size); }
    // A stream's chunk (two digits, then its kind) of that id and that size, not empty: an
    // index's header gives a stream's id and zeros behind it.
    bool has(std::string_view id, uint32_t size) const {
        if (!Digit(id[0]) || !Digit(id[1]) || size == 0) return false;
        return std::ranges::find(keys_, Key(id, size)) != keys_.end();
    }

  private:
    std::array<uint64_t, 8> keys_{};  // 0: none (an id of printable characters is never 0)
    std::size_t next_ = 0;
};

// Whether a chunk stands at `p`, or the stretch ends there: one that can be read, or one
// with the id of a movi list's chunk whose size is damaged in turn (the walk tells that
// stretch on its own; the chunk before it is whole).
bool Readable_Or_End(Binary_File& file, int64_t length, int64_t p, int64_t to) {
    if (p == to) return true;
    if (p + Header_Size > std::min(to, length)) return false;
    if (Read_Room_Header(file, length, p, to)) return true;
    std::array<uint8_t, 4> id{};
    file.read_at(p + 1, id);
    return Movi_Id(std::string_view(reinterpret_cast<const char*>(id.data()), id.size()));
}

// The bytes read for a RIFF list: its header (id, size, form) and the header of its first
// chunk with that chunk's list type.
constexpr std::size_t Riff_Header_Bytes = 24;

// A list behind the first whose id or whose form is damaged is still the recording's
// continuation where it stands where the next list stands, gives the other of the two as
// a continuation's and holds its movi list first, as a capture writes it.
bool Continues_Damaged(std::span<const uint8_t, Riff_Header_Bytes> header) {
    const auto text = [&](std::size_t at) {
        return std::string_view(reinterpret_cast<const char*>(header.data()) + at, 4);
    };
    return (text(0) == "RIFF" || text(8) == "AVIX") && text(12) == "LIST" && text(20) == "movi";
}

// The RIFF lists one behind the other in a file of that length, the bytes of each list's
// header and first chunk header (Riff_Header_Bytes, zeros beyond the end of the file) given
// by `header_at` for its position (from 0).
template <typename Read_Header>
std::vector<Riff_List> Riff_Lists_Of(int64_t length, Read_Header header_at) {
    std::vector<Riff_List> lists;
    for (int64_t at = 0; at + 12 <= length && lists.size() < Max_Riff_Lists;) {
        const std::array<uint8_t, Riff_Header_Bytes> header = header_at(at);
        const std::string_view id(reinterpret_cast<const char*>(header.data()), 4);
        const std::string_view form(reinterpret_cast<const char*>(header.data()) + 8, 4);
        const uint32_t size = Walk_le32(header, 4);
        const bool riff = lists.empty()
                              ? id == "RIFF" && form == "AVI "
                              : (id == "RIFF" && form == "AVIX") || Continues_Damaged(header);
        if (!riff || size < 4) break;
        const int64_t end = at + 8 + int64_t{size};
        if (!lists.empty()) lists.back().followed = true;
        lists.push_back({at, end, end <= length, std::string(form)});
        if (end > length) break;
        at = end + (size % 2);
    }
    return lists;
}

}  // namespace

Chunk_Walk_Reader::Chunk_Walk_Reader(Binary_File& file, std::vector<Planned_Bytes> planned)
    : file_(file),
      planned_(std::move(planned)),
      file_length_(file.length()),
      length_(file_length_) {
    for (const Planned_Bytes& write : planned_) {
        length_ = std::max(length_, write.position - 1 + static_cast<int64_t>(write.bytes.size()));
    }
}

Chunk_Header Chunk_Walk_Reader::header_at(int64_t position) {
    std::array<uint8_t, 8> bytes{};
    bytes_at(position, bytes);
    return {std::string(reinterpret_cast<const char*>(bytes.data()), 4), Walk_le32(bytes, 4)};
}

bool Chunk_Walk_Reader::holds_chunk_at(int64_t position) {
    if (position < 1 || position + 7 > length_) return false;
    const Chunk_Header header = header_at(position);
    return std::all_of(header.id.begin(), header.id.end(),
                       [](char c) { return c >= 0x20 && c <= 0x7E; }) &&
           position + 7 + int64_t{header.size} <= length_;
}

int64_t Chunk_Walk_Reader::zero_run_end(int64_t position) {
    while (position >= 1 && position <= length_) {
        load(position);
        const auto at = static_cast<std::size_t>(position - block_start_);
        const auto begin = block_.begin() + static_cast<std::ptrdiff_t>(at);
        const auto found = std::find_if(begin, block_.end(), [](uint8_t b) { return b != 0; });
        position += found - begin;
        if (found != block_.end()) return position;
    }
    return length_ + 1;
}

void Chunk_Walk_Reader::bytes_at(int64_t position, std::span<uint8_t> out) {
    for (std::size_t done = 0; done < out.size();) {
        const int64_t at = position + static_cast<int64_t>(done);
        load(at);
        const auto offset = static_cast<std::size_t>(at - block_start_);
        const std::size_t n = std::min(out.size() - done, block_.size() - offset);
        std::copy_n(block_.begin() + static_cast<std::ptrdiff_t>(offset), n,
                    out.begin() + static_cast<std::ptrdiff_t>(done));
        done += n;
    }
}

void Chunk_Walk_Reader::load(int64_t position) {
    if (position >= block_start_ && position < block_start_ + static_cast<int64_t>(block_.size())) {
        return;
    }
    // Reading past the end fails in the file helper, as a direct read would.
    block_start_ = position;
    block_.assign(
        static_cast<std::size_t>(std::clamp<int64_t>(length_ - position + 1, 1, Walk_Block_Size)),
        0);
    const int64_t block_end = position + static_cast<int64_t>(block_.size());
    if (planned_.empty() || position > length_) {
        file_.read_at(position, block_);
    } else if (position <= file_length_) {
        const int64_t from_file = std::min(block_end, file_length_ + 1) - position;
        file_.read_at(position, std::span(block_).first(static_cast<std::size_t>(from_file)));
    }
    for (const Planned_Bytes& write : planned_) {
        const int64_t from = std::max(write.position, position);
        const int64_t to =
            std::min(write.position + static_cast<int64_t>(write.bytes.size()), block_end);
        if (from < to) {
            std::copy(write.bytes.begin() + (from - write.position),
                      write.bytes.begin() + (to - write.position),
                      block_.begin() + (from - position));
        }
    }
}

std::vector<Riff_List> Riff_Lists(Chunk_Walk_Reader& reader) {
    const int64_t length = reader.length();
    return Riff_Lists_Of(length, [&](int64_t at) {
        std::array<uint8_t, Riff_Header_Bytes> header{};
        reader.bytes_at(at + 1, std::span(header).first(static_cast<std::size_t>(
                                    std::min<int64_t>(header.size(), length - at))));
        return header;
    });
}

void Walk_Top_Chunks(Chunk_Walk_Reader& reader, const Each_Chunk& each) {
    const int64_t length = reader.length();
    constexpr int64_t header_size = 8;
    // Walks the chunks from position p while p is below `limit`.
    const auto walk = [&](int64_t p, int64_t limit) {
        // Every step moves on by at least a chunk header, and no header is read past the
        // end of the file, so the walk ends whatever the sizes say.
        while (p < limit && p + header_size - 1 <= length) {
            const Chunk_Header header = reader.header_at(p);
            if (header.size == 0 && header.id == std::string(4, '\0')) {
                // Zero bytes read as empty chunks of 8 bytes each: a run of them is passed
                // in one step, to where the walk would have come out.
                const int64_t run = reader.zero_run_end(p) - p;
                p += std::max<int64_t>(1, run / header_size) * header_size;
                continue;
            }
            each(p, header);
            // A chunk of odd size is followed by the RIFF pad byte; files that leave it out
            // are followed where the next chunk really begins.
            int64_t next = p + header_size + header.size;
            if (header.size % 2 != 0) {
                if (reader.holds_chunk_at(next + 1) || !reader.holds_chunk_at(next)) ++next;
            }
            p = next;
        }
    };
    if (length < 12) return;
    std::array<uint8_t, 12> riff{};
    reader.bytes_at(1, riff);
    walk(13, Walk_le32(riff, 4));
    // An OpenDML file goes on in "RIFF AVIX" lists behind the first; chunks appended to
    // the last of them are found there.
    for (const Riff_List& list : Riff_Lists(reader)) {
        if (list.header_pos == 0) continue;
        walk(list.header_pos + 13, list.end - 6);
    }
}

namespace {

// A room's header from the bytes read at `p` (`held` of them, those the stretch before `to`
// and the file hold).
std::optional<Room_Header> Room_Header_Of(std::span<const uint8_t, Header_Size + 4> bytes,
                                          std::size_t held, int64_t p, int64_t to) {
    std::optional<Room_Header> header;
    const std::string_view id(reinterpret_cast<const char*>(bytes.data()), 4);
    const uint32_t size = Walk_le32(bytes, 4);
    const bool list = (id == "LIST" || id == "RIFF") && held == bytes.size() && size >= 4;
    if (!Printable(id) || (!list && p + Header_Size + int64_t{size} > to)) return header;
    header.emplace(Room_Header{std::string(id), size, list});
    return header;
}

}  // namespace

std::optional<Room_Header> Read_Room_Header(Binary_File& file, int64_t file_length, int64_t p,
                                            int64_t to) {
    if (p < 0 || p + Header_Size > std::min(to, file_length)) return std::nullopt;
    std::array<uint8_t, Header_Size + 4> bytes{};
    const auto held =
        static_cast<std::size_t>(std::min<int64_t>(bytes.size(), std::min(to, file_length) - p));
    file.read_at(p + 1, std::span(bytes).first(held));
    return Room_Header_Of(bytes, held, p, to);
}

namespace {
std::atomic<int64_t> Room_Headers{0};
Room_Read_Watch& Room_Watcher() {
    static Room_Read_Watch watch;
    return watch;
}
}  // namespace

int64_t Room_Headers_Read() {
    return Room_Headers.load(std::memory_order_relaxed);
}

Room_Read_Watch Watch_Room_Reads(Room_Read_Watch watch) {
    std::swap(Room_Watcher(), watch);
    return watch;
}

Room_Source::Room_Source(Binary_File& file, int64_t file_length)
    : file_(file), length_(file_length) {}

bool Room_Source::dense(int64_t p) {
    const bool close_behind = last_read_ >= 0 && p >= last_read_ && p - last_read_ < Dense_Rooms;
    last_read_ = p;
    close_run_ = close_behind ? close_run_ + 1 : 0;
    return close_run_ >= Dense_Run;
}

bool Room_Source::from_block(int64_t p, std::span<uint8_t> bytes) {
    const auto size = static_cast<int64_t>(bytes.size());
    if (p < block_start_ || p + size > block_start_ + static_cast<int64_t>(block_.size())) {
        block_start_ = p;
        block_.resize(static_cast<std::size_t>(std::min(Block_Size, length_ - p)));
        block_.resize(file_.read_up_to(p + 1, block_));
        if (static_cast<int64_t>(block_.size()) < size) return false;
    }
    std::copy_n(block_.begin() + (p - block_start_), bytes.size(), bytes.begin());
    return true;
}

bool Room_Source::filler_fills(int64_t from, int64_t to) {
    if (from < 0 || to > length_ || to - from < Header_Size) return false;
    Room_Headers.fetch_add(1, std::memory_order_relaxed);
    if (const Room_Read_Watch& watch = Room_Watcher()) watch(from);
    std::array<uint8_t, Header_Size> bytes{};
    if (!dense(from) || !from_block(from, bytes)) return false;
    const int64_t size = Walk_le32(bytes, 4);
    return std::equal(bytes.begin(), bytes.begin() + 4, "JUNK") &&
           Header_Size + size + size % 2 == to - from;
}

std::optional<Room_Header> Room_Source::header(int64_t p, int64_t to) {
    Room_Headers.fetch_add(1, std::memory_order_relaxed);
    if (const Room_Read_Watch& watch = Room_Watcher()) watch(p);
    const bool by_block = dense(p);
    if (p < 0 || p + Header_Size > std::min(to, length_)) return std::nullopt;
    std::array<uint8_t, Header_Size + 4> bytes{};
    const auto held =
        static_cast<std::size_t>(std::min<int64_t>(bytes.size(), std::min(to, length_) - p));
    // Bytes the file no longer holds are read through it once more, which refuses them.
    if (!by_block || !from_block(p, std::span(bytes).first(held)))
        return Read_Room_Header(file_, length_, p, to);
    return Room_Header_Of(bytes, held, p, to);
}

int64_t Next_Readable_Chunk(Binary_File& file, int64_t file_length, int64_t p, int64_t to,
                            const Known_Chunk& known) {
    std::array<uint8_t, Header_Size> own{};
    if (p + Header_Size <= std::min(to, file_length)) {
        file.read_at(p + 1, own);
        const int64_t size = Walk_le32(own, 4);
        for (const int64_t end : {p + Header_Size + size + size % 2, p + Header_Size + size}) {
            if (end > p + Header_Size && end <= to && Readable_Or_End(file, file_length, end, to))
                return end;
        }
    }
    const int64_t reach = std::min({to, file_length, p + Search_Reach});
    std::vector<uint8_t> block;
    for (int64_t from = p + 1; from + Header_Size <= reach;) {
        const int64_t upto = std::min(reach, from + Search_Block + Header_Size);
        block.resize(static_cast<std::size_t>(upto - from));
        file.read_at(from + 1, block);
        for (std::size_t at = 0; at + Header_Size <= block.size(); ++at) {
            const std::string_view id(reinterpret_cast<const char*>(block.data()) + at, 4);
            if (!Movi_Id(id)) continue;
            const int64_t q = from + static_cast<int64_t>(at);
            if (id == "LIST" || id == "RIFF") {
                if (const std::optional<Room_Header> list =
                        Read_Room_Header(file, file_length, q, to);
                    list && list->list)
                    return q;
                continue;
            }
            const int64_t size = Walk_le32(block, at + 4);
            const int64_t end = q + Header_Size + size;
            if (end > to) continue;
            if ((known && known(id, static_cast<uint32_t>(size))) ||
                Readable_Or_End(file, file_length, end + size % 2, to) ||
                Readable_Or_End(file, file_length, end, to))
                return q;
        }
        from = upto - Header_Size + 1;
    }
    return to;
}

std::optional<Cut_Chunk> Walk_Movi_Chunks(Binary_File& file, int64_t file_length, int64_t movi,
                                          int64_t end, const Each_Chunk& each, bool resync) {
    constexpr int64_t header_size = 8;
    end = std::min(end, file_length);
    std::array<uint8_t, header_size + 4> bytes{};  // with a list's type
    Recent_Chunks walked;
    const Known_Chunk known = [&](std::string_view id, uint32_t size) {
        return walked.has(id, size);
    };
    for (int64_t p = movi + 4; p + header_size <= end;) {
        const auto held = static_cast<std::size_t>(std::min<int64_t>(bytes.size(), end - p));
        file.read_at(p + 1, std::span(bytes).first(held));
        Chunk_Header header{std::string(reinterpret_cast<const char*>(bytes.data()), 4),
                            Walk_le32(bytes, 4)};
        if (!Printable(header.id)) {
            if (!resync) break;
            p = Next_Readable_Chunk(file, file_length, p, end, known);
            continue;
        }
        // Into a list: a "rec " list, or a list header met in damaged bytes ("RIFF" too, as
        // the search for the next chunk takes it), whose chunks are judged one by one.
        if ((header.id == "LIST" || header.id == "RIFF") && header.size >= 4 &&
            held == bytes.size()) {
            p += header_size + 4;
            continue;
        }
        const int64_t data_end = p + header_size + int64_t{header.size};
        if (data_end > file_length) {
            // A size that runs past the end of the file with chunks that can be read behind
            // it is damaged, not cut by the end: the walk goes on there.
            const int64_t resume =
                resync ? Next_Readable_Chunk(file, file_length, p, end, known) : end;
            if (resume < end) {
                p = resume;
                continue;
            }
            return Cut_Chunk{p, std::move(header)};
        }
        each(p, header);
        walked.add(header.id, header.size);
        p = data_end + (header.size % 2);
        // A writer that leaves out the pad byte of an odd chunk: the next chunk stands a
        // byte earlier, where none can be read behind the pad; where none can be read at
        // either place and no id stands behind the pad, a damaged stretch begins at once.
        if (header.size % 2 != 0 && p + header_size <= end &&
            !Read_Room_Header(file, file_length, p, end)) {
            std::array<uint8_t, 4> id{};
            file.read_at(p + 1, id);
            if (Read_Room_Header(file, file_length, data_end, end) ||
                !Printable({reinterpret_cast<const char*>(id.data()), id.size()}))
                p = data_end;
        }
    }
    return std::nullopt;
}

std::vector<Riff_List> Riff_List_Headers(Binary_File& file, int64_t file_length) {
    return Riff_Lists_Of(file_length, [&](int64_t at) {
        std::array<uint8_t, Riff_Header_Bytes> header{};
        file.read_at(at + 1, std::span(header).first(static_cast<std::size_t>(
                                 std::min<int64_t>(header.size(), file_length - at))));
        return header;
    });
}

std::optional<Movi_List> Riff_Movi_List(Binary_File& file, int64_t file_length,
                                        const Riff_List& riff) {
    constexpr int64_t header_size = 8;
    for (int64_t p = riff.header_pos + 12;
         p + header_size + 4 <= std::min(riff.end, file_length);) {
        std::array<uint8_t, header_size + 4> bytes{};  // with the list's type
        file.read_at(p + 1, bytes);
        const std::string_view id(reinterpret_cast<const char*>(bytes.data()), 4);
        const std::string_view type(reinterpret_cast<const char*>(bytes.data()) + 8, 4);
        const uint32_t size = Walk_le32(bytes, 4);
        const int64_t end = p + header_size + int64_t{size};
        if (id == "LIST" && size >= 4 && type == "movi")
            return Movi_List{p + header_size, riff.followed ? std::min(end, riff.end) : end};
        // A list whose size runs past its RIFF list is damaged: the chunks in it are walked
        // one by one, and the movi list may stand among them.
        if (id == "LIST" && size >= 4 && end > riff.end) {
            p += header_size + 4;
            continue;
        }
        p += header_size + int64_t{size} + (size % 2);
    }
    return std::nullopt;
}

std::optional<Cut_Chunk> Walk_Riff_Movi_Chunks(Binary_File& file, int64_t file_length,
                                               const Riff_List& riff, const Each_Chunk& each,
                                               bool resync) {
    const std::optional<Movi_List> movi = Riff_Movi_List(file, file_length, riff);
    if (!movi) return std::nullopt;
    return Walk_Movi_Chunks(file, file_length, movi->movi, movi->end, each, resync);
}

}  // namespace avi_chunks
