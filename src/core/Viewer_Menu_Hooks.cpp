/*
 * Keeps one replaceable callback in a function-local static, built on first use, which
 * Set_Show_Specials_Hook swaps and Show_Specials_Menu calls when it is not empty.
 */
#include "core/Viewer_Menu_Hooks.h"

#include <utility>

#include "core/mTrace.h"

namespace Viewer_Menu_Hooks {
namespace {

Hook& current() {
    static Hook hook;
    return hook;
}

}  // namespace

Hook Set_Show_Specials_Hook(Hook hook) {
    std::swap(current(), hook);
    return hook;
}

void Show_Specials_Menu() {
    if (const Hook& hook = current()) {
        hook();
    } else {
        mTrace::Trace_String("Show_Specials_Menu: no viewer connected");
    }
}

}  // namespace Viewer_Menu_Hooks
