/*
 * Keeps one program-wide set of marathon hooks, empty until Install swaps in another and hands the
 * old set back.
 */
#include "viewer/Viewer_Marathon_Hooks.h"

#include <utility>

namespace Viewer_Marathon_Hooks {
namespace {

Hooks& installed_marathon_hooks() {
    static Hooks hooks;
    return hooks;
}

}  // namespace

Hooks Install(Hooks hooks) {
    return std::exchange(installed_marathon_hooks(), std::move(hooks));
}

const Hooks& Current() {
    return installed_marathon_hooks();
}

}  // namespace Viewer_Marathon_Hooks
