#pragma once
// The capture object's circular frame store: MaxFrames slots of one PAL DV frame each in
// one byte block, written in turn, with the counters that say which slot was written last,
// whether the store has wrapped and which slot holds the oldest frame. No write or read
// ever reaches beyond the block: a slot outside it raises "Subscript out of range".
#include <cstdint>
#include <span>
#include <vector>

struct Capture_Circular_Store {
    static constexpr int32_t Frame_Size = 144000;
    // The most slots whose bytes stay below 2^31.
    static constexpr int32_t Max_Slots = 14913;

    std::vector<uint8_t> block = std::vector<uint8_t>(1);  // one byte more than the slots
    int32_t MaxFrames = 0;
    int32_t slot_counter = 0;    // the slot written last, 0 when none
    bool Buffer_Filled = false;  // the slot counter has wrapped
    int32_t Oldest = -1;         // the slot holding the oldest frame
    int32_t Highest = 0;         // the highest slot written since the last reset
    int64_t circular_count = 0;  // frames written since the object was made

    // The block made anew for `slots` slots, its old frames dropped; the counters start
    // again. Above Max_Slots, below 0 or without memory it raises and changes nothing but
    // MaxFrames.
    void Make(int32_t slots);
    // Writes the frame into the next slot; when that slot lies beyond the block it raises
    // and nothing changes.
    void Store(std::span<const uint8_t> frame);
    // The slot of frame number n (from 1, counted from the oldest once the store wrapped).
    int32_t Slot_Of(int32_t n) const;
    // The bytes of a slot (1 to MaxFrames).
    std::span<uint8_t> Slot(int32_t slot);
    // True when every slot from 1 to MaxFrames lies inside the block.
    bool Slots_Inside() const;

    // The backup of the slots' bytes and of the oldest slot, and its restoring. A restore
    // without a backup of the store's present size changes nothing and gives false.
    void Copy();
    bool Restore();
    // Back to the one-byte block of a new object, its counters kept.
    void Shrink();

  private:
    std::vector<uint8_t> backup_;
    int32_t saved_oldest_ = -1;
};
