/*
 * Runs the installed hook, if any, and returns; with none set it exits the process with status 0.
 */
#include "core/Immediate_End.h"

#include <cstdlib>

namespace {

Immediate_End_Hook& hook() {
    static Immediate_End_Hook h;
    return h;
}

}  // namespace

void Immediate_End() {
    if (hook()) {
        hook()();
        return;
    }
    std::exit(0);
}

Immediate_End_Hook Set_Immediate_End_Hook(Immediate_End_Hook h) {
    std::swap(hook(), h);
    return h;
}
