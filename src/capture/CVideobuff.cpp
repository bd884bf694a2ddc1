/*
 * Moves whole DV frames in and out of one fixed array, testing the span's length before any byte
 * is copied.
 */
#include "capture/CVideobuff.h"

#include <algorithm>

#include "core/Module_vek_Globals.h"
#include "platform/vb_error.h"

void CVideobuff::FillData(std::span<const uint8_t> frame) {
    if (frame.size() < Size) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range,
                              "A DV frame of " + std::to_string(frame.size()) + " bytes");
    }
    // Only the first 144,000 bytes are taken; a longer span's tail is ignored.
    std::copy_n(frame.begin(), Size, data_.begin());
    // Tested after the copy, so the frame that sets the stop stays stored.
    if (!Module_vek_Globals::b_Compiled && data_[0] != 0x1F)
        Module_vek_Globals::b_Emergency_Stop = true;
}

void CVideobuff::FillBuffer() {
    data_.fill(23);
}

void CVideobuff::GetData(std::span<uint8_t> target) const {
    if (target.size() < Size) {
        platform::raise_error(platform::vb_err::Subscript_out_of_range,
                              "A target of " + std::to_string(target.size()) + " bytes");
    }
    std::copy(data_.begin(), data_.end(), target.begin());
}
