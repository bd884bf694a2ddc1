/*
 * Keeps one program-wide set of hooks, which Install swaps and Current reads.
 */
#include "marathon/Marathon_Window_Hooks.h"

#include <utility>

namespace Marathon_Window_Hooks {
namespace {

Hooks& installed_marathon_window_hooks() {
    // Created at first use, so Install works even during static initialisation.
    static Hooks hooks;
    return hooks;
}

}  // namespace

Hooks Install(Hooks hooks) {
    return std::exchange(installed_marathon_window_hooks(), std::move(hooks));
}

const Hooks& Current() {
    return installed_marathon_window_hooks();
}

}  // namespace Marathon_Window_Hooks
