#pragma once
// What the multi-stream DV writer needs of a capture object: how many frames it holds and
// each of those frames in turn. The capture class implements it.
#include <cstdint>
#include <span>

class Capture_Frame_Source {
  public:
    virtual ~Capture_Frame_Source() = default;

    // The number of frames the object holds.
    virtual int32_t Buff_num() = 0;
    // Frame n (counted from 1) of the object: its 144,000 bytes, which stay valid until the
    // next call; it also becomes the object's current frame. When the object holds no such
    // frame it raises, or gives an empty (or shorter) span.
    virtual std::span<const uint8_t> get_Buffaddr(int32_t n) = 0;
};
