/*
 * Keeps one program-wide set of display callbacks: Install swaps the whole set and returns the old
 * one, Current reads it in place.
 */
#include "results/Result_Display_Hooks.h"

#include <utility>

namespace Result_Display_Hooks {
namespace {

Hooks& installed_display_hooks() {
    static Hooks hooks;
    return hooks;
}

}  // namespace

Hooks Install(Hooks hooks) {
    return std::exchange(installed_display_hooks(), std::move(hooks));
}

const Hooks& Current() {
    return installed_display_hooks();
}

}  // namespace Result_Display_Hooks
