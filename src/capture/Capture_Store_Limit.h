#pragma once
// How many frames one capture may keep in memory before it is ended as a release would
// end it: half of the memory available when the capture starts, in 144,000-byte frames,
// at least 250 frames (ten seconds) and at most 32,767 (what a recording's header counts).
#include <cstdint>

namespace Capture_Store_Limit {

inline constexpr int32_t Frame_Bytes = 144000;
inline constexpr int32_t Least_Frames = 250;
inline constexpr int32_t Most_Frames = 32767;

// The limit for `available_bytes` of available memory.
int32_t Frames_For(int64_t available_bytes);

// The limit for the memory available now (/proc/meminfo); the least when it cannot be read.
int32_t Frames_Now();

}  // namespace Capture_Store_Limit
