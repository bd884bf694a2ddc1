/*
 * Joins the result window, the ranking and the viewer by filling four hook sets and one window
 * loader with small lambdas. Each set is copied from the current one, changed and installed again,
 * so hooks set elsewhere survive. The lambdas look up their window when they run, not when they
 * are connected, so Connect holds no reference to either window.
 */
#include "results/Result_Window_Connection.h"

#include "core/Window_Registry.h"
#include "results/Frm_results.h"
#include "results/Module_canoe_results.h"
#include "results/Result_Display_Hooks.h"
#include "results/Result_Window_Hooks.h"
#include "results/Viewer_Attach.h"
#include "results/Viewer_Result_List.h"
#include "results/Viewer_Results.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Neighbours.h"
#include "viewer/Viewer_Open_Hooks.h"
#include "viewer/Viewer_Overlay.h"
#include "viewer/Viewer_Result_Hooks.h"

namespace Result_Window_Connection {
namespace {

// Gives a reference and so takes the window as available, while with_viewer uses Find, which can
// give null.
Frm_results& window() {
    return Window_Registry::Form<Frm_results>();
}

// Runs a redraw of the viewer when it is loaded; a viewer not loaded shows nothing.
template <class Redraw>
void with_viewer(Redraw&& redraw) {
    // The redraw runs before this returns, which is why the callers' lambdas may capture their
    // arguments by reference. Storing the callable for later would leave those references
    // dangling.
    if (Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>()) redraw(*viewer);
}

// The viewer's picture and slider reach the ranking through these.
void connect_viewer_lookups() {
    // Starting from an empty Hooks instead would disconnect every viewer hook that is not assigned
    // below.
    Viewer_Result_Hooks::Hooks hooks = Viewer_Result_Hooks::Current();
    hooks.Lane_To_Place = [](int16_t lane) { return Module_canoe::Lane_To_Place(lane); };
    hooks.Go_to_Goal_field = [](int16_t place) { return Module_canoe::Go_to_Goal_field(place); };
    hooks.Attach_Time = [](int16_t lane, int32_t result, bool plus) {
        with_viewer(
            [&](Frm_kanot_2& viewer) { Viewer_Attach::Attach_Time(viewer, lane, result, plus); });
    };
    hooks.Picture_large_MouseDown = [](int button, int shift, float x, float y) {
        with_viewer([&](Frm_kanot_2& viewer) {
            Viewer_Attach::Picture_large_MouseDown(viewer, button, shift, x, y);
        });
    };
    hooks.Result_Menu_Item = [](int item) {
        with_viewer([&](Frm_kanot_2& viewer) {
            // The item arrives as a plain int and is cast without a range check, so the numbers
            // the viewer sends must match the values of Result_Item.
            Viewer_Attach::Result_Menu_Click(viewer, static_cast<Viewer_Attach::Result_Item>(item));
        });
    };
    Viewer_Result_Hooks::Install(std::move(hooks));
}

void connect_opening() {
    // The same copy, change and install order as above keeps the opening hooks that other parts
    // have connected.
    Viewer_Open_Hooks::Hooks hooks = Viewer_Open_Hooks::Current();
    hooks.Clear_Results = [] { Viewer_Result_List::Clear_Results(); };
    hooks.Complete_Result_Array = [] { Viewer_Results::Complete_Result_Array(); };
    hooks.Set_Captions = [] { Viewer_Result_List::Set_Captions(); };
    hooks.Clear_All_Results = [] { Module_canoe::Clear_All_Results(); };
    hooks.Frm_results_Clear_Results = [] { window().Clear_Results(); };
    hooks.Frm_results_Clear_Heat_Data = [] { window().Clear_Heat_Data(); };
    // Writes the window's field directly and redraws nothing; showing the original start time is a
    // separate hook below.
    hooks.Frm_results_orig_Start_Local_Time = [](int32_t start) {
        window().orig_Start_Local_Time = start;
    };
    hooks.Frm_results_GoTo_Field = [](int16_t row) { window().GoTo_Field(row); };
    hooks.Frm_results_Display_Original_Start_Time = [] { window().Display_Original_Start_Time(); };
    Viewer_Open_Hooks::Install(std::move(hooks));
}

}  // namespace

// Calling this again installs the same connections once more. A hook assigned here replaces an
// earlier one of the same name, so a part that wants its own version must install it afterwards.
void Connect() {
    Viewer_Neighbours::Install_Loader(Viewer_Neighbours::Results,
                                      [] { return &Window_Registry::Form<Frm_results>(); });
    Result_Display_Hooks::Hooks hooks = Result_Display_Hooks::Current();
    hooks.Clear_Results = [] { Window_Registry::Form<Frm_results>().Clear_Results(); };
    hooks.Fill_Results = [] { Viewer_Result_List::Fill_Results(); };
    hooks.Display_Compensate_Mill = [] { window().Display_Compensate_Mill(); };
    // The function is passed by name, so it must be callable with just the viewer and have no
    // overloads, or Redraw could not be deduced.
    hooks.New_graphics = [] { with_viewer(Viewer_Overlay::New_graphics); };
    hooks.Slider_play_Scroll = [] { with_viewer(Viewer_Field::Slider_play_Scroll); };
    Result_Display_Hooks::Install(std::move(hooks));
    Result_Window_Hooks::Hooks window_hooks = Result_Window_Hooks::Current();
    window_hooks.Draw_Graphics = [](bool refresh, bool start_cam) {
        with_viewer([&](Frm_kanot_2& viewer) {
            Viewer_Overlay::Draw_Graphics(viewer, refresh, start_cam);
        });
    };
    Result_Window_Hooks::Install(std::move(window_hooks));
    connect_viewer_lookups();
    connect_opening();
}

}  // namespace Result_Window_Connection
