#include "app/Program_Installation.h"

#include "capture/Capture_Window_Connection.h"
#include "capture/Form_capture_multi_file.h"
#include "core/Program_Modes.h"
#include "core/Screen_Fit.h"
#include "core/Vek_error_form.h"
#include "core/Viewer_Menu_Hooks.h"
#include "core/Window_Registry.h"
#include "marathon/Marathon_Connection.h"
#include "platform/key_state.h"
#include "results/Frm_results.h"
#include "results/Module_canoe_result_texts.h"
#include "results/Print_Connection.h"
#include "results/Result_Window_Connection.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Viewer_Export_Hooks.h"

namespace Program_Installation {

void Install() {
    platform::key_state::install();
    // Every window's frame, title bar included, on the screen.
    Screen_Fit::Keep_Windows_On_Screen();
    Vek_error_form::Install_As_Error_Reporter();

    // The windows of the two working modes; a mode whose windows are not handed in here
    // says at Go that it is not available in this build.
    Program_Modes::Install({
        .Show_Viewer = [] { Window_Registry::Show<Frm_kanot_2>(); },
        .Load_Viewer_Hidden = [] { Window_Registry::Form<Frm_kanot_2>(); },
        .Load_Results_Hidden = [] { Window_Registry::Form<Frm_results>(); },
        .Show_Capture = [] { Window_Registry::Show<Form_capture_multi_file>(); },
    });
    // The capture window: loaded by name from the viewer, which hands over to it.
    Capture_Window_Connection::Connect();
    // The result window beside the viewer, filled by every rebuild of the ranking.
    Result_Window_Connection::Connect();
    // The marathon window and its set-time window beside the viewer in marathon mode.
    Marathon_Connection::Connect();
    // The print preview window, which the viewer loads at its own load.
    Print_Connection::Connect();
    // A Ctrl-click on the about window's company picture reveals the viewer's Specials
    // menu, loading the viewer hidden when it is not loaded yet.
    Viewer_Menu_Hooks::Set_Show_Specials_Hook(&Frm_kanot_2::Reveal_Specials_Menu);
    // The frame export names its files after the heat in the recording's file name.
    Viewer_Export_Hooks::Set_Heat_Number_Hook(&Module_canoe::Heat_number_from_Filename);
}

}  // namespace Program_Installation
