/*
 * Ends the process through a replaceable hook; the default one leaves without running destructors
 * or exit handlers.
 */
#include "core/End_Program.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

void end_process(int exit_code) {
    // _Exit need not write out buffered output, so all open output streams are flushed first.
    std::fflush(nullptr);
    std::_Exit(exit_code);
}

End_Program_Hook& hook() {
    static End_Program_Hook h = end_process;
    return h;
}

}  // namespace

void End_Program(int exit_code) {
    // Copy first: a hook may replace itself.
    const End_Program_Hook end = hook();
    end(exit_code);
}

End_Program_Hook Set_End_Program_Hook(End_Program_Hook h) {
    if (!h) h = end_process;
    std::swap(hook(), h);
    return h;
}
