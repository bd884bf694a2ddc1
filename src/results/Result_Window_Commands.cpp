/*
 * Decides whether a result row can be clicked through to a goal field, and runs the clearing of a
 * heat's results from the checks to the redraw. Both work on the shared ranking table through the
 * recording passed in.
 */
#include "results/Result_Window_Commands.h"

#include <QApplication>

#include "platform/prompts.h"
#include "recording/cls_AVI_handler.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Module_canoe_results.h"
#include "results/Result_Window_Hooks.h"
#include "viewer/Module_canoe_lanes.h"

namespace Result_Window_Commands {

bool Row_Has_Goal_Field(const cls_AVI_handler& obj_AVI, int16_t row) {
    if (!obj_AVI.File_open()) return false;
    const int32_t place = int32_t{row} + 1;
    // The range is checked before the table is indexed, so a row outside the ranking just answers
    // false.
    if (place < Place_Table::first || place > Place_Table::last) return false;
    return !Is_Without_Place(Module_canoe::Lane_Active_Heat_Array[place].time);
}

void Clear_all_results(cls_AVI_handler& obj_AVI) {
    namespace prompts = platform::prompts;
    if (!obj_AVI.File_open()) {
        QApplication::beep();
        return;
    }
    if (obj_AVI.Read_only()) {
        prompts::message_box("Can\u00B4t alter this file, it is Read only!");
        return;
    }
    const prompts::Answer answer = prompts::message_box(
        {.text = "This will clear all stored results for this heat, are you sure?",
         .buttons = prompts::Buttons::OK_Cancel,
         .title = "Clear results",
         .default_answer = prompts::Answer::Cancel});
    if (answer == prompts::Answer::OK) Module_canoe::Clear_All_Results(obj_AVI);
    // Comes before the redraw so that the overlay is drawn without the old times.
    Module_canoe::Clear_Lane_Times();
    // Calling an empty std::function throws, so the hook is tested first.
    if (const auto& draw = Result_Window_Hooks::Current().Draw_Graphics) draw(true, false);
}

}  // namespace Result_Window_Commands
