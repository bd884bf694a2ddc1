#include "results/Viewer_Results.h"

#include <utility>

#include "core/Error_Trap.h"
#include "platform/clock.h"
#include "recording/cls_AVI_handler.h"
#include "recording/obj_AVI.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Result_Display_Hooks.h"

namespace Viewer_Results {

using Module_canoe::Lane_Active_Heat_Array;
using Module_canoe::Lane_all_Heats_Array;

void Load_All_Heats_Array_from_File(cls_AVI_handler& obj_AVI, int16_t heat) {
    Error_Trap trap("Load_All_Heats_Array_from_File", "Form", "Frm_kanot_2");
    trap.run([&] {
        for (int16_t lane = Lane_Table::first; lane <= Lane_Table::last; ++lane) {
            Lane_Result& record = Lane_all_Heats_Array[lane];
            trap.line = 10;
            record.lane = lane;
            trap.line = 20;
            const int32_t time = obj_AVI.Heat_time(heat, lane);
            record.time = time == 0 ? int32_t{Time_Empty} : time;
            trap.line = 30;
            record.click_time = obj_AVI.Heat_Clicktime(heat, lane);
            trap.line = 40;
            record.goal_field = obj_AVI.Heat_Goalfield(heat, lane);
        }
    });
}

void Copy_Active_Heat() {
    Error_Trap trap("Copy_Active_Heat", "Form", "Frm_kanot_2");
    trap.run([&] {
        for (int16_t lane = Lane_Table::first; lane <= Lane_Table::last; ++lane) {
            const Lane_Result& from = Lane_all_Heats_Array[lane];
            Lane_Result& place = Lane_Active_Heat_Array[lane + 1];
            place.time = from.time;
            place.click_time = from.click_time;
            place.goal_field = from.goal_field;
            place.lane = lane;
        }
    });
}

namespace {

// True when the record behind ranks before the one in front of it.
bool Ranks_Before(const Lane_Result& behind, const Lane_Result& front) {
    if (behind.time != front.time) return behind.time < front.time;
    // Click ticks are a wrapping 32-bit counter: the earlier one is the one from which the
    // other lies ahead, also across the counter's sign bit.
    return platform::clock::tick_difference(front.click_time, behind.click_time) > 0;
}

}  // namespace

void Lane_Active_Heat_Array_Sort() {
    Error_Trap trap("Lane_Active_Heat_Array_Sort", "Form", "Frm_kanot_2");
    trap.run([&] {
        // Bubble passes until one swaps nothing; a swap only for a strictly better record
        // behind, so equal records keep their order.
        bool swapped = true;
        while (swapped) {
            swapped = false;
            for (int32_t i = Place_Table::first; i < Place_Table::last; ++i) {
                if (Ranks_Before(Lane_Active_Heat_Array[i + 1], Lane_Active_Heat_Array[i])) {
                    std::swap(Lane_Active_Heat_Array[i], Lane_Active_Heat_Array[i + 1]);
                    swapped = true;
                }
            }
        }
    });
}

void Complete_Result_Array(cls_AVI_handler& obj_AVI) {
    Error_Trap trap("Complete_Result_Array", "Form", "Frm_kanot_2");
    trap.run([&] {
        trap.line = 10;
        Load_All_Heats_Array_from_File(obj_AVI, 1);
        trap.line = 20;
        Copy_Active_Heat();
        trap.line = 30;
        Module_canoe::g_Start_Correction = obj_AVI.Heat_Start_Correction(1);
        trap.line = 40;
        Lane_Active_Heat_Array_Sort();
        // A copy: a display may connect other hooks while it runs.
        const Result_Display_Hooks::Hooks displays = Result_Display_Hooks::Current();
        trap.line = 50;
        Result_Display_Hooks::Call(displays.Display_Compensate_Mill);
        trap.line = 60;
        Result_Display_Hooks::Call(displays.Clear_Results);
        trap.line = 70;
        Result_Display_Hooks::Call(displays.Fill_Results);
        trap.line = 80;
        Result_Display_Hooks::Call(displays.New_graphics);
        Result_Display_Hooks::Call(displays.Slider_play_Scroll);
    });
}

void Load_All_Heats_Array_from_File(int16_t heat) {
    Load_All_Heats_Array_from_File(Module_recording::obj_AVI(), heat);
}

void Complete_Result_Array() {
    Complete_Result_Array(Module_recording::obj_AVI());
}

}  // namespace Viewer_Results
