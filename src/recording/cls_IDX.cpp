#include "recording/cls_IDX.h"

namespace {

uint32_t le32_at(std::span<const uint8_t> bytes, std::size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

}  // namespace

cls_IDX cls_IDX::from_bytes(std::span<const uint8_t> bytes) {
    cls_IDX entry;
    entry.ckid.assign(reinterpret_cast<const char*>(bytes.data()), 4);
    entry.dwFlags = le32_at(bytes, 4);
    entry.dwChunkOffset = le32_at(bytes, 8);
    entry.dwChunkLength = le32_at(bytes, 12);
    return entry;
}
