/*
 * Keeps one set of window-opening callbacks for the whole program: Install replaces it, Available
 * checks it, and Open runs the callbacks of the chosen mode in order.
 */
#include "core/Program_Modes.h"

#include <string>
#include <utility>

#include "platform/prompts.h"

namespace Program_Modes {
namespace {

Mode_Windows& installed() {
    // Built on first use, so it is ready even if Install is called during static initialisation.
    static Mode_Windows windows;
    return windows;
}

std::string caption(Mode mode) {
    return mode == Mode::View_Recordings ? "View recordings" : "Capture files";
}

}  // namespace

void Install(Mode_Windows windows) {
    installed() = std::move(windows);
}

bool Available(Mode mode) {
    const Mode_Windows& w = installed();
    if (mode == Mode::View_Recordings) return static_cast<bool>(w.Show_Viewer);
    // Capture files needs all three: Open calls each one unchecked, and calling an empty
    // std::function throws.
    return w.Load_Results_Hidden && w.Load_Viewer_Hidden && w.Show_Capture;
}

bool Open(Mode mode) {
    if (!Available(mode)) {
        platform::prompts::message_box(caption(mode) + " is not available in this build.",
                                       platform::prompts::Buttons::OK,
                                       platform::prompts::Icon::Information);
        return false;
    }
    // Copies: a window's load may install other windows.
    const Mode_Windows w = installed();
    if (mode == Mode::View_Recordings) {
        w.Show_Viewer();
    } else {
        w.Load_Results_Hidden();
        w.Load_Viewer_Hidden();
        w.Show_Capture();
    }
    return true;
}

}  // namespace Program_Modes
