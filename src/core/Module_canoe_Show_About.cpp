#include "core/Module_canoe_Show_About.h"

#include "core/Module_vek_Globals.h"
#include "core/Vek_error_form.h"
#include "core/Window_Registry.h"
#include "core/frmAbout.h"

namespace Module_canoe {

void Show_About() {
    // The first use of the window loads it, and its load step runs then.
    frmAbout& about = Window_Registry::Form<frmAbout>();
    about.Display_VornGraphics();
    about.Display_VornCap();
    about.Description("Kestrova, full version");
    about.Display_Phidgets();
    about.Display_VornGraphics();
    about.Load_Product_Picture("KESTROVA_LOGGA");
    about.Display_Local_IP();
    about.appdata(Module_vek_Globals::g_AppData_Folder);
    about.show();
    Vek_error_form::MakeTopMost(&about);
}

}  // namespace Module_canoe
