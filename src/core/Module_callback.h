#pragma once
// The completion routine of an overlapped file write: it has nothing to do. The recording
// class hands it to its overlapped frame write, and a few procedures call it as an empty
// statement.
#include <cstdint>

namespace Module_callback {

void Completion_Callback(int32_t error_code, int32_t bytes_written, void* overlapped);

}  // namespace Module_callback
