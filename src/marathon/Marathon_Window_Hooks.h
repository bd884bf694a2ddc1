#pragma once
// What the marathon window calls of the capture window, which lives in a folder above it:
// the capture part connects itself here (through the program's installation); a hook that
// is not connected does nothing.
#include <functional>

namespace Marathon_Window_Hooks {

struct Hooks {
    // The marathon window unloads: the capture window's Marathon item is unchecked.
    std::function<void()> Marathon_Unloaded;
};

// Replaces the hooks; returns the ones installed before.
Hooks Install(Hooks hooks);

const Hooks& Current();

}  // namespace Marathon_Window_Hooks
