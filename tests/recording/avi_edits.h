#pragma once
// Damage done to an AVI file as ffmpeg writes it (a header list, one movi list, an idx1
// index behind it), for tests of files whose index names frames the file does not hold.
// The file is read here by its own walk, not by the classes under test.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "recording/riff_builder.h"

namespace recording_test {

// Where the parts of the file stand (byte offsets from 0).
struct Avi_Layout {
    std::size_t movi_list = 0;               // the "LIST" header of the movi list
    std::vector<std::size_t> video_chunks;   // the "00dc" chunk headers, in order
    std::vector<std::size_t> audio_chunks;   // the "01wb" chunk headers, in order
    std::size_t idx1 = 0;                    // the idx1 chunk header
    std::vector<std::size_t> video_entries;  // its "00dc" entries, in order
    std::vector<std::size_t> audio_entries;  // its "01wb" entries, in order
};

inline uint32_t avi_u32(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

inline Avi_Layout avi_layout(const std::string& bytes) {
    Avi_Layout layout;
    const auto step = [&](std::size_t at) {
        const uint32_t size = avi_u32(bytes, at + 4);
        return at + 8 + size + (size % 2);
    };
    for (std::size_t at = 12; at + 8 <= bytes.size(); at = step(at)) {
        if (bytes.compare(at, 4, "LIST") == 0 && bytes.compare(at + 8, 4, "movi") == 0) {
            layout.movi_list = at;
        } else if (bytes.compare(at, 4, "idx1") == 0) {
            layout.idx1 = at;
        }
    }
    if (layout.movi_list == 0 || layout.idx1 == 0)
        throw std::runtime_error("not an AVI as ffmpeg writes it");
    const std::size_t movi_end = layout.movi_list + 8 + avi_u32(bytes, layout.movi_list + 4);
    for (std::size_t at = layout.movi_list + 12; at + 8 <= movi_end; at = step(at)) {
        if (bytes.compare(at, 4, "00dc") == 0) layout.video_chunks.push_back(at);
        if (bytes.compare(at, 4, "01wb") == 0) layout.audio_chunks.push_back(at);
    }
    const std::size_t idx1_end = layout.idx1 + 8 + avi_u32(bytes, layout.idx1 + 4);
    for (std::size_t at = layout.idx1 + 8; at + 16 <= idx1_end; at += 16) {
        if (bytes.compare(at, 4, "00dc") == 0) layout.video_entries.push_back(at);
        if (bytes.compare(at, 4, "01wb") == 0) layout.audio_entries.push_back(at);
    }
    return layout;
}

// The file as a copy that stopped after its first `kept` frames leaves it when its index
// is then written behind what it holds: the movi list ends before the chunk of frame
// `kept` + 1, the whole idx1 index follows, and the list and RIFF sizes say what the file
// now holds. The index names every frame, the last ones beyond the end of the file.
inline std::string avi_cut_short(const std::string& whole, std::size_t kept) {
    const Avi_Layout layout = avi_layout(whole);
    const std::size_t cut = layout.video_chunks.at(kept);
    std::string bytes = whole.substr(0, cut) + whole.substr(layout.idx1);
    bytes.replace(layout.movi_list + 4, 4,
                  riff_builder::le32(static_cast<uint32_t>(cut - layout.movi_list - 8)));
    bytes.replace(4, 4, riff_builder::le32(static_cast<uint32_t>(bytes.size() - 8)));
    return bytes;
}

// The offset the idx1 entry of frame `frame` (from 1) gives for its chunk.
inline uint32_t avi_entry_offset(const std::string& bytes, std::size_t frame) {
    return avi_u32(bytes, avi_layout(bytes).video_entries.at(frame - 1) + 8);
}

// The file with the idx1 entry of frame `frame` (from 1) giving `offset` for its chunk.
inline std::string avi_entry_moved(std::string bytes, std::size_t frame, uint32_t offset) {
    const Avi_Layout layout = avi_layout(bytes);
    bytes.replace(layout.video_entries.at(frame - 1) + 8, 4, riff_builder::le32(offset));
    return bytes;
}

// The file with the idx1 entry of frame `frame` (from 1) giving `length` for its chunk.
inline std::string avi_entry_length(std::string bytes, std::size_t frame, uint32_t length) {
    bytes.replace(avi_layout(bytes).video_entries.at(frame - 1) + 12, 4,
                  riff_builder::le32(length));
    return bytes;
}

// The file with the idx1 entry of frame `frame` (from 1) under the id `id`.
inline std::string avi_entry_id(std::string bytes, std::size_t frame, const std::string& id) {
    bytes.replace(avi_layout(bytes).video_entries.at(frame - 1), 4, id);
    return bytes;
}

// The file without the idx1 entry of frame `frame` (from 1): the index and the RIFF list
// are 16 bytes shorter.
inline std::string avi_entry_removed(std::string bytes, std::size_t frame) {
    const Avi_Layout layout = avi_layout(bytes);
    bytes.erase(layout.video_entries.at(frame - 1), 16);
    bytes.replace(layout.idx1 + 4, 4, riff_builder::le32(avi_u32(bytes, layout.idx1 + 4) - 16));
    bytes.replace(4, 4, riff_builder::le32(avi_u32(bytes, 4) - 16));
    return bytes;
}

// The file with the idx1 entry of frame `frame` (from 1) a copy of that of frame `from`.
inline std::string avi_entry_copied(std::string bytes, std::size_t frame, std::size_t from) {
    const Avi_Layout layout = avi_layout(bytes);
    bytes.replace(layout.video_entries.at(frame - 1), 16,
                  bytes.substr(layout.video_entries.at(from - 1), 16));
    return bytes;
}

// The file with the chunk of frame `frame` (from 1) in the movi list under the id `id`.
inline std::string avi_chunk_id(std::string bytes, std::size_t frame, const std::string& id) {
    bytes.replace(avi_layout(bytes).video_chunks.at(frame - 1), 4, id);
    return bytes;
}

// The file with `count` bytes of frame `frame`'s chunk data, from its start, set to `byte`.
inline std::string avi_chunk_overwritten(std::string bytes, std::size_t frame, std::size_t count,
                                         char byte) {
    bytes.replace(avi_layout(bytes).video_chunks.at(frame - 1) + 8, count, count, byte);
    return bytes;
}

// The file with `erased` bytes of its movi list from `at` replaced by `inserted`: the list
// and RIFF sizes follow, and every idx1 entry naming a chunk behind the replaced bytes
// moves with it (offsets from the "movi" code, as ffmpeg writes them).
inline std::string avi_movi_spliced(std::string bytes, std::size_t at, std::size_t erased,
                                    const std::string& inserted) {
    const Avi_Layout layout = avi_layout(bytes);
    const std::size_t movi = layout.movi_list + 8;
    const std::size_t movi_end = layout.movi_list + 8 + avi_u32(bytes, layout.movi_list + 4);
    const auto moved = [&](uint32_t value) {
        return static_cast<uint32_t>(value + inserted.size() - erased);
    };
    const std::size_t idx1_end = layout.idx1 + 8 + avi_u32(bytes, layout.idx1 + 4);
    for (std::size_t entry = layout.idx1 + 8; entry + 16 <= idx1_end; entry += 16) {
        const uint32_t offset = avi_u32(bytes, entry + 8);
        if (movi + offset >= at + erased && movi + offset < movi_end)
            bytes.replace(entry + 8, 4, riff_builder::le32(moved(offset)));
    }
    bytes.replace(at, erased, inserted);
    bytes.replace(layout.movi_list + 4, 4,
                  riff_builder::le32(moved(avi_u32(bytes, layout.movi_list + 4))));
    bytes.replace(4, 4, riff_builder::le32(moved(avi_u32(bytes, 4))));
    return bytes;
}

// The file with `chunks` (whole chunks, as bytes), which no entry names, standing before
// the chunk of frame `frame` (from 1).
inline std::string avi_chunks_inserted(const std::string& bytes, std::size_t frame,
                                       const std::string& chunks) {
    return avi_movi_spliced(bytes, avi_layout(bytes).video_chunks.at(frame - 1), 0, chunks);
}

// The file whose sound chunk `sound` (from 1, in the movi list and in idx1) holds `size`
// bytes of silence, its entry saying so.
inline std::string avi_sound_resized(const std::string& bytes, std::size_t sound, uint32_t size) {
    const std::size_t at = avi_layout(bytes).audio_chunks.at(sound - 1);
    const uint32_t old = avi_u32(bytes, at + 4);
    std::string resized = avi_movi_spliced(bytes, at, 8 + old + old % 2,
                                           riff_builder::chunk("01wb", std::string(size, '\0')));
    resized.replace(avi_layout(resized).audio_entries.at(sound - 1) + 12, 4,
                    riff_builder::le32(size));
    return resized;
}

// The file whose frame `frame` (from 1) is one the camera dropped: an empty chunk, named
// by an entry of size 0.
inline std::string avi_frame_dropped(const std::string& bytes, std::size_t frame) {
    const std::size_t at = avi_layout(bytes).video_chunks.at(frame - 1);
    const uint32_t old = avi_u32(bytes, at + 4);
    return avi_entry_length(
        avi_movi_spliced(bytes, at, 8 + old + old % 2, riff_builder::chunk("00dc", "")), frame, 0);
}

// The file with a JUNK chunk of `size` data bytes, which no entry names, behind every
// chunk of its movi list.
inline std::string avi_junk_behind_every_chunk(std::string bytes, uint32_t size) {
    const Avi_Layout layout = avi_layout(bytes);
    const std::size_t movi_end = layout.movi_list + 8 + avi_u32(bytes, layout.movi_list + 4);
    std::vector<std::size_t> ends;
    for (std::size_t at = layout.movi_list + 12; at + 8 <= movi_end;) {
        const uint32_t chunk_size = avi_u32(bytes, at + 4);
        at += 8 + chunk_size + chunk_size % 2;
        ends.push_back(at);
    }
    // From the last, so that the places still to fill stay where they were.
    const std::string junk = riff_builder::chunk("JUNK", std::string(size, '\0'));
    for (auto end = ends.rbegin(); end != ends.rend(); ++end)
        bytes = avi_movi_spliced(bytes, *end, 0, junk);
    return bytes;
}

// The file whose chunk of frame `frame` (from 1) has unprintable bytes for its id and its
// size: a damage that leaves no way to step over it.
inline std::string avi_chunk_header_damaged(std::string bytes, std::size_t frame) {
    const std::size_t at = avi_layout(bytes).video_chunks.at(frame - 1);
    bytes.replace(at, 8, riff_builder::Unprintable + riff_builder::Unprintable);
    return bytes;
}

// The file with the frame counts of its headers (the main header's total, the video
// stream header's length, and the OpenDML total where there is one) set to `frames`.
inline std::string avi_frame_counts(std::string bytes, uint32_t frames) {
    bytes.replace(48, 4, riff_builder::le32(frames));  // the main header's total frames
    for (std::size_t strh = bytes.find("strh"); strh != std::string::npos;
         strh = bytes.find("strh", strh + 4)) {
        if (bytes.compare(strh + 8, 4, "vids") == 0)
            bytes.replace(strh + 8 + 32, 4, riff_builder::le32(frames));
    }
    if (const std::size_t dmlh = bytes.find("dmlh"); dmlh != std::string::npos)
        bytes.replace(dmlh + 8, 4, riff_builder::le32(frames));
    return bytes;
}

// A DV AVI whose frame `frame` the DV decoder refuses, and the reason the operator is told.
struct Refused_Frame_Shape {
    const char* name;
    std::string bytes;
    const char* reason;
};

// The shapes of a frame the decoder refuses that writers and damage leave: an index entry's
// size a little too large or much too small, bytes that are not DV, no frame start.
inline std::vector<Refused_Frame_Shape> refused_frame_shapes(const std::string& whole,
                                                             std::size_t frame) {
    return {
        {"size 8 bytes too large", avi_entry_length(whole, frame, 144'008),
         "its 144008 bytes are not the size of a DV frame"},
        {"size 1000 bytes too small", avi_entry_length(whole, frame, 143'000),
         "its 143000 bytes are not the size of a DV frame"},
        {"bytes that are not DV", avi_chunk_overwritten(whole, frame, 144'000, 'U'),
         "its bytes do not begin as a DV frame does"},
        {"no frame start", avi_chunk_overwritten(whole, frame, 2, '\0'),
         "its bytes do not begin as a DV frame does"},
    };
}

}  // namespace recording_test
