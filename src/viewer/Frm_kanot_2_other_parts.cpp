// What the viewer's frame calls of the window's other parts: the open procedure, the
// caption and the slider's focus. Opening and the caption are Viewer_Open's; the focus
// needs nothing beyond the frame yet.
#include "core/Module_vek_Globals.h"
#include "core/mTrace.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Module_canoe_printer.h"
#include "viewer/Module_canoe_viewer_globals.h"
#include "viewer/Viewer_Open.h"

void Frm_kanot_2::Handle_Open_File(const std::string& path) {
    mTrace::Trace_String("Handle_Open_File, filename = " + path);
    Viewer_Open::Handle_Open_File(*this, path);
}

void Frm_kanot_2::Update_Form_Caption() {
    Viewer_Open::Update_Form_Caption(*this);
}

void Frm_kanot_2::Make_Print_footer() {
    Module_canoe::Make_Print_footer();
}

void Frm_kanot_2::SliderPlay_Focus() {
    try {
        if (Slider_PLAY->isVisible()) Slider_PLAY->setFocus();
    } catch (...) {
    }
}

void Frm_kanot_2::Set_Focus() {
    if (Module_canoe::b_Viewer_Activated) SliderPlay_Focus();
}
