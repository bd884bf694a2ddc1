// kestrova: the photo-finish and video timing station.
#include <QApplication>
#include <cstring>
#include <iostream>

#include "core/Command_Line.h"
#include "core/Form_Kestrova_Full_Startup.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Previous_Instance.h"
#include "core/Program_Modes.h"
#include "core/Program_Version.h"
#include "core/Vek_error_form.h"
#include "core/Viewer_Menu_Hooks.h"
#include "core/Window_Registry.h"
#include "platform/key_state.h"
#include "results/Frm_results.h"
#include "results/Result_Window_Connection.h"
#include "viewer/Frm_kanot_2.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << Program_Version_Text() << "\n";
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kestrova");
    // Hidden windows still count: the program ends when its last window is unloaded.
    QApplication::setQuitOnLastWindowClosed(false);
    Window_Registry::On_Last_Unloaded([] { QCoreApplication::quit(); });
    platform::key_state::install();
    Vek_error_form::Install_As_Error_Reporter();
    Module_vek_Globals::b_Compiled = true;
    // The recording to open, kept for the viewer (Module_canoe::Recording_Path).
    Module_canoe::g_Command_Line = Module_canoe::Command_Line_Text(argc, argv);

    if (Module_canoe::Previous_Instance_Refused()) return 0;

    // The windows of the two modes are handed in here as they are built; until then Go
    // says that the mode is not available in this build.
    Program_Modes::Install({
        .Show_Viewer = [] { Window_Registry::Show<Frm_kanot_2>(); },
        .Load_Viewer_Hidden = [] { Window_Registry::Form<Frm_kanot_2>(); },
        .Load_Results_Hidden = [] { Window_Registry::Form<Frm_results>(); },
        .Show_Capture = {},
    });
    // The result window beside the viewer, filled by every rebuild of the ranking.
    Result_Window_Connection::Connect();
    // A Ctrl-click on the about window's company picture reveals the viewer's Specials
    // menu, loading the viewer hidden when it is not loaded yet.
    Viewer_Menu_Hooks::Set_Show_Specials_Hook(&Frm_kanot_2::Reveal_Specials_Menu);

    Window_Registry::Show<Form_Kestrova_Full_Startup>();
    if (Window_Registry::Count() == 0) return 0;
    return QApplication::exec();
}
