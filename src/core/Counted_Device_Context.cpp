/*
 * Hands out program-wide stamps from one atomic counter, starting at 1.
 */
#include "core/Counted_Device_Context.h"

#include <atomic>

uint64_t Next_Change_Stamp() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}
