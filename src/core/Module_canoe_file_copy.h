#pragma once
// The progress routine of the viewer's file copy.
#include <cstdint>

namespace Module_canoe {

// Called by the file copy at every step of its progress: lets pending events run once,
// so that the windows stay responsive during a long copy, and returns 0, which tells the
// copy to go on (also after a failure, which is reported as "UpdateFileCopyStatus of
// Module Module_canoe").
int32_t UpdateFileCopyStatus(int64_t total_size, int64_t total_copied, int64_t stream_size,
                             int64_t stream_copied, int32_t stream_number, int32_t reason,
                             intptr_t source, intptr_t destination, intptr_t user_data);

}  // namespace Module_canoe
