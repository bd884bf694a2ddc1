#include "core/Module_callback.h"

namespace Module_callback {

void Completion_Callback(int32_t /*error_code*/, int32_t /*bytes_written*/, void* /*overlapped*/) {}

}  // namespace Module_callback
