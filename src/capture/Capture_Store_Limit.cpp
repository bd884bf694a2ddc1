/*
 * Turns half the available memory into a count of whole frames within fixed bounds.
 */
#include "capture/Capture_Store_Limit.h"

#include <algorithm>

#include "core/Cls_memory_status.h"

namespace Capture_Store_Limit {

int32_t Frames_For(int64_t available_bytes) {
    const int64_t frames = std::max<int64_t>(available_bytes, 0) / 2 / Frame_Bytes;
    // 1,000,000,000 bytes give 3,472; clamping before the cast keeps huge counts from overflowing.
    return static_cast<int32_t>(std::clamp<int64_t>(frames, Least_Frames, Most_Frames));
}

int32_t Frames_Now() {
    try {
        Cls_memory_status status;
        status.get_phys();
        return Frames_For(status.last_phys());
    } catch (...) {
        return Least_Frames;
    }
}

}  // namespace Capture_Store_Limit
