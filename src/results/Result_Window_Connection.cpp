#include "results/Result_Window_Connection.h"

#include "core/Window_Registry.h"
#include "results/Frm_results.h"
#include "results/Result_Display_Hooks.h"
#include "results/Viewer_Result_List.h"
#include "viewer/Viewer_Neighbours.h"

namespace Result_Window_Connection {

void Connect() {
    Viewer_Neighbours::Install_Loader(Viewer_Neighbours::Results,
                                      [] { return &Window_Registry::Form<Frm_results>(); });
    Result_Display_Hooks::Hooks hooks = Result_Display_Hooks::Current();
    hooks.Clear_Results = [] { Window_Registry::Form<Frm_results>().Clear_Results(); };
    hooks.Fill_Results = [] { Viewer_Result_List::Fill_Results(); };
    Result_Display_Hooks::Install(std::move(hooks));
}

}  // namespace Result_Window_Connection
