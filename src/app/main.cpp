// kestrova: the photo-finish and video timing station.
#include <QApplication>
#include <cstring>
#include <iostream>

#include "core/Module_vek_Globals.h"
#include "core/Program_Version.h"
#include "core/Vek_error_form.h"
#include "core/Window_Registry.h"
#include "platform/key_state.h"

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
    return 0;
}
