// The live set-up window's load, options, lane count, first lane, menu commands and
// closing.
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>

#include "capture/Frm_fullscreen.h"
#include "capture/Live_Picture_Box.h"
#include "capture/Live_Setup_Editing.h"
#include "capture/Live_Setup_Settings.h"
#include "capture/Module_capture_globals.h"
#include "core/Error_Trap.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_conversions.h"
#include "core/Non_dependant_ini.h"
#include "core/Window_Registry.h"
#include "core/mTrace.h"
#include "platform/prompts.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_lanes.h"

namespace {

using namespace Module_canoe;

// The default is text, as the file's values are; callers turn the result into a bool themselves.
std::string Read_Canoe(std::string_view key, std::string_view default_value) {
    return Non_dependant::Read_Ini_Value("Canoe", key, Module_vek_Globals::g_Ini_Path,
                                         default_value);
}

// Only the OK button gives true, so closing or cancelling the box counts as a refusal. The default
// answer is the caller's choice: OK where a careless Return should keep work, Cancel where it
// should not destroy any.
bool Asked_OK(const std::string& question, const std::string& title,
              platform::prompts::Answer default_answer) {
    using namespace platform::prompts;
    Message message;
    message.text = question;
    message.buttons = Buttons::OK_Cancel;
    message.title = title;
    message.default_answer = default_answer;
    return message_box(message) == Answer::OK;
}

void Set_Bold(QWidget& widget, bool bold) {
    // The font is changed in a copy and must be set again; changing the copy alone would leave the
    // widget as it was.
    QFont font = widget.font();
    font.setBold(bold);
    widget.setFont(font);
}

}  // namespace

// The order matters: the lanes, goal line and options are loaded into the globals before
// Set_Options and the lane count copy them to the controls. The lane count and the first lane then
// go through the same handlers as an operator's click, which also save and redraw.
void Frm_fullscreen::Form_Load() {
    Error_Trap trap(Location("Form_Load"));
    trap.run([&] {
        trap.line = 10;
        Picture_preview->move(0, 0);
        // The options are not loaded yet, so the window starts with the size for a turned picture;
        // Chk_rotate_Click sets the size again from b_Rotate.
        Set_Size(true);
        trap.line = 20;
        Load_Lanes_and_Goalline();
        Load_options();
        trap.line = 30;
        Set_Options();
        trap.line = 40;
        // A count outside the control's range is not shown. The control then keeps its own value,
        // and the UpDown_Lanes_MouseUp call below makes that value the new g_Lane_Num and saves
        // it.
        if (g_Lane_Num >= UpDown_Lanes->Min() && g_Lane_Num <= UpDown_Lanes->Max()) {
            UpDown_Lanes->Set_Value(g_Lane_Num);
            Lbl_num_lanes->setText(QString::number(g_Lane_Num));
        }
        trap.line = 50;
        UpDown_Lanes_MouseUp();
        trap.line = 60;
        b_Lane_Zero = Non_dependant::Text_to_Bool(Read_Canoe("Lane_Zero", "false"));
        // The index is the number of the first lane: button 0 starts the lanes at 0, button 1 at
        // 1.
        const int first = b_Lane_Zero ? 0 : 1;
        // The button has to be checked before the handler runs, because the handler reads the
        // buttons and not the index it is given.
        Option_first_lane[static_cast<std::size_t>(first)]->setChecked(true);
        Option_first_lane_Click(first);
    });
}

void Frm_fullscreen::Form_Activate() {
    Setup_Changed = false;
}

void Frm_fullscreen::changeEvent(QEvent* event) {
    // Qt sends this event both when the window gains and when it loses activation; the second test
    // lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
    QMainWindow::changeEvent(event);
}

