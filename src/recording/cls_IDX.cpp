#include "recording/cls_IDX.h"

#include "recording/cls_AVI_handler_common.h"

cls_IDX cls_IDX::from_bytes(std::span<const uint8_t> bytes) {
    using cls_AVI_handler_common::le32_at;
    cls_IDX entry;
    entry.ckid.assign(reinterpret_cast<const char*>(bytes.data()), 4);
    entry.dwFlags = le32_at(bytes, 4);
    entry.dwChunkOffset = le32_at(bytes, 8);
    entry.dwChunkLength = le32_at(bytes, 12);
    return entry;
}
