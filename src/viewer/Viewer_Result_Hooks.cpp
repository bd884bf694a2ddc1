/*
 * Keeps the one set of hooks, created empty on first use, which Install swaps and Current gives
 * out by reference.
 */
#include "viewer/Viewer_Result_Hooks.h"

#include <utility>

namespace Viewer_Result_Hooks {
namespace {

Hooks& installed_result_hooks() {
    static Hooks hooks;
    return hooks;
}

}  // namespace

Hooks Install(Hooks hooks) {
    return std::exchange(installed_result_hooks(), std::move(hooks));
}

const Hooks& Current() {
    return installed_result_hooks();
}

}  // namespace Viewer_Result_Hooks
