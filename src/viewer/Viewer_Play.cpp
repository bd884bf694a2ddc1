/*
 * Plays the recording in one loop that draws a frame, lets pending events run, checks for a reason
 * to end and sleeps until the frame is due. An event may close the window or replace the
 * recording, so the check on both directly follows processEvents, before either is used again.
 * Failures of the run-time kind end play with a message if the window still exists.
 */
#include "viewer/Viewer_Play.h"

#include <QCoreApplication>
#include <QPointer>

#include "core/Module_canoe_globals.h"
#include "core/Non_dependant_keys.h"
#include "core/Non_dependant_times.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/DV_Timecode_module.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Overlay.h"

namespace Viewer_Play {
namespace {

using Frm_kanot_2_common::qtext;

// Keys that do not stop play: F4, Ctrl and the keypad's 6.
bool stops_play(int16_t key) {
    // Zero and negative values count as no key: 65 stops play, while 0 and 17 do not.
    return key > 0 && key != 115 && key != 17 && key != 102;
}

void show_frame(Frm_kanot_2& form, cls_AVI_handler& recording, int32_t n) {
    int32_t frame = n;
    // A frame that cannot be shown is told over its own cleared picture and readouts.
    const Frame_Tells_Held tells(recording);
    recording.Draw_Frame(frame, &form.Picture_large->Device(), false, form.m_Stream, nullptr,
                         form.m_Rotated);
    // The parse has to come before the two labels, which take their texts from its result.
    DV_Timecode_module::DV_Header_Parse(recording.Frame_address());
    form.Lbl_cam_time->setText(qtext(DV_Timecode_module::Rec_DateTime_String()));
    form.Lbl_exp_time->setText(qtext(DV_Timecode_module::Shutterspeed_String()));
    if (form.item_Marathon->isChecked()) {
        Viewer_Field::Update_Marathon_Time(form);
    } else {
        Viewer_Field::Update_Frame_Time(form);
    }
    Viewer_Overlay::Draw_Graphics(form, true, false);
    Viewer_Overlay::P_Large_refresh(form);
    // The slider counts fields, two to a frame, and goes to the second one: frame 10 sets it to
    // 20.
    form.Slider_PLAY->setValue(2 * n);
    Viewer_Field::Update_frm_label(form);
}

}  // namespace

void Cmd_play_Click(Frm_kanot_2& form) {
    if (Module_canoe::b_Capturing) return;
    cls_AVI_handler& recording = Module_recording::obj_AVI();
    if (!recording.File_open()) return;
    // Tells the recording play began with from another one opened meanwhile, for which File_open
    // would be true as well.
    const uint64_t opening = recording.Opening_Generation();
    // The window may be unloaded while events run between frames.
    const QPointer<Frm_kanot_2> window(&form);
    const auto still_playing = [&] {
        return !window.isNull() && recording.File_open() &&
               recording.Opening_Generation() == opening;
    };
    // Events run inside the loop, so a click on an enabled button could start a second play within
    // this one. The returns below enable it again while the window exists.
    form.Cmd_play->setEnabled(false);
    try {
        form.m_Play_Start_Tick = Non_dependant::Get_Mill_Tick();
        const int32_t frames = recording.num_frames();
        // Kept in 64 bits so that the product with n below does not overflow in a long recording.
        const int64_t frame_ms = 2 * int64_t{recording.mill_per_frame()};
        for (int32_t n = 1; n <= frames; ++n) {
            // A frame told as unreadable stops play there, so that a run of damaged frames
            // is told one message at a time, each at its place.
            const int32_t told = recording.Unreadable_Frames_Told();
            show_frame(form, recording, n);
            QCoreApplication::processEvents();
            if (!still_playing()) {
                if (!window.isNull()) form.Cmd_play->setEnabled(true);
                return;
            }
            // told was read before this frame was drawn, so a difference means that the message
            // came during this pass.
            if (recording.Unreadable_Frames_Told() != told ||
                stops_play(Non_dependant::First_Key_Down())) {
                form.Cmd_play->setEnabled(true);
                Viewer_Field::Slider_play_Scroll(form);
                form.Set_Focus();
                return;
            }
            const int64_t elapsed = platform::clock::tick_difference(Non_dependant::Get_Mill_Tick(),
                                                                     form.m_Play_Start_Tick);
            // The due time counts from the start of play, so a late frame shortens the next waits
            // and the delay does not add up. At 40 ms a frame, frame 3 is due at 120 ms: with 95
            // ms elapsed the loop sleeps 25 ms, with 130 ms it goes on at once.
            if (const int64_t wait = frame_ms * n - elapsed; wait > 0) {
                platform::clock::sleep_ms(static_cast<int32_t>(wait));
            }
        }
        form.Set_Focus();
        Viewer_Field::Slider_play_Scroll(form);
        form.Cmd_play->setEnabled(true);
    } catch (const platform::VbError& error) {
        // form refers to a destroyed window in this case and must not be touched.
        if (window.isNull()) return;
        platform::prompts::message_box(
            "Error " + std::to_string(error.number()) + " (" + error.description() +
            ") in procedure Cmd_play_Click of Form " + std::string(Frm_kanot_2::Form_Name));
        form.Cmd_play->setEnabled(true);
    }
}

}  // namespace Viewer_Play
