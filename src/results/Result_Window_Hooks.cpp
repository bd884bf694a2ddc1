/*
 * Holds the program-wide callback set through which the result window reaches the viewer; Install
 * replaces it whole and returns the previous one.
 */
#include "results/Result_Window_Hooks.h"

#include <utility>

namespace Result_Window_Hooks {
namespace {

Hooks& installed_window_hooks() {
    static Hooks hooks;
    return hooks;
}

}  // namespace

Hooks Install(Hooks hooks) {
    return std::exchange(installed_window_hooks(), std::move(hooks));
}

const Hooks& Current() {
    return installed_window_hooks();
}

}  // namespace Result_Window_Hooks
