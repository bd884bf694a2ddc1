#include "viewer/Viewer_Field.h"

#include <cstdio>

#include "core/Module_canoe_globals.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Picture_Box.h"
#include "viewer/Screen_Pointer.h"

namespace Viewer_Field {

using Frm_kanot_2_common::qtext;
using Frm_kanot_2_common::trapped;

void Slider_play_Scroll(Frm_kanot_2& form) {
    trapped("Slider_play_Scroll of Form frm_kanot_2", [&] {
        cls_AVI_handler& recording = Module_recording::obj_AVI();
        if (Module_canoe::b_Capturing || !recording.File_open()) return;
        const int field = form.Slider_PLAY->value();
        recording.Draw_field_3(field, &form.Picture_large->Device(), false, form.m_Stream,
                               form.m_Rotated);
        form.Lbl_frameno->setText(qtext(Field_Number_Text(field)));
        P_Large_refresh(form);
    });
}

void P_Large_refresh(Frm_kanot_2& form) {
    form.Picture_large->Refresh();
}

void New_graphics(Frm_kanot_2& form) {
    trapped("New_graphics of Form Frm_kanot_2", [&] {
        Slider_play_Scroll(form);
        form.Set_Focus();
    });
}

void Lbl_delta_time_Click(Frm_kanot_2& form) {
    trapped("Lbl_delta_time_Click of Form frm_kanot_2", [&] {
        const cls_AVI_handler& recording = Module_recording::obj_AVI();
        if (!recording.File_open()) return;
        if (const auto race_time = recording.Multi_TimeStamp(1)) {
            form.m_Delta_Reference = *race_time;
        }
    });
}

void Zoom_Off(Frm_kanot_2& form) {
    form.item_zoom->setChecked(false);
    form.m_Zoom_On = false;
    Screen_Pointer::Set_Default();
    form.Picture_large->unsetCursor();
}

std::string Field_Number_Text(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

}  // namespace Viewer_Field
