#include "viewer/Viewer_Field.h"

#include <QLabel>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>

#include "core/Module_canoe_globals.h"
#include "core/Non_dependant_keys.h"
#include "core/Non_dependant_times.h"
#include "recording/DV_Timecode_module.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Marathon_Hooks.h"
#include "viewer/Viewer_Overlay.h"
#include "viewer/Viewer_Result_Hooks.h"
#include "viewer/Viewer_Zoom.h"

namespace Viewer_Field {
namespace {

using Frm_kanot_2_common::qtext;
using Frm_kanot_2_common::trapped;

std::string mill_time(int32_t ms) {
    return Non_dependant::Display_Mill_Time(ms, 0);
}

// Shows a readout's text; an unchanged readout (the camera time and shutter of a
// frame's second field) is left as it is. The changed labels are painted together with
// the picture box's repaint at the end of the step, not each on its own.
void show_readout(QLabel& label, const QString& text) {
    if (label.text() != text) label.setText(text);
}

// Once the events waiting have run (the timekeeper's next key among them), the other
// field of the frame just shown is made ready, so that stepping to it only has to show it,
// and the next frame the way the steps go is decoded, so that stepping on to it does not
// wait for its decode.
void Prepare_Next_Steps_When_Idle(Frm_kanot_2& form) {
    if (form.m_Idle_Preparation_Asked) return;
    form.m_Idle_Preparation_Asked = true;
    QTimer::singleShot(0, &form, [&form] {
        form.m_Idle_Preparation_Asked = false;
        // Not in the middle of a step (a message box of it runs the events meanwhile).
        if (form.m_Scroll_Busy || Module_canoe::b_Capturing) return;
        // A failure leaves nothing ready: the step to that field or frame draws it as
        // usual and reports what fails then.
        const auto quietly = [](const auto& prepare) {
            try {
                prepare();
            } catch (const std::exception&) {
            }
        };
        cls_AVI_handler& recording = Module_recording::obj_AVI();
        quietly([&] { recording.Prepare_Other_Field(); });
        quietly([&] { recording.Decode_Frame_Ahead(); });
    });
}

// Moves the slider without running its scroll event, then draws that field.
void show_field(Frm_kanot_2& form, int field) {
    form.Slider_PLAY->setValue(field);
    Slider_play_Scroll(form);
}

}  // namespace

void Slider_play_Scroll(Frm_kanot_2& form) {
    form.Slider_PLAY->setSingleStep(Non_dependant::Ctrl_Down() ? 4 : 1);
    cls_AVI_handler& recording = Module_recording::obj_AVI();
    if (form.m_Scroll_Busy || Module_canoe::b_Capturing || !recording.File_open()) return;
    form.m_Scroll_Busy = true;
    struct Not_Busy {
        bool& busy;
        ~Not_Busy() { busy = false; }
    } not_busy{form.m_Scroll_Busy};
    // A frame that cannot be shown is told over its own cleared picture and readouts.
    const Frame_Tells_Held tells(recording);
    trapped("Slider_play_Scroll of Form frm_kanot_2", [&] {
        recording.Draw_field_3(form.Slider_PLAY->value(), &form.Picture_large->Device(), false,
                               form.m_Stream, form.m_Rotated);
        DV_Timecode_module::DV_Header_Parse(recording.Frame_address());
        show_readout(*form.Lbl_cam_time, qtext(DV_Timecode_module::Rec_DateTime_String()));
        show_readout(*form.Lbl_exp_time, qtext(DV_Timecode_module::Shutterspeed_String()));
        Update_frm_label(form);
        if (form.item_Marathon->isChecked()) {
            Update_Marathon_Time(form);
        } else {
            Update_Frame_Time(form);
        }
        Viewer_Overlay::Blit_Graphics(form);
        if (form.m_Zoom_On) Viewer_Overlay::Refresh_picture(form);
        P_Large_refresh(form);
        Prepare_Next_Steps_When_Idle(form);
    });
}

void Slider_PLAY_KeyDown(Frm_kanot_2& form, int16_t key_code) {
    trapped("Slider_play_KeyDown of Form frm_kanot_2", [&] {
        if (key_code < '1' || key_code > '9') return;
        const auto digit = static_cast<int16_t>(key_code - '0');
        const Viewer_Result_Hooks::Hooks& results = Viewer_Result_Hooks::Current();
        const auto goal_field = [&](int16_t place) {
            return results.Go_to_Goal_field ? results.Go_to_Goal_field(place) : 0;
        };
        if (Non_dependant::Alt_Down()) {
            const int16_t place = results.Lane_To_Place ? results.Lane_To_Place(digit) : 0;
            show_field(form, goal_field(place));
            form.Set_Focus();
        } else if (Non_dependant::Ctrl_Down()) {
            show_field(form, goal_field(digit));
            form.Set_Focus();
        } else if (results.Attach_Time) {
            results.Attach_Time(digit, 0, false);
        }
    });
}

void Update_Frame_Time(Frm_kanot_2& form) {
    trapped("Update_frame_time of Form frm_kanot_2", [&] {
        const std::optional<int32_t> race_time = Module_recording::obj_AVI().Multi_TimeStamp(1);
        if (!race_time) {
            // A frame without a capture record (a camcorder's recording) has no race time.
            form.Lbl_elapsed_time->clear();
            form.Lbl_delta_time->clear();
            return;
        }
        form.Lbl_elapsed_time->setText(qtext(mill_time(*race_time)));
        const int64_t delta = int64_t{*race_time} - form.m_Delta_Reference;
        form.Lbl_delta_time->setText(delta < 0 ? QString("---")
                                               : qtext(mill_time(static_cast<int32_t>(delta))));
    });
}

void Update_Marathon_Time(Frm_kanot_2& /*form*/) {
    const Viewer_Marathon_Hooks::Hooks& marathon = Viewer_Marathon_Hooks::Current();
    if (!marathon.Selected_Start_Text) return;
    const std::string start = marathon.Selected_Start_Text();
    // No heat selected in the marathon window, or a heat without a start time of day: the
    // set-time window's labels stay as they are.
    const std::optional<int32_t> start_seconds = Non_dependant::Time_Of_Day_Seconds(start);
    if (!start_seconds) return;
    const cls_AVI_handler& recording = Module_recording::obj_AVI();
    int64_t heat_time = recording.Frame_time();
    if (recording.Field_To_Show() == 2) heat_time += 20;
    const int64_t elapsed = heat_time - int64_t{*start_seconds} * 1000;
    if (marathon.Show_Set_Time_Labels) {
        marathon.Show_Set_Time_Labels(mill_time(static_cast<int32_t>(heat_time)), start,
                                      mill_time(static_cast<int32_t>(elapsed)));
    }
}

void Update_frm_label(Frm_kanot_2& form) {
    form.Lbl_frameno->setText(qtext(Field_Number_Text(form.Slider_PLAY->value())));
}

void Lbl_delta_time_Click(Frm_kanot_2& form) {
    trapped("Lbl_delta_time_Click of Form frm_kanot_2", [&] {
        const cls_AVI_handler& recording = Module_recording::obj_AVI();
        if (!recording.File_open()) return;
        if (const auto race_time = recording.Multi_TimeStamp(1)) {
            form.m_Delta_Reference = *race_time;
        }
        Update_Frame_Time(form);
    });
}

void Label3_Click(Frm_kanot_2& form, bool ctrl_held) {
    if (ctrl_held) form.item_misbehave->trigger();
}

void item_play_deinterlaced_Click(Frm_kanot_2& form) {
    trapped("item_play_deinterlaced_Click of Form frm_kanot_2", [&] {
        for (int field = form.Slider_PLAY->minimum(); field <= form.Slider_PLAY->maximum();
             ++field) {
            show_field(form, field);
        }
    });
}

void item_show_frame_Click(Frm_kanot_2& form) {
    trapped("item_show_frame_Click of Form frm_kanot_2", [&] {
        int32_t frame = static_cast<int32_t>(std::nearbyint(form.Slider_PLAY->value() / 2.0));
        cls_AVI_handler& recording = Module_recording::obj_AVI();
        const Frame_Tells_Held tells(recording);
        recording.Draw_Frame(frame, &form.Picture_large->Device(), false, form.m_Stream, nullptr,
                             false);
        P_Large_refresh(form);
    });
}

void item_step_forward_Click(Frm_kanot_2& form) {
    show_field(form, form.Slider_PLAY->value() + 1);
}

void Zoom_Off(Frm_kanot_2& form) {
    Viewer_Zoom::Zoom_Off(form);
}

void P_Large_refresh(Frm_kanot_2& form) {
    Viewer_Overlay::P_Large_refresh(form);
}

void New_graphics(Frm_kanot_2& form) {
    Viewer_Overlay::New_graphics(form);
}

std::string Field_Number_Text(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

}  // namespace Viewer_Field