// Asks only when Setup_Changed is set. Any answer but OK merely skips the saving: nothing here
// puts moved marks back to their earlier places in memory.
void Frm_fullscreen::Form_QueryUnload() {
    Error_Trap trap(Location("Form_QueryUnload"));
    trap.run([&] {
        trap.line = 10;
        if (!Setup_Changed) return;
        trap.line = 20;
        // OK is the default: Return keeps the operator's work.
        if (Asked_OK("Lanes or goal line has been moved. Save your changes?", "Kestrova Settings",
                     platform::prompts::Answer::OK)) {
            trap.line = 30;
            Cmd_save_options_Click();
            emit Preview_Unloaded();
        }
    });
}

void Frm_fullscreen::Form_Unload() {
    emit Preview_Unloaded();
}

void Frm_fullscreen::closeEvent(QCloseEvent* event) {
    // Nothing keeps the window: it closes whatever the answer to the save question.
    Form_QueryUnload();
    Form_Unload();
    event->accept();
}

// Each box is set from its own global, so a handler that runs stores the same value back.
// Chk_rotate_Click does more: it also saves the options and sets the size.
void Frm_fullscreen::Set_Options() {
    Error_Trap trap(Location("Set_Options"));
    trap.run([&] {
        // A box set to a new value runs its click handler, as a click would.
        trap.line = 10;
        Chk_Show_lanemarks->setChecked(b_ShowLanes);
        trap.line = 20;
        Chk_Flip_Lanemarks->setChecked(b_FlipLanes);
        trap.line = 30;
        Chk_Show_Goalline->setChecked(b_ShowGoalline);
        trap.line = 40;
        Chk_rotate->setChecked(b_Rotate);
    });
}

void Frm_fullscreen::Save_Options() {
    Error_Trap trap(Location("Save_Options"));
    trap.run([] { Live_Setup_Settings::Save_Options(); });
}

void Frm_fullscreen::Chk_Show_lanemarks_Click() {
    Error_Trap(Location("Chk_Show_lanemarks_Click")).run_always([&] {
        // While the options are being loaded, a change of the box does not come from the operator
        // and must not overwrite the global.
        if (b_Loading_Options) return;
        b_ShowLanes = Chk_Show_lanemarks->isChecked();
        Preview_Graphics();
    });
}

void Frm_fullscreen::Chk_Flip_Lanemarks_Click() {
    if (b_Loading_Options) return;
    // Nothing is redrawn here: Preview_Graphics reads the flag at its next run, unlike the lane
    // box, which redraws at once.
    b_FlipLanes = Chk_Flip_Lanemarks->isChecked();
}

void Frm_fullscreen::Chk_Show_Goalline_Click() {
    if (b_Loading_Options) return;
    b_ShowGoalline = Chk_Show_Goalline->isChecked();
}

// Turning the picture is saved at once, without waiting for Cmd_save_options_Click and without
// setting Setup_Changed. The size follows last, from the new value.
void Frm_fullscreen::Chk_rotate_Click() {
    Error_Trap(Location("Chk_rotate_Click")).run_always([&] {
        if (b_Loading_Options) return;
        b_Rotate = Chk_rotate->isChecked();
        Save_Options();
        Set_Size(b_Rotate);
    });
}

void Frm_fullscreen::Cmd_save_options_Click() {
    Error_Trap(Location("Cmd_save_options_Click")).run_always([&] {
        Save_Options();
        Save_GoalLine();
        Save_lanes();
        // Cleared after the three savings, so that closing the window does not ask about work
        // already stored.
        Setup_Changed = false;
    });
}

void Frm_fullscreen::UpDown_Lanes_MouseUp() {
    Error_Trap trap(Location("UpDown_Lanes_MouseUp"));
    trap.run([&] {
        trap.line = 10;
        Set_Num_lanes(static_cast<int16_t>(UpDown_Lanes->Value()));
        trap.line = 20;
        // The control and the label are filled from g_Lane_Num, the value Set_Num_lanes stored, so
        // that all three agree afterwards.
        UpDown_Lanes->Set_Value(g_Lane_Num);
        Lbl_num_lanes->setText(QString::number(g_Lane_Num));
        trap.line = 30;
        Preview_Graphics();
    });
}

