#pragma once
// The windows of the two working modes, as the start-up window's Go opens them. The
// viewer, the result window and the capture window live in folders above the core, so
// the program's entry hands in how each is loaded; a mode whose windows are not handed
// in is not available in this build, and Go says so instead of opening anything.
//
//   Program_Modes::Install({.Show_Viewer = [] { Window_Registry::Show<Frm_kanot_2>(); },
//                           ...});
#include <functional>

namespace Program_Modes {

enum class Mode { View_Recordings, Capture_Files };

struct Mode_Windows {
    std::function<void()> Show_Viewer;          // Frm_kanot_2 loaded and shown
    std::function<void()> Load_Viewer_Hidden;   // Frm_kanot_2 loaded, not shown
    std::function<void()> Load_Results_Hidden;  // Frm_results loaded, not shown
    std::function<void()> Show_Capture;         // Form_capture_multi_file loaded and shown
};

// Replaces the windows the modes open (an empty set: no mode available).
void Install(Mode_Windows windows);

bool Available(Mode mode);

// Opens the windows of the mode: "View recordings" shows the viewer; "Capture files"
// loads the result window and then the viewer hidden, and shows the capture window.
// When the mode is not available it shows "<mode> is not available in this build."
// and gives false.
bool Open(Mode mode);

}  // namespace Program_Modes
