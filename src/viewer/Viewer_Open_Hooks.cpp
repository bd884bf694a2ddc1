/*
 * Holds one static set of hooks; Install swaps it with its argument, which then carries the former
 * set back.
 */
#include "viewer/Viewer_Open_Hooks.h"

#include <utility>

namespace Viewer_Open_Hooks {
namespace {

Hooks& installed() {
    static Hooks hooks;
    return hooks;
}

}  // namespace

Hooks Install(Hooks hooks) {
    std::swap(installed(), hooks);
    return hooks;
}

const Hooks& Current() {
    return installed();
}

}  // namespace Viewer_Open_Hooks
