// Closing the recording shown in the viewer, the caption and the file-size text.
#include <QCoreApplication>

#include "core/Error_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/Size_Text.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Module_canoe_lanes.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Open.h"
#include "viewer/Viewer_Open_Hooks.h"

namespace Viewer_Open {

using Frm_kanot_2_common::qtext;
using Frm_kanot_2_common::trapped;

void Close_File(Frm_kanot_2& form) {
    namespace hooks = Viewer_Open_Hooks;
    Error_Trap trap("Close_file of Form frm_kanot_2");
    trap.run([&] {
        // Without an open recording the close ends here, so a repeated call leaves labels, results
        // and lanes as they are.
        cls_AVI_handler* recording = Module_recording::obj_AVI_if_made();
        if (recording == nullptr || !recording->File_open()) return;
        trap.line = 10;
        // Closing comes before the other steps because they depend on it: the caption names a file
        // only while one is open, and Clear_All_Results stores its zeros only into an open
        // recording.
        recording->Close_File();
        recording->File_name("");
        trap.line = 20;
        form.Slider_PLAY->setValue(form.Slider_PLAY->minimum());
        trap.line = 30;
        form.m_Viewer_File.clear();
        trap.line = 40;
        form.Update_Form_Caption();
        trap.line = 50;
        hooks::Call(hooks::Current().Clear_All_Results);
        trap.line = 60;
        Clear_file_Data(form);
        trap.line = 70;
        hooks::Call(hooks::Current().Set_Captions);
        trap.line = 80;
        Module_canoe::Load_Lanes_and_Goalline();
    });
}

void Clear_file_Data(Frm_kanot_2& form) {
    trapped("Clear_file_Data of Form frm_kanot_2", [&] {
        form.Picture_large->Set_Picture(QImage());
        form.Picture_large->Refresh();
        for (QLabel* label :
             {form.Lbl_exp_time, form.Lbl_cam_time, form.Lbl_capture_time, form.Lbl_filesize,
              form.Lbl_elapsed_time, form.Lbl_delta_time, form.Lbl_frameno}) {
            label->clear();
        }
        // Handlers of waiting events run inside this call. During Close_File they find the
        // recording closed and its path and results cleared, but the lane marks and goal line not
        // yet loaded from the settings.
        QCoreApplication::processEvents();
    });
}

void item_close_Click(Frm_kanot_2& form) {
    namespace hooks = Viewer_Open_Hooks;
    trapped("item_close_click of Form Frm_kanot_2", [&] {
        // Returns early when no recording is open; the steps below still run, so the command
        // blanks the result window and the picture even then.
        Close_File(form);
        hooks::Call(hooks::Current().Frm_results_Clear_Results);
        hooks::Call(hooks::Current().Frm_results_Clear_Heat_Data);
        form.Update_Form_Caption();
        form.Picture_large->Set_Picture(QImage());
        form.Picture_large->Refresh();
    });
}

void Update_Form_Caption(Frm_kanot_2& form) {
    trapped("Update_form_caption of Form frm_kanot_2", [&] {
        std::string caption = Module_vek_Globals::g_Program_Name;
        const cls_AVI_handler* recording = Module_recording::obj_AVI_if_made();
        // The recording may not have been made yet, so the null test comes first; in that case the
        // caption is the program name alone.
        if (recording && recording->File_open()) caption += " file = " + recording->File_name();
        form.setWindowTitle(qtext(caption));
    });
}

std::string File_Size_Text(int64_t bytes) {
    // The number counts units of 1,048,576 bytes although the suffix reads Mb: 3,145,728 bytes
    // give "3 Mb".
    return Size_Text::Mebibytes(bytes) + " Mb";
}

}  // namespace Viewer_Open
