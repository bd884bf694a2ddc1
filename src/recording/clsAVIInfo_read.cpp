// The header walk of the AVI information reader.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/Helper_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_files.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/ansi_code_page.h"
#include "platform/vb_error.h"
#include "recording/clsAVIInfo.h"

namespace {

// Chunk codes as the file stores them, first character in the lowest byte.
constexpr uint32_t fourcc(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
}

uint32_t le32u(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}
int32_t le32(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<int32_t>(le32u(bytes, at));
}
uint16_t le16u(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
int16_t le16(std::span<const uint8_t> bytes, std::size_t at) {
    return static_cast<int16_t>(le16u(bytes, at));
}
void put_le32(std::span<uint8_t> bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The size of the fixed start of an AVI file: RIFF header, the "hdrl" list header, the
// "avih" chunk header and the 56-byte main header.
constexpr int64_t Header_area = 12 + 12 + 8 + 56;
constexpr std::size_t Main_header_at = 32;

// More chunks than any AVI header area holds; a walk that gets this far is walking
// through damaged or hostile data and ends.
constexpr int Max_chunks = 1'000'000;
// INFO texts are names and comments; a longer one is cut here.
constexpr int64_t Max_info_text = 64 * 1024;

// The file read through a window, so that walking many small chunks costs no system call
// each; nothing is ever read outside the file.
class Bounded_File {
  public:
    explicit Bounded_File(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) platform::raise_error(platform::vb_err::Path_file_access_error);
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        size_ = end < 0 ? 0 : end;
    }
    ~Bounded_File() { ::close(fd_); }
    Bounded_File(const Bounded_File&) = delete;
    Bounded_File& operator=(const Bounded_File&) = delete;

    int64_t size() const { return size_; }

    // Bytes left in the file from the offset on.
    int64_t remaining(int64_t offset) const { return std::max<int64_t>(0, size_ - offset); }

    // Fills `out` from the offset, as far as the file reaches; the rest is zeroed. Gives
    // the number of bytes read.
    std::size_t read(int64_t offset, std::span<uint8_t> out) {
        std::fill(out.begin(), out.end(), uint8_t{0});
        const auto wanted = static_cast<std::size_t>(
            std::min<int64_t>(static_cast<int64_t>(out.size()), remaining(offset)));
        if (wanted == 0) return 0;
        if (wanted > window_.size()) return read_direct(offset, out.first(wanted));
        if (offset < window_start_ || offset + static_cast<int64_t>(wanted) >
                                          window_start_ + static_cast<int64_t>(window_length_)) {
            window_start_ = offset;
            window_length_ = read_direct(offset, window_);
        }
        const auto at = static_cast<std::size_t>(offset - window_start_);
        const std::size_t got = std::min(wanted, window_length_ - std::min(at, window_length_));
        std::memcpy(out.data(), window_.data() + at, got);
        return got;
    }

  private:
    std::size_t read_direct(int64_t offset, std::span<uint8_t> out) {
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::pread(fd_, out.data() + done, out.size() - done,
                                      static_cast<off_t>(offset + static_cast<int64_t>(done)));
            if (n < 0) platform::raise_error(platform::vb_err::Path_file_access_error);
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

    int fd_ = -1;
    int64_t size_ = 0;
    std::array<uint8_t, 64 * 1024> window_{};
    int64_t window_start_ = 0;
    std::size_t window_length_ = 0;
};

}  // namespace

bool clsAVIInfo::ReadFile(std::string_view path) {
    mTrace::Trace("*clsAVIInfo ReadFile, begin");
    int32_t line = 0;
    bool result = false;
    try {
        result = read_file(path, line);
    } catch (...) {
        ClearInfo();
        if (!Module_vek_Globals::b_Compiled) throw;
        const auto failure = Helper_Trap::failure_of(std::current_exception());
        Helper_Trap::show_message(failure.number == platform::vb_err::Path_file_access_error
                                      ? std::string("Access error!")
                                      : failure.description + std::to_string(failure.number) +
                                            std::to_string(line) +
                                            "ReadFile of Class Module clsAVIInfo");
        result = false;
    }
    mTrace::Trace("*clsAVIInfo ReadFile, end");
    return result;
}

bool clsAVIInfo::read_file(std::string_view path, int32_t& line) {
    line = 10;
    ClearInfo();
    line = 20;
    const int64_t size = Non_dependant::File_Size(path);
    if (size == 0) {
        raise_ReadError("File not found or contains no data!");
        return false;
    }
    line = 30;
    auto file = std::make_unique<Bounded_File>(std::string(path));
    std::array<uint8_t, Header_area> head{};
    file->read(0, head);
    aviinfo_addr_ = static_cast<int32_t>(Main_header_at) + 1;

    line = 40;
    if (file->size() < Header_area || le32u(head, 0) != fourcc("RIFF") ||
        le32u(head, 8) != fourcc("AVI ") || le32u(head, 12) != fourcc("LIST") ||
        le32u(head, 20) != fourcc("hdrl") || le32u(head, 24) != fourcc("avih")) {
        avi_valid_ = false;
        raise_ReadError("Incorrect AVI header");
        return false;
    }
    avi_valid_ = true;
    riff_size_ = le32(head, 4);
    const std::span<const uint8_t> main_header = std::span(head).subspan(Main_header_at);
    const int32_t micro_sec_per_frame = le32(main_header, 0);
    const int32_t total_frames = le32(main_header, 16);
    const int32_t streams = le32(main_header, 24);
    const int32_t suggested_buffer = le32(main_header, 28);

    line = 50;
    int64_t pos = Header_area;  // offset of the chunk header, counted from 0
    int32_t info_count = 0;     // bytes of the INFO list not yet walked
    uint32_t stream_type = 0;
    uint32_t stream_handler = 0;
    // Where the lists the walk is in end, the innermost last; the walk starts inside the
    // header list. A chunk whose size runs past the end of the list it stands in (a size
    // damaged) is followed by what stands behind the list, when the file holds the list.
    std::vector<int64_t> lists_end{20 + int64_t{le32u(head, 16)}};
    // The recording's movi list is the first that stands in no other list: one that bytes
    // behind the end of the RIFF list seem to hold (the remains of a longer file written
    // over) comes after it. The first one inside another list is taken only where none
    // stands free (a header list whose size runs past it).
    int32_t nested_movie = 0;
    int chunks = 0;
    do {
        while (!lists_end.empty() && pos >= lists_end.back()) lists_end.pop_back();
        std::array<uint8_t, 8> header{};
        if (file->read(pos, header) < header.size()) break;  // no whole chunk header left
        if (++chunks > Max_chunks || pos + 12 > std::numeric_limits<int32_t>::max()) {
            raise_ReadError("File too large to parse");
            break;
        }
        const uint32_t code = le32u(header, 0);
        const int32_t chunk_size = le32(header, 4);
        int64_t rounded = (static_cast<int64_t>(chunk_size) + 1) / 2 * 2;
        // A chunk whose size runs past the end of the list it stands in (a size damaged,
        // however large) is followed by what stands behind the list, when the file holds
        // the list; elsewhere a size beyond 2 GB ends the walk (all but -1 and -2, walked
        // as 0).
        if (const int64_t size = (int64_t{le32u(header, 4)} + 1) / 2 * 2;
            !lists_end.empty() && pos + 8 + size > lists_end.back() &&
            lists_end.back() <= file->size()) {
            rounded = std::max<int64_t>(0, lists_end.back() - pos - 8);
        } else if (rounded < 0) {
            break;
        }
        // Positions stay below 2^31: a chunk reaching that far ends the walk.
        const bool too_large = !((int64_t{1} << 31) - (pos + 2) > rounded);
        const int64_t data = pos + 8;
        // The bytes of the chunk's data that the file holds.
        const int64_t in_file = std::min(rounded, file->remaining(data));
        int64_t next = pos + 8 + rounded;

        std::array<uint8_t, 4> type{};
        if (code == fourcc("LIST")) file->read(data, type);
        const bool is_movi = code == fourcc("LIST") && le32u(type, 0) == fourcc("movi");
        const bool is_list = code == fourcc("LIST") && chunk_size >= 4;
        if (is_movi) {
            if (!lists_end.empty()) {
                if (nested_movie == 0) nested_movie = static_cast<int32_t>(data);
            } else if (movie_offset_ == 0) {
                movie_offset_ = static_cast<int32_t>(data);  // frame data is never read
            }
            // A capture that ended without closing its file has not written the list's
            // size: the list runs to the end of the file.
            if (chunk_size < 4) next = file->size();
        } else if (is_list) {
            next = pos + 12;  // walk into the list
            lists_end.push_back(std::min(pos + 8 + rounded,
                                         lists_end.empty() ? pos + 8 + rounded : lists_end.back()));
            if (le32u(type, 0) == fourcc("INFO")) info_count = chunk_size - 4;
        } else if (code == fourcc("strh")) {
            std::array<uint8_t, 8> fields{};
            file->read(data, std::span(fields).first(static_cast<std::size_t>(
                                 std::min<int64_t>(in_file, fields.size()))));
            stream_type = le32u(fields, 0);
            stream_handler = le32u(fields, 4);
        } else if (code == fourcc("strf")) {
            if (stream_type == fourcc("vids")) {
                has_video_ = true;
                video_codec_ = LongToFourCC(static_cast<int32_t>(stream_handler));
                file->read(data, std::span(bmi_).first(static_cast<std::size_t>(
                                     std::min<int64_t>(in_file, BMI_size))));
                std::fill(bmi_.begin() + std::min<std::ptrdiff_t>(in_file, BMI_size), bmi_.end(),
                          uint8_t{0});
                const int16_t bit_count = le16(bmi_, 14);
                if (bit_count <= 8) {
                    const int32_t colours_used = le32(bmi_, 32);
                    const int64_t entries =
                        colours_used >= 2 ? colours_used : (bit_count >= 0 ? 1 << bit_count : 0);
                    put_le32(bmi_, 32, static_cast<uint32_t>(entries));
                    // The palette that the chunk and the file really hold.
                    const int64_t held = std::min(entries, std::max<int64_t>(0, in_file - 40) / 4);
                    std::vector<uint8_t> bytes(static_cast<std::size_t>(held) * 4);
                    file->read(data + 40, bytes);
                    palette_.resize(static_cast<std::size_t>(held));
                    for (std::size_t i = 0; i < palette_.size(); ++i)
                        palette_[i] = le32u(bytes, 4 * i);
                }
                if (video_codec_ == std::string(4, '\0'))
                    video_codec_ = LongToFourCC(le32(bmi_, 16));
            } else if (stream_type == fourcc("auds")) {
                has_audio_ = true;
                audio_codec_ = LongToFourCC(static_cast<int32_t>(stream_handler));
                const int64_t wanted = chunk_size >= 16 ? 16 : 14;
                wave_format_.fill(0);
                file->read(data, std::span(wave_format_)
                                     .first(static_cast<std::size_t>(std::min(in_file, wanted))));
                audio_format_ = AudiCodecFromFormat(le16u(wave_format_, 0));
            }
            if (stream_type == fourcc("iavs")) {
                // A DV type-1 file: one interleaved stream; its size comes from the frame
                // size the main header suggests as buffer.
                iavs_ = true;
                has_video_ = true;
                video_codec_ = "dvsd";
                num_frames_ = total_frames;
                if (suggested_buffer == 120000 || suggested_buffer == 120008) {
                    width_ = 720;
                    height_ = 480;
                    frame_rate_ = 29;
                } else if (suggested_buffer == 144000 || suggested_buffer == 144008) {
                    width_ = 720;
                    height_ = 576;
                    frame_rate_ = 25;
                }
            }
        } else if (code == fourcc("idx1")) {
            index_offset_ = static_cast<int32_t>(pos);
        } else if (code == fourcc("JUNK") || code == fourcc("JUNQ")) {
            if (!too_large) pad_bytes_ += static_cast<int32_t>(rounded);
        } else if (info_count > 0 && code != fourcc("LIST")) {
            std::string text(static_cast<std::size_t>(std::min(in_file, Max_info_text)), '\0');
            file->read(data, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()));
            info_list_.push_back(
                {static_cast<int32_t>(code), platform::ansi::from_ansi(TrimNull(text))});
        }

        if (too_large) {
            raise_ReadError("File too large to parse");
            break;
        }
        if (!is_list && info_count != 0) {
            info_count -= static_cast<int32_t>(rounded + 8);
            if (info_count < 1) info_count = 0;
        }
        pos = next;
    } while (pos + 1 < file->size());
    file.reset();

    line = 60;
    if (movie_offset_ == 0) movie_offset_ = nested_movie;
    if (movie_offset_ == 0) {
        ClearInfo();
        return false;
    }
    if (!iavs_) {
        width_ = le32(main_header, 32);
        height_ = le32(main_header, 36);
        line = 70;
        if (micro_sec_per_frame == 0) platform::raise_error(platform::vb_err::Division_by_zero);
        frame_rate_ = 1000000 / micro_sec_per_frame;
        line = 80;
        play_length_ = vb::CLng(micro_sec_per_frame / 1000000.0 * total_frames);
        num_frames_ = total_frames;
        num_streams_ = vb::To_Int16(streams);
    }
    line = 90;
    bit_depth_ = le16(bmi_, 14);
    file_name_ = std::string(path);
    file_size_ = size;
    channels_ = le16(wave_format_, 2);
    samples_per_sec_ = le32(wave_format_, 4);
    byte_per_sec_ = le32(wave_format_, 8);
    return true;
}