// Takes the count as given, without a range check; the limits come from the up-down control whose
// value the caller passes. The count is saved at once, so it does not depend on the save question
// at closing.
void Frm_fullscreen::Set_Num_lanes(int16_t count) {
    Error_Trap trap(Location("Set_Num_lanes"));
    trap.run([&] {
        trap.line = 10;
        g_Lane_Num = count;
        trap.line = 20;
        Live_Setup_Settings::Save_Lane_num(count);
        trap.line = 30;
        Preview_Graphics();
    });
}

void Frm_fullscreen::Option_first_lane_Click(int /*index*/) {
    Error_Trap trap(Location("Option_first_lane_Click"));
    trap.run([&] {
        trap.line = 10;
        // Button 0 alone decides; button 1 is treated as its opposite, also for the bold type that
        // marks the chosen one.
        const bool lane_zero = Option_first_lane[0]->isChecked();
        Live_Setup_Settings::Save_Lane_Zero(lane_zero);
        Set_Bold(*Option_first_lane[0], lane_zero);
        Set_Bold(*Option_first_lane[1], !lane_zero);
        trap.line = 20;
        // Read back after the saving, so that the global follows what the settings file holds; the
        // default counts only when the key cannot be read.
        b_Lane_Zero = Non_dependant::Text_to_Bool(Read_Canoe("Lane_Zero", "1"));
        trap.line = 30;
        // The lanes need their new numbers before Preview_Graphics draws them.
        Live_Setup_Editing::Renumber_Lanes(b_Lane_Zero);
        trap.line = 40;
        Preview_Graphics();
    });
}

void Frm_fullscreen::item_full_preview_Click() {
    Error_Trap trap(Location("item_full_preview_Click"));
    trap.run([&] {
        // Only clearing the menu item closes the window; checking it does nothing here.
        if (!item_full_preview->isChecked()) Window_Registry::Unload(Form_Name);
    });
}

void Frm_fullscreen::item_display_metadata_Click() {
    // Paint_Preview reads this flag for each frame it paints, so the text appears or goes with the
    // next one.
    Module_capture::b_Display_DV_Metadata = item_display_metadata->isChecked();
}

void Frm_fullscreen::item_reset_positions_Click() {
    Error_Trap trap(Location("item_reset_positions_Click"));
    trap.run([&] {
        // Cancel is the default, so Return alone leaves the positions as they are. After OK the
        // reset counts as an unsaved change.
        if (Asked_OK("This will reset all lane positions, are you sure?", "Kestrova Exit",
                     platform::prompts::Answer::Cancel)) {
            Reset_lane_Positions();
        }
    });
}

void Frm_fullscreen::item_reset_goal_line_Click() {
    Error_Trap trap(Location("item_reset_goal_line_Click"));
    trap.run([&] {
        if (Asked_OK("This will reset Goal line position, are you sure?", "Kestrova Exit",
                     platform::prompts::Answer::Cancel)) {
            Reset_Goal_line();
        }
    });
}

void Frm_fullscreen::item_close_Click() {
    Error_Trap(Location("item_close_Click")).run_always([&] {
        mTrace::Trace_String("*Frm_Fullscreen item_close_click");
        item_full_preview->setChecked(false);
        // Live_Setup_Editing moves goal-line ends only in run mode 1, so mode 0 ends that as well.
        Module_vek_Globals::g_Run_Mode = 0;
        Window_Registry::Unload(Form_Name);
    });
}

void Frm_fullscreen::Command_close_Click() {
    item_close_Click();
}

void Frm_fullscreen::item_event_name_Click() {
    Error_Trap(Location("item_event_name_Click")).run_always([] {
        Window_Registry::Form<Frm_kanot_2>().Enter_Event_name();
    });
}

void Frm_fullscreen::Handle_events() {
    // Waiting events run inside this call, so this window's own click, mouse and close handlers
    // may run before it returns to Paint_Preview.
    QApplication::processEvents();
}

void Frm_fullscreen::Preview_Refresh() {
    Picture_preview->Refresh();
}
