#pragma once
// One entry of an AVI file's idx1 index, as the file holds it (16 bytes, little-endian):
// the chunk's four-character id, its flags, the offset of its chunk header and the
// length of its data.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// An entry takes the 16 bytes the file gives it: an index of a long recording is held
// as compactly as it is stored.
struct cls_IDX {
    static constexpr std::size_t Entry_Size = 16;

    std::array<char, 4> ckid{};
    uint32_t dwFlags = 0;
    uint32_t dwChunkOffset = 0;
    uint32_t dwChunkLength = 0;

    // The chunk id as text.
    std::string_view id() const { return {ckid.data(), ckid.size()}; }

    // The entry at the start of `bytes` (at least Entry_Size of them).
    static cls_IDX from_bytes(std::span<const uint8_t> bytes);
};
static_assert(sizeof(cls_IDX) == cls_IDX::Entry_Size);

// One frame of an OpenDML standard index: the position (from 0) of its chunk header and
// the size of its data. Positions are 64-bit: an OpenDML file runs past 4 GB.
struct OpenDML_Entry {
    int64_t offset = 0;
    uint32_t size = 0;
};
