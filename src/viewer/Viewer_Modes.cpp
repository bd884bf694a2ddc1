#include "viewer/Viewer_Modes.h"

#include "core/Event_Name.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Non_dependant_windows.h"
#include "core/Window_Registry.h"
#include "core/mTrace.h"
#include "platform/prompts.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Marathon_Hooks.h"
#include "viewer/Viewer_Neighbours.h"
#include "viewer/Viewer_Open.h"
#include "viewer/Viewer_Open_Hooks.h"

namespace Viewer_Modes {
namespace {

namespace N = Viewer_Neighbours;
namespace hooks = Viewer_Open_Hooks;

void set_visible(QWidget* window, bool visible) {
    if (window) window->setVisible(visible);
}

}  // namespace

void item_Marathon_Click(Frm_kanot_2& form) {
    Frm_kanot_2_common::trapped("item_Marathon_Click of Form Frm_kanot_2", [&] {
        mTrace::Trace_String("item_Marathon_Click");
        QWidget* marathon = N::Load(N::Marathon);
        const bool on = form.item_Marathon->isChecked();
        if (on) {
            set_visible(marathon, true);
            hooks::Call(hooks::Current().Check_Marathon_Folder);
            set_visible(N::Find(N::Results), false);
            hooks::Call(hooks::Current().Stop_Marathon_Timer);
            if (QWidget* settime = N::Load(N::Marathon_Settime)) {
                // Times are set for the heat selected in the marathon window, also when
                // it was selected before marathon mode was turned on here.
                if (const auto& show = Viewer_Marathon_Hooks::Current().Show_Selected_Heat) show();
                settime->show();
                Non_dependant::Set_TopMost(*settime);
            }
        } else {
            set_visible(N::Find(N::Marathon_Settime), false);
            set_visible(marathon, false);
            // The result window comes back beside the viewer only while the viewer is shown.
            // Left in capture mode (the marathon window's close box beside the capture
            // window), the viewer is hidden: the result window then comes with it when it is
            // shown again, rather than over the capture window's buttons now.
            form.Show_Side_Windows(Frm_kanot_2::Side_Place::Keep_Shown);
        }
        for (QWidget* label : {form.Lbl_elapsed_time, form.Lbl_delta_time, form.Label5, form.Label6,
                               form.lbl_starttime, form.Label_start_time}) {
            label->setEnabled(!on);
        }
        Viewer_Field::Slider_play_Scroll(form);
        form.SliderPlay_Focus();
        mTrace::Trace_String("item_Marathon_Click, end");
    });
}

void Leave_Marathon_Mode() {
    Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>();
    if (!viewer || !viewer->item_Marathon->isChecked()) return;
    viewer->item_Marathon->setChecked(false);
    item_Marathon_Click(*viewer);
}

void item_video_capture_Click(Frm_kanot_2& form) {
    mTrace::Trace_String("item_video_capture_Click");
    Viewer_Open::item_close_Click(form);
    form.hide();
    // The side windows go with the viewer, as when it is minimised: the set-time window
    // reads the viewer's fields and would stay on top of the capture window's buttons.
    // The marathon window stays only where the capture window's own Marathon item wants it.
    form.Hide_Side_Windows();
    set_visible(N::Load(N::Capture), true);
    hooks::Call(hooks::Current().Show_Capture_Marathon);
    hooks::Call(hooks::Current().Start_Cam);
}

void Enter_Event_name(Frm_kanot_2& form) {
    Frm_kanot_2_common::trapped("item_ange_match_Click of Form frm_kanot_2", [&] {
        const std::string name =
            platform::prompts::input_box("Enter event name!", "Kestrova event name",
                                         Module_canoe::g_Event_Name)
                .value_or("");
        Module_canoe::Set_Event_Name(name);
        Non_dependant::Write_Ini_Value("Canoe", "event_name", name, Module_vek_Globals::g_Ini_Path);
        form.Update_Form_Caption();
    });
}

}  // namespace Viewer_Modes
