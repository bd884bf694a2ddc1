#pragma once
// A hand-made OpenDML AVI of two RIFF lists, as ffmpeg writes one past 1 GB: the first
// "RIFF AVI " with the header list (a super index "indx" in the video stream's list and
// the total frame count in "LIST odml"/"dmlh"), a movi list with the first frames and
// their standard index "ix00", and an idx1 index of those first frames only; then a
// "RIFF AVIX" with a movi list of the remaining frames and their own "ix00".
#include <cstdint>
#include <string>
#include <vector>

#include "recording/riff_builder.h"

namespace recording_test {

struct OpenDML_Avi {
    std::vector<std::string> frames;  // the video chunks' data, in order
    std::size_t in_first = 0;         // how many of them the first RIFF holds
    uint32_t total_frames = 0;        // "dmlh" count; 0: the number of frames
    bool with_idx1 = true;            // false: an OpenDML-only file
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
    const uint32_t total = s.total_frames ? s.total_frames : static_cast<uint32_t>(count);
    // The super index has a fixed size, so the layout is known before its offsets are.
    constexpr std::size_t Super_Entries = 2;
    const auto super_index = [&](uint64_t ix1, uint32_t ix1_size, uint64_t ix2, uint32_t ix2_size) {
        std::string data = le16(4) + std::string(1, '\0') + std::string(1, '\0') +
                           le32(Super_Entries) + "00dc" + le32(0) + le32(0) + le32(0);
        data += le64(ix1) + le32(ix1_size) + le32(static_cast<uint32_t>(s.in_first));
        data += le64(ix2) + le32(ix2_size) + le32(static_cast<uint32_t>(count - s.in_first));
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
    const auto standard_index = [&](std::size_t from, std::size_t to, uint64_t base,
                                    const std::vector<uint64_t>& data_pos) {
        std::string data = le16(2) + std::string(1, '\0') + std::string(1, '\1') +
                           le32(static_cast<uint32_t>(to - from)) + "00dc" + le64(base) + le32(0);
        for (std::size_t i = from; i < to; ++i) {
            data += le32(static_cast<uint32_t>(data_pos[i] - base)) +
                    le32(static_cast<uint32_t>(s.frames[i].size()));
        }
        return chunk("ix00", data);
    };

    const std::string dummy_hdrl = header_list(super_index(0, 0, 0, 0));
    // First RIFF: "RIFF" size "AVI ", hdrl, then "LIST" size "movi".
    const uint64_t movi1 = 12 + dummy_hdrl.size() + 8;  // the "movi" code
    std::vector<uint64_t> data_pos(count);
    std::string chunks1;
    std::string idx1;
    for (std::size_t i = 0; i < s.in_first; ++i) {
        const uint64_t at = movi1 + 4 + chunks1.size();
        data_pos[i] = at + 8;
        idx1 += "00dc" + le32(0x10) + le32(static_cast<uint32_t>(at - movi1)) +
                le32(static_cast<uint32_t>(s.frames[i].size()));
        chunks1 += chunk("00dc", s.frames[i]);
    }
    const uint64_t ix1_pos = movi1 + 4 + chunks1.size();
    const std::string ix1 = standard_index(0, s.in_first, 0, data_pos);
    const std::string movi_list1 = list("movi", chunks1 + ix1);
    const std::string idx1_chunk = s.with_idx1 ? chunk("idx1", idx1) : std::string();
    const uint64_t riff2 = 12 + dummy_hdrl.size() + movi_list1.size() + idx1_chunk.size();
    const uint64_t movi2 = riff2 + 12 + 8;  // the "movi" code of the second RIFF
    std::string chunks2;
    for (std::size_t i = s.in_first; i < count; ++i) {
        data_pos[i] = movi2 + 4 + chunks2.size() + 8;
        chunks2 += chunk("00dc", s.frames[i]);
    }
    const uint64_t ix2_pos = movi2 + 4 + chunks2.size();
    const std::string ix2 = standard_index(s.in_first, count, movi2, data_pos);
    const std::string hdrl = header_list(super_index(ix1_pos, static_cast<uint32_t>(ix1.size()),
                                                     ix2_pos, static_cast<uint32_t>(ix2.size())));
    const std::string first = riff_avi(hdrl + movi_list1 + idx1_chunk);
    const std::string second_body = "AVIX" + list("movi", chunks2 + ix2);
    return first + "RIFF" + le32(static_cast<uint32_t>(second_body.size())) + second_body;
}

}  // namespace recording_test
