#include "marathon/Marathon_Connection.h"

#include "core/Window_Registry.h"
#include "marathon/Form_Kestrova_marathon.h"
#include "marathon/Frm_Kestrova_Marathon_settime.h"
#include "marathon/Marathon_Selected_Heat.h"
#include "viewer/Viewer_Marathon_Hooks.h"
#include "viewer/Viewer_Neighbours.h"
#include "viewer/Viewer_Open_Hooks.h"

namespace Marathon_Connection {
namespace {

Form_Kestrova_marathon& marathon_window() {
    return Window_Registry::Form<Form_Kestrova_marathon>();
}

Frm_Kestrova_Marathon_settime& settime_window() {
    return Window_Registry::Form<Frm_Kestrova_Marathon_settime>();
}

// With no heat selected (a click on the marathon window's background, its Classes frame
// or its column heading cleared the selection) there is no start time, nor for a heat not
// started yet or one whose start box holds no time of day: the readout then leaves the
// set-time labels as they are.
std::string Selected_Start_Text() {
    const Marathon_Selected_Heat::Heat heat = marathon_window().Selected_Heat();
    return Marathon_Selected_Heat::Start_Seconds(heat) ? heat.start : std::string();
}

void Show_Set_Time_Labels(const std::string& heat_time, const std::string& start_time,
                          const std::string& elapsed) {
    Frm_Kestrova_Marathon_settime& settime = settime_window();
    settime.Label_heattime->setText(QString::fromStdString(heat_time));
    settime.Label_starttime->setText(QString::fromStdString(start_time));
    settime.Label_elapsed->setText(QString::fromStdString(elapsed));
    settime.repaint();
}

}  // namespace

void Connect() {
    namespace N = Viewer_Neighbours;
    N::Install_Loader(N::Marathon, [] { return &marathon_window(); });
    N::Install_Loader(N::Marathon_Settime, [] { return &settime_window(); });

    Viewer_Open_Hooks::Hooks open_hooks = Viewer_Open_Hooks::Current();
    open_hooks.Check_Marathon_Folder = [] { marathon_window().Check_Marathon_Folder(); };
    open_hooks.Stop_Marathon_Timer = [] { marathon_window().Timer1->stop(); };
    Viewer_Open_Hooks::Install(std::move(open_hooks));

    Viewer_Marathon_Hooks::Install({
        .Selected_Start_Text = &Selected_Start_Text,
        .Show_Set_Time_Labels = &Show_Set_Time_Labels,
        .Show_Selected_Heat = [] { marathon_window().Show_Selected_Heat_In_Settime(); },
    });
}

}  // namespace Marathon_Connection
