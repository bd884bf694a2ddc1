#include "capture/Capture_Window_Connection.h"

#include "capture/Form_capture_multi_file.h"
#include "core/Module_canoe_stop.h"
#include "core/Window_Registry.h"
#include "header/Header_Emergency_Stop.h"
#include "marathon/Marathon_Window_Hooks.h"
#include "viewer/Viewer_Neighbours.h"
#include "viewer/Viewer_Open_Hooks.h"

namespace Capture_Window_Connection {

void Connect() {
    Viewer_Neighbours::Install_Loader(Viewer_Neighbours::Capture, [] {
        return &Window_Registry::Form<Form_capture_multi_file>();
    });
    Viewer_Open_Hooks::Hooks hooks = Viewer_Open_Hooks::Current();
    hooks.Start_Cam = [] { Window_Registry::Form<Form_capture_multi_file>().Start_Cam(); };
    hooks.Show_Capture_Marathon = [] {
        Window_Registry::Form<Form_capture_multi_file>().Show_Marathon_If_Checked();
    };
    Viewer_Open_Hooks::Install(std::move(hooks));
    // The marathon window unchecks the Marathon item when it unloads.
    Marathon_Window_Hooks::Hooks marathon = Marathon_Window_Hooks::Current();
    marathon.Marathon_Unloaded = [] {
        if (auto* window = Window_Registry::Find<Form_capture_multi_file>())
            window->Marathon_Unloaded();
    };
    Marathon_Window_Hooks::Install(std::move(marathon));
    // The stop shows in the capture window when it is loaded, so the operator sees why the
    // camera stands still and can restart it.
    header_emergency_stop::Set_Handler([] {
        Module_canoe::Emergency_Stop();
        if (auto* window = Window_Registry::Find<Form_capture_multi_file>())
            window->Show_Emergency_State();
    });
}

}  // namespace Capture_Window_Connection
