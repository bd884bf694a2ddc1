/*
 * Ignores the progress figures and uses each call only as an occasion to run pending Qt events.
 */
#include "core/Module_canoe_file_copy.h"

#include <QCoreApplication>

#include "core/Error_Trap.h"

namespace Module_canoe {

int32_t UpdateFileCopyStatus(int64_t /*total_size*/, int64_t /*total_copied*/,
                             int64_t /*stream_size*/, int64_t /*stream_copied*/,
                             int32_t /*stream_number*/, int32_t /*reason*/, intptr_t /*source*/,
                             intptr_t /*destination*/, intptr_t /*user_data*/) {
    constexpr int32_t progress_continue = 0;
    Error_Trap trap("UpdateFileCopyStatus", "Module", "Module_canoe");
    // Handlers run here act in the middle of a copy, so the destination may still be incomplete.
    trap.run([] { QCoreApplication::processEvents(); });
    return progress_continue;
}

}  // namespace Module_canoe
