/*
 * Turns a key, click or menu choice into a stored lane result. Picture_large_MouseDown finds the
 * lane under the pointer and leaves it in g_Selected_Lane, which Result_Menu_Click reads later,
 * when a menu item is chosen. Both lead to Attach_Time, which builds a record, puts it into
 * Lane_all_Heats_Array, writes that table to the recording and has the ranking rebuilt from there.
 * The redraws come last because they show the rebuilt state.
 */
#include "results/Viewer_Attach.h"

#include <QMenu>
#include <cmath>

#include "core/Error_Trap.h"
#include "core/Non_dependant_keys.h"
#include "core/Non_dependant_times.h"
#include "core/vb_conversions.h"
#include "platform/prompts.h"
#include "recording/obj_AVI.h"
#include "results/Lane_Result.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Module_canoe_results.h"
#include "results/Viewer_Results.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_lanes.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Overlay.h"
#include "viewer/Viewer_Printing.h"

namespace Viewer_Attach {
namespace {

namespace prompts = platform::prompts;
constexpr int16_t F_Key = 70;

// Why a result cannot be stored into the open recording, or nothing when it can.
std::optional<std::string> refusal(cls_AVI_handler& recording) {
    // The first check that fails gives the message, so a read-only file without a header is
    // reported as read-only.
    if (!recording.File_open()) return "No recording is open: the result was not stored.";
    if (recording.Read_only()) return "File is read-only!";
    if (!recording.Has_XML_header()) {
        return "This recording has no header of its own: the result was not stored.";
    }
    return std::nullopt;
}

// Both 0 and Time_Empty stand for no result. Status codes count as results, so replacing a
// disqualification asks for confirmation too.
bool holds_result(const Lane_Result& record) {
    return record.time != 0 && record.time != Time_Empty;
}

// The field on screen, as the field-number label shows it.
int32_t shown_field(const Frm_kanot_2& viewer) {
    return vb::CLng(viewer.Lbl_frameno->text().toStdString());
}

// The scroll handler is called directly because Qt's setValue signals no change when the slider
// already stands at that value.
void show_goal_field_of(Frm_kanot_2& viewer, int16_t place) {
    viewer.Slider_PLAY->setValue(Module_canoe::Go_to_Goal_field(place));
    Viewer_Field::Slider_play_Scroll(viewer);
    viewer.Set_Focus();
}

}  // namespace

void Attach_Time(Frm_kanot_2& viewer, int16_t Lane, int32_t Heat_result, bool plus_time) {
    Error_Trap trap("Attach_Time of Form frm_kanot_2");
    trap.extra = "p_Active_Result = 1Lane = " + std::to_string(Lane);
    trap.run([&] {
        // A reference into the table: assigning to it further down changes the lane itself.
        Lane_Result& stored = Module_canoe::Lane_all_Heats_Array[Lane];
        cls_AVI_handler& recording = Module_recording::obj_AVI();
        if (const auto why = refusal(recording)) {
            prompts::message_box(*why);
            return;
        }
        // The new record is made whole before it replaces the stored one, so that a
        // failure on the way leaves the lane as it was.
        Lane_Result record = stored;
        // A value below Time_DSQ, such as the 0 passed by the menu, just asks for the race time
        // and is not stored itself.
        if (Heat_result < Time_DSQ) {
            const std::optional<int32_t> race_time = recording.Multi_TimeStamp(1);
            if (!race_time) {
                prompts::message_box(
                    "This field carries no capture time: no time can be attached.");
                return;
            }
            // With plus_time a race time of 83450 is stored as 83460, one hundredth of a second
            // later. The sum is formed in 64 bits so that it cannot wrap before To_Int32 narrows
            // it.
            record.time = vb::To_Int32(int64_t{*race_time} + (plus_time ? 10 : 0));
            record.goal_field = shown_field(viewer);
        } else {
            // Time_Empty takes this path as well, which is how a lane is cleared. No field belongs
            // to a code, hence goal field 0.
            record.time = Heat_result;
            record.goal_field = 0;
        }
        // The test looks at the old record, not the new one, so clearing an occupied lane asks as
        // well, while a first result goes in unasked.
        if (holds_result(stored)) {
            const prompts::Answer answer =
                prompts::message_box({.text = "Override existing result?",
                                      .buttons = prompts::Buttons::OK_Cancel,
                                      .default_answer = prompts::Answer::OK});
            if (answer != prompts::Answer::OK) return;
        }
        // Stamped after the prompt is answered. The ranking breaks ties by this tick: of two lanes
        // at 83450, the one attached first ranks ahead.
        record.click_time = Non_dependant::Get_Mill_Tick();
        stored = record;
        // The table must reach the file before the rebuild, because Complete_Result_Array reloads
        // the same table from the header and would otherwise put the old record back over the new
        // one.
        Module_canoe::Update_File_from_Array(recording);
        Viewer_Results::Complete_Result_Array(recording);
        Viewer_Overlay::New_graphics(viewer);
        // Tested after the rebuild, as Fill_Results counts m_Timed_Places anew; 1 means that a
        // single lane has a real time.
        if (Module_canoe::m_Timed_Places == 1) Viewer_Field::Lbl_delta_time_Click(viewer);
        viewer.SliderPlay_Focus();
        Viewer_Field::Slider_play_Scroll(viewer);
    });
}

void Picture_large_MouseDown(Frm_kanot_2& viewer, int Button, int /*Shift*/, float X, float Y) {
    Error_Trap trap("Picture_large_MouseDown of Form frm_kanot_2");
    trap.run([&] {
        namespace M = Module_canoe;
        cls_AVI_handler& recording = Module_recording::obj_AVI();
        if (!recording.File_open()) return;
        // Rounds halves to even in the default rounding mode: 12.5 gives 12 and 13.5 gives 14.
        M::g_Mouse_Down_X = static_cast<int32_t>(std::nearbyint(X));
        M::g_Mouse_Down_Y = static_cast<int32_t>(std::nearbyint(Y));
        viewer.Set_Focus();
        // Must run before the test below, which reads the selection it makes. Lane 0 is a real
        // lane, so a negative number is what stands for no mark.
        M::Check_within_lanes(X, Y);
        const bool on_mark = M::g_Selected_Lane >= 0;
        // Until the lanes are locked a press can just start a drag; it attaches nothing and opens
        // no menu, whatever the button.
        if (!recording.Lanes_locked()) {
            if (Button == 1 && on_mark) {
                const Cls_lane& mark = M::col_Lanes.Item(M::g_Selected_Lane_Index);
                // Keeps the mark's centre as it was when the drag began.
                M::g_Lane_Grab_X = static_cast<float>(mark.X());
                M::g_Lane_Grab_Y = static_cast<float>(mark.Y());
                M::g_Moving_Lane = M::g_Selected_Lane;
            }
            return;
        }
        // Does not end the handler: with the left button held, the code below looks up the lane's
        // place after the attachment and shows its finish field.
        if (Non_dependant::Key_Down(F_Key) && on_mark) {
            Attach_Time(viewer, M::g_Selected_Lane, 0, false);
        }
        if (Button == 1 && on_mark) {
            const int16_t place = M::Lane_To_Place(M::g_Selected_Lane);
            // Place 0 means the lane has no place, so there is no finish field to go to.
            if (place == 0) return;
            show_goal_field_of(viewer, place);
            Viewer_Printing::Print_Place_string(
                viewer, std::to_string(M::Lane_To_Place(M::g_Selected_Lane)));
            return;
        }
        // A left press on a mark has already returned, so this is a press beside the marks.
        if (Button == 1 && viewer.m_Zoom_On) {
            // A second press on the same spot would redraw the same picture, so it is skipped.
            if (X == viewer.m_Last_Mouse_X && Y == viewer.m_Last_Mouse_Y) return;
            viewer.m_Last_Mouse_X = X;
            viewer.m_Last_Mouse_Y = Y;
            Viewer_Overlay::Refresh_picture(viewer);
            return;
        }
        if (Button == 2 && on_mark) {
            viewer.Pict_lane_result->hide();
            // popup returns at once and the choice arrives later through Result_Menu_Click. It
            // expects screen coordinates, while X and Y are relative to the picture.
            viewer.menu_Result->popup(viewer.Picture_large->mapToGlobal(
                QPoint(static_cast<int>(X), static_cast<int>(Y))));
        }
    });
}

void Result_Menu_Click(Frm_kanot_2& viewer, Result_Item item) {
    const int16_t lane = Module_canoe::g_Selected_Lane;
    switch (item) {
        case Result_Item::Set_time:
            return Attach_Time(viewer, lane, 0, false);
        case Result_Item::Disqualified:
            return Attach_Time(viewer, lane, Time_DSQ, false);
        case Result_Item::Did_not_finish:
            return Attach_Time(viewer, lane, Time_DNF, false);
        case Result_Item::Did_not_start:
            return Attach_Time(viewer, lane, Time_DNS, false);
        case Result_Item::Set_time_plus:
            return Attach_Time(viewer, lane, 0, true);
        case Result_Item::Clear_lane:
            // Takes the times off the other marks too; once the empty result is stored, the
            // rebuild's Fill_Results sets them again from the ranked list.
            Module_canoe::Clear_Lane_Times();
            return Attach_Time(viewer, lane, Time_Empty, false);
    }
}

}  // namespace Viewer_Attach
