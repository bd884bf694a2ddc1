// kestrova: the photo-finish and video timing station.
#include <QApplication>
#include <cstring>
#include <iostream>

#include "core/Module_vek_Globals.h"
#include "core/Program_Version.h"
#include "core/Vek_error_form.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << Program_Version_Text() << "\n";
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kestrova");
    Vek_error_form::Install_As_Error_Reporter();
    Module_vek_Globals::b_Compiled = true;
    return 0;
}
