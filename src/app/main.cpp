// kestrova: the photo-finish and video timing station.
#include <QApplication>
#include <cstring>
#include <iostream>

#include "app/Program_Installation.h"

#include "core/Command_Line.h"
#include "core/Form_Kestrova_Full_Startup.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Previous_Instance.h"
#include "core/Program_Version.h"
#include "core/Window_Registry.h"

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
    Module_vek_Globals::b_Compiled = true;
    // The recording to open, kept for the viewer (Module_canoe::Recording_Path).
    Module_canoe::g_Command_Line = Module_canoe::Command_Line_Text(argc, argv);

    // Every window loader and connection between the subsystems.
    Program_Installation::Install();

    if (Module_canoe::Previous_Instance_Refused()) return 0;

    Window_Registry::Show<Form_Kestrova_Full_Startup>();
    if (Window_Registry::Count() == 0) return 0;
    return QApplication::exec();
}
