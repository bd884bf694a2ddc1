#pragma once
// What the viewer window's frame (its load) calls of the viewer's parts that are built
// apart from it: opening a recording. They connect themselves here; a hook that is not
// connected does nothing.
//
//   Viewer_Part_Hooks::Install({.Handle_Open_File = ...});
#include <functional>
#include <string>

namespace Viewer_Part_Hooks {

struct Hooks {
    // Opening: takes the place of the viewer's own opening while connected.
    std::function<void(const std::string& path)> Handle_Open_File;
};

// Replaces the hooks; returns the ones installed before.
Hooks Install(Hooks hooks);

const Hooks& Current();

}  // namespace Viewer_Part_Hooks
