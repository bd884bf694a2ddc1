#pragma once
// A hand-made OpenDML AVI of two RIFF lists, as ffmpeg writes one past 1 GB: the first
// "RIFF AVI " with the header list (a super index "indx" in the video stream's list and
// the total frame count in "LIST odml"/"dmlh"), a movi list with the first frames and
// their standard index "ix00", and an idx1 index of those first frames only; then a
// "RIFF AVIX" with a movi list of the remaining frames and their own "ix00". A writer may
// put a standard index behind every few frames instead of one a RIFF list.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "recording/avi_edits.h"
#include "recording/riff_builder.h"

namespace recording_test {

struct OpenDML_Avi {
    std::vector<std::string> frames;  // the video chunks' data, in order
    std::size_t in_first = 0;         // how many of them the first RIFF holds
    uint32_t total_frames = 0;        // "dmlh" count; 0: the number of frames
    bool with_idx1 = true;            // false: an OpenDML-only file
    std::size_t per_index = 0;        // frames a standard index lists; 0: one index a RIFF
    std::string chunk_id = "00dc";    // of the video chunks
    bool second_unclosed = false;     // the last RIFF list as a writer left it that never closed it
    bool with_text = false;           // an "01db" chunk "text N" behind every frame (idx1 too)
    // Where further "RIFF AVIX" lists begin (frame places from 0, rising, above in_first):
    // the frames from in_first on fill one AVIX list each up to the next of these.
    std::vector<std::size_t> more_riffs;
    // Chunks (whole, as bytes) that no index names, behind the chunks of each frame (from
    // place 0).
    std::vector<std::string> unnamed_after;
    // Frame chunks (places from 0) whose id a damage left unprintable, and whose size too
    // where asked.
    struct Damaged_Header {
        std::size_t frame = 0;
        bool size = false;
    };
    std::vector<Damaged_Header> damaged;
};

inline std::string le64(uint64_t value) {
    return riff_builder::le32(static_cast<uint32_t>(value)) +
           riff_builder::le32(static_cast<uint32_t>(value >> 32));
}

// The file's bytes.
inline std::string opendml_avi(const OpenDML_Avi& s) {
    using namespace riff_builder;
    // Declared here, so that recording_test::le32 (a reader) never hides the writer.
    using riff_builder::le32;
    const std::size_t count = s.frames.size();
    const uint32_t total = s.second_unclosed ? 0
                           : s.total_frames  ? s.total_frames
                                             : static_cast<uint32_t>(count);
    // The frames [from, to) each standard index lists, RIFF list by RIFF list (an empty
    // range gets an index without entries).
    struct Group {
        int riff = 0;
        std::size_t from = 0, to = 0;
        uint64_t position = 0;  // of its "ix00" chunk
        uint32_t size = 0;
    };
    // The frames [bounds[r], bounds[r + 1]) of each RIFF list r.
    std::vector<std::size_t> bounds{0, s.in_first};
    bounds.insert(bounds.end(), s.more_riffs.begin(), s.more_riffs.end());
    bounds.push_back(count);
    const int riffs = static_cast<int>(bounds.size()) - 1;
    std::vector<Group> groups;
    for (int riff = 0; riff < riffs; ++riff) {
        const std::size_t from = bounds[static_cast<std::size_t>(riff)];
        const std::size_t to = bounds[static_cast<std::size_t>(riff) + 1];
        const std::size_t step = s.per_index ? s.per_index : std::max<std::size_t>(to - from, 1);
        std::size_t at = from;
        do {
            groups.push_back({riff, at, std::min(to, at + step)});
            at += step;
        } while (at < to);
    }
    // The super index has a fixed size, so the layout is known before its offsets are.
    const auto super_index = [&]() {
        const auto named =
            static_cast<uint32_t>(std::count_if(groups.begin(), groups.end(), [&](const Group& g) {
                return !s.second_unclosed || g.riff < riffs - 1;
            }));
        std::string data = le16(4) + std::string(1, '\0') + std::string(1, '\0') + le32(named) +
                           s.chunk_id + le32(0) + le32(0) + le32(0);
        for (const Group& g : groups) {
            if (s.second_unclosed && g.riff == riffs - 1) continue;
            data += le64(g.position) + le32(g.size) + le32(static_cast<uint32_t>(g.to - g.from));
        }
        return chunk("indx", data);
    };
    const auto header_list = [&](const std::string& indx) {
        const Main_Header main{
            .total_frames = static_cast<uint32_t>(s.in_first), .width = 720, .height = 576};
        const std::string strl = list(
            "strl",
            strh("vids", "dvsd") +
                chunk("strf", bitmap_header({.width = 720, .height = 576, .compression = "dvsd"})) +
                indx);
        return list("hdrl", avih(main) + strl +
                                list("odml", chunk("dmlh", le32(total) + std::string(244, '\0'))));
    };
    // A standard index of frames [from, to) whose chunk data start at the given offsets.
    const auto standard_index = [&](const Group& g, uint64_t base,
                                    const std::vector<uint64_t>& data_pos) {
        std::string data = le16(2) + std::string(1, '\0') + std::string(1, '\1') +
                           le32(static_cast<uint32_t>(g.to - g.from)) + s.chunk_id + le64(base) +
                           le32(0);
        for (std::size_t i = g.from; i < g.to; ++i) {
            data += le32(static_cast<uint32_t>(data_pos[i] - base)) +
                    le32(static_cast<uint32_t>(s.frames[i].size()));
        }
        return chunk("ix00", data);
    };
    // The chunks of a movi list whose "movi" code stands at `movi`: each group's frames,
    // then its standard index.
    std::vector<uint64_t> data_pos(count);
    std::vector<uint64_t> text_pos(count);
    const auto movi_chunks = [&](int riff, uint64_t movi, uint64_t base) {
        std::string chunks;
        for (Group& g : groups) {
            if (g.riff != riff) continue;
            for (std::size_t i = g.from; i < g.to; ++i) {
                data_pos[i] = movi + 4 + chunks.size() + 8;
                std::string frame = chunk(s.chunk_id, s.frames[i]);
                for (const OpenDML_Avi::Damaged_Header& d : s.damaged) {
                    if (d.frame != i) continue;
                    frame.replace(0, 4, Unprintable);
                    if (d.size) frame.replace(4, 4, Unprintable);
                }
                chunks += frame;
                if (s.with_text) {
                    text_pos[i] = movi + 4 + chunks.size() + 8;
                    chunks += chunk("01db", "text " + std::to_string(i + 1));
                }
                if (i < s.unnamed_after.size()) chunks += s.unnamed_after[i];
            }
            if (s.second_unclosed && riff == riffs - 1) continue;
            g.position = movi + 4 + chunks.size();
            const std::string ix = standard_index(g, base, data_pos);
            g.size = static_cast<uint32_t>(ix.size());
            chunks += ix;
        }
        return chunks;
    };

    const std::string dummy_hdrl = header_list(super_index());
    // First RIFF: "RIFF" size "AVI ", hdrl, then "LIST" size "movi".
    const uint64_t movi1 = 12 + dummy_hdrl.size() + 8;  // the "movi" code
    const std::string chunks1 = movi_chunks(0, movi1, 0);
    std::string idx1;
    for (std::size_t i = 0; i < s.in_first; ++i) {
        idx1 += s.chunk_id + le32(0x10) + le32(static_cast<uint32_t>(data_pos[i] - 8 - movi1)) +
                le32(static_cast<uint32_t>(s.frames[i].size()));
        if (s.with_text) {
            idx1 += "01db" + le32(0) + le32(static_cast<uint32_t>(text_pos[i] - 8 - movi1)) +
                    le32(static_cast<uint32_t>(("text " + std::to_string(i + 1)).size()));
        }
    }
    const std::string movi_list1 = list("movi", chunks1);
    const std::string idx1_chunk = s.with_idx1 ? chunk("idx1", idx1) : std::string();
    // The AVIX lists behind the first, each "RIFF" size "AVIX" "LIST" size "movi" chunks.
    std::string continuations;
    uint64_t riff_at = 12 + dummy_hdrl.size() + movi_list1.size() + idx1_chunk.size();
    for (int riff = 1; riff < riffs; ++riff) {
        const uint64_t movi = riff_at + 12 + 8;  // its "movi" code
        const std::string chunks = movi_chunks(riff, movi, movi);
        if (s.second_unclosed && riff == riffs - 1) {
            continuations += raw_chunk("RIFF", 0xFFFF'FFFF,
                                       "AVIX" + raw_chunk("LIST", 0xFFFF'FFFF, "movi" + chunks));
        } else {
            const std::string body = "AVIX" + list("movi", chunks);
            continuations += "RIFF" + le32(static_cast<uint32_t>(body.size())) + body;
        }
        riff_at =
            12 + dummy_hdrl.size() + movi_list1.size() + idx1_chunk.size() + continuations.size();
    }
    const std::string hdrl = header_list(super_index());
    return riff_avi(hdrl + movi_list1 + idx1_chunk) + continuations;
}

// The places (from 0) of the file's standard index chunks ("ix00"), in the order they stand.
inline std::vector<std::size_t> opendml_standard_indexes(const std::string& bytes) {
    std::vector<std::size_t> found;
    for (std::size_t at = bytes.find("ix00"); at != std::string::npos;
         at = bytes.find("ix00", at + 4)) {
        found.push_back(at);
    }
    return found;
}

// The file without entry `entry` (from 0) of standard index `index` (from 0): the entries
// behind it move up and the index counts one fewer; the chunk keeps its size.
inline std::string opendml_entry_removed(std::string bytes, std::size_t index, std::size_t entry) {
    const std::size_t ix = opendml_standard_indexes(bytes).at(index);
    const std::size_t entries = ix + 8 + 24;
    const auto in_use = static_cast<uint8_t>(bytes.at(ix + 8 + 4));
    const std::size_t from = entries + 8 * entry;
    const std::size_t end = entries + 8 * std::size_t{in_use};
    bytes.replace(from, end - from, bytes.substr(from + 8, end - from - 8) + std::string(8, '\0'));
    bytes.replace(ix + 8 + 4, 4, riff_builder::le32(in_use - 1u));
    return bytes;
}

// The file with entry `entry` (from 0) of standard index `index` (from 0) naming the place
// `by` bytes behind its chunk's (before it, where negative).
inline std::string opendml_entry_moved(std::string bytes, std::size_t index, std::size_t entry,
                                       int32_t by) {
    const std::size_t at = opendml_standard_indexes(bytes).at(index) + 8 + 24 + 8 * entry;
    bytes.replace(at, 4, riff_builder::le32(avi_u32(bytes, at) + static_cast<uint32_t>(by)));
    return bytes;
}

// The file with entry `entry` of standard index `index` a copy of its entry `from` (from 0).
inline std::string opendml_entry_copied(std::string bytes, std::size_t index, std::size_t entry,
                                        std::size_t from) {
    const std::size_t entries = opendml_standard_indexes(bytes).at(index) + 8 + 24;
    bytes.replace(entries + 8 * entry, 8, bytes.substr(entries + 8 * from, 8));
    return bytes;
}

}  // namespace recording_test
