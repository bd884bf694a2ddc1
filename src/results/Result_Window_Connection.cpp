#include "results/Result_Window_Connection.h"

#include "core/Window_Registry.h"
#include "results/Frm_results.h"
#include "results/Module_canoe_results.h"
#include "results/Result_Display_Hooks.h"
#include "results/Viewer_Result_List.h"
#include "results/Viewer_Results.h"
#include "viewer/Viewer_Neighbours.h"
#include "viewer/Viewer_Open_Hooks.h"

namespace Result_Window_Connection {
namespace {

Frm_results& window() {
    return Window_Registry::Form<Frm_results>();
}

void connect_opening() {
    Viewer_Open_Hooks::Hooks hooks = Viewer_Open_Hooks::Current();
    hooks.Clear_Results = [] { Viewer_Result_List::Clear_Results(); };
    hooks.Complete_Result_Array = [] { Viewer_Results::Complete_Result_Array(); };
    hooks.Set_Captions = [] { Viewer_Result_List::Set_Captions(); };
    hooks.Clear_All_Results = [] { Module_canoe::Clear_All_Results(); };
    hooks.Frm_results_Clear_Results = [] { window().Clear_Results(); };
    hooks.Frm_results_Clear_Heat_Data = [] { window().Clear_Heat_Data(); };
    hooks.Frm_results_orig_Start_Local_Time = [](int32_t start) {
        window().orig_Start_Local_Time = start;
    };
    hooks.Frm_results_GoTo_Field = [](int16_t row) { window().GoTo_Field(row); };
    Viewer_Open_Hooks::Install(std::move(hooks));
}

}  // namespace

void Connect() {
    Viewer_Neighbours::Install_Loader(Viewer_Neighbours::Results,
                                      [] { return &Window_Registry::Form<Frm_results>(); });
    Result_Display_Hooks::Hooks hooks = Result_Display_Hooks::Current();
    hooks.Clear_Results = [] { Window_Registry::Form<Frm_results>().Clear_Results(); };
    hooks.Fill_Results = [] { Viewer_Result_List::Fill_Results(); };
    Result_Display_Hooks::Install(std::move(hooks));
    connect_opening();
}

}  // namespace Result_Window_Connection
