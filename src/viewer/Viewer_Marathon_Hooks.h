#pragma once
// What the viewer's marathon readout needs of the marathon windows, which live in a
// folder above the viewer: the start time of the heat selected last in the marathon
// window, the set-time window's three time labels and its heat. The marathon part
// connects itself here (through the program's installation); a hook that is not
// connected does nothing.
#include <functional>
#include <string>

namespace Viewer_Marathon_Hooks {

struct Hooks {
    // The text of the marathon window's start-time box of the heat selected last
    // (Text_start(last_Selected_Heat - 1)); an empty text when no heat row is selected or
    // the heat has no start time of day.
    std::function<std::string()> Selected_Start_Text;
    // The set-time window's Label_heattime, Label_starttime and Label_elapsed, then its
    // repaint.
    std::function<void(const std::string& heat_time, const std::string& start_time,
                       const std::string& elapsed)>
        Show_Set_Time_Labels;
    // The set-time window follows the heat selected last in the marathon window: its
    // number, name and start (nothing when no heat is selected).
    std::function<void()> Show_Selected_Heat;
};

// Replaces the hooks; returns the ones installed before.
Hooks Install(Hooks hooks);

const Hooks& Current();

}  // namespace Viewer_Marathon_Hooks
