/*
 * Keeps the newest MaxFrames frames by overwriting slots in turn. Make has to size the block
 * before Store can succeed. Store works out the next slot, gets its bytes through Slot, which
 * checks the bounds, and then moves the counters; Slot_Of turns a frame's place in time into a
 * slot number. Copy and Restore carry the bytes and Oldest only.
 */
#include "capture/Capture_Circular_Store.h"

#include <algorithm>
#include <string>

#include "platform/vb_error.h"

namespace {

[[noreturn]] void out_of_range(int32_t slot) {
    platform::raise_error(platform::vb_err::Subscript_out_of_range,
                          "Slot " + std::to_string(slot) + " lies outside the frame store");
}

}  // namespace

void Capture_Circular_Store::Make(int32_t slots) {
    Highest = 0;
    MaxFrames = slots;
    if (slots < 0) out_of_range(slots);
    if (slots > Max_Slots) platform::raise_error(platform::vb_err::Overflow);
    // Built aside first, so a failed allocation leaves the old block standing.
    std::vector<uint8_t> made(static_cast<std::size_t>(slots) * Frame_Size + 1);
    block = std::move(made);
    Buffer_Filled = false;
    slot_counter = 0;
}

void Capture_Circular_Store::Store(std::span<const uint8_t> frame) {
    int32_t counter = slot_counter + 1;
    bool filled = Buffer_Filled;
    if (counter > MaxFrames) {
        filled = true;
        counter = 1;
    }
    // A slot beyond the block fails before any counter moves.
    const std::span<uint8_t> target = Slot(counter);
    slot_counter = counter;
    Buffer_Filled = filled;
    // With 3 slots, the fourth frame goes to slot 1 and slot 2 becomes the oldest; after a later
    // write to slot 3 it is slot 1.
    Oldest = Buffer_Filled ? (slot_counter + 1 > MaxFrames ? 1 : slot_counter + 1) : 1;
    Highest = std::max(Highest, slot_counter);
    std::copy_n(frame.begin(), std::min<std::size_t>(frame.size(), Frame_Size), target.begin());
    ++circular_count;
}

int32_t Capture_Circular_Store::Slot_Of(int32_t n) const {
    if (!Buffer_Filled) return n;
    // With 5 slots and Oldest 4, frame 3 gives 6, thus slot 1. One subtraction suffices while n is
    // at most MaxFrames.
    const int64_t slot = int64_t{Oldest} + n - 1;
    return static_cast<int32_t>(slot > MaxFrames ? slot - MaxFrames : slot);
}

std::span<uint8_t> Capture_Circular_Store::Slot(int32_t slot) {
    if (slot < 1 || slot > MaxFrames) out_of_range(slot);
    const auto start = static_cast<std::size_t>(slot - 1) * Frame_Size;
    // MaxFrames can exceed the block after Shrink or a Make that raised.
    if (start + Frame_Size > block.size()) out_of_range(slot);
    return std::span<uint8_t>(block).subspan(start, Frame_Size);
}

bool Capture_Circular_Store::Slots_Inside() const {
    return MaxFrames <= 0 || static_cast<std::size_t>(MaxFrames - 1) * Frame_Size < block.size();
}

void Capture_Circular_Store::Copy() {
    const std::size_t bytes =
        std::min(static_cast<std::size_t>(std::max(MaxFrames, 0)) * Frame_Size, block.size());
    backup_.assign(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(bytes));
    saved_oldest_ = Oldest;
}

bool Capture_Circular_Store::Restore() {
    const std::size_t bytes = static_cast<std::size_t>(std::max(MaxFrames, 0)) * Frame_Size;
    if (backup_.size() != bytes || bytes > block.size()) return false;
    std::copy(backup_.begin(), backup_.end(), block.begin());
    Oldest = saved_oldest_;
    return true;
}

void Capture_Circular_Store::Shrink() {
    // assign alone would keep the old capacity.
    block.assign(1, 0);
    block.shrink_to_fit();
    backup_.clear();
    backup_.shrink_to_fit();
}
