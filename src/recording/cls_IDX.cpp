/*
 * Turns the raw bytes of one index entry into a cls_IDX.
 */
#include "recording/cls_IDX.h"

#include <algorithm>

#include "recording/cls_AVI_handler_common.h"

cls_IDX cls_IDX::from_bytes(std::span<const uint8_t> bytes) {
    using cls_AVI_handler_common::le32_at;
    cls_IDX entry;
    // The id is copied as it stands; the numbers are decoded from little-endian.
    std::copy_n(bytes.begin(), entry.ckid.size(), entry.ckid.begin());
    entry.dwFlags = le32_at(bytes, 4);
    entry.dwChunkOffset = le32_at(bytes, 8);
    entry.dwChunkLength = le32_at(bytes, 12);
    return entry;
}
