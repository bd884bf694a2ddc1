/*
 * Stores the lane table in the recording's header, clears it, and looks up places, lanes and goal
 * fields. Changes are made in Lane_all_Heats_Array, but the lookups read Lane_Active_Heat_Array,
 * its ranked copy, so they see a change only after a rebuild. Clearing therefore goes through
 * table, file and rebuild in that order.
 */
#include "results/Module_canoe_results.h"

#include <algorithm>
#include <cmath>

#include "core/Error_Trap.h"
#include "core/vb_conversions.h"
#include "recording/cls_AVI_handler.h"
#include "recording/obj_AVI.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Viewer_Results.h"
#include "viewer/Module_canoe_lane_globals.h"

namespace Module_canoe {

void Update_File_from_Array(cls_AVI_handler& obj_AVI) {
    for (int16_t lane = Lane_Table::first; lane <= Lane_Table::last; ++lane) {
        const Lane_Result& record = Lane_all_Heats_Array[lane];
        obj_AVI.Heat_result(1, lane, record.time);
        obj_AVI.Heat_Clicktime(1, lane, record.click_time);
        obj_AVI.Heat_Goalfield(1, lane, record.goal_field);
    }
    obj_AVI.Write_XML_header();
}

void Clear_All_Results(cls_AVI_handler& obj_AVI) {
    Error_Trap trap("Clear_All_Results", "Module", "Module_canoe");
    trap.run([&] {
        trap.line = 10;
        // The table's own clear() would also set the lane numbers to 0, so the three result fields
        // are reset one by one.
        for (Lane_Result& record : Lane_all_Heats_Array) {
            record.time = 0;
            record.click_time = 0;
            record.goal_field = 0;
        }
        trap.line = 20;
        if (obj_AVI.File_open()) Update_File_from_Array(obj_AVI);
        trap.line = 30;
        // The rebuild reads from heat 1 of the header, so the zeros have to be stored before it
        // runs.
        Viewer_Results::Complete_Result_Array(obj_AVI);
    });
}

void Update_File_from_Array() {
    Update_File_from_Array(Module_recording::obj_AVI());
}

void Clear_All_Results() {
    Clear_All_Results(Module_recording::obj_AVI());
}

int16_t Lane_To_Place(int16_t lane) {
    int16_t place_found = 0;
    Error_Trap trap("Lane_To_Place", "Module", "Module_canoe");
    trap.run([&] {
        for (int16_t place = Place_Table::first; place <= Place_Table::last; ++place) {
            const Lane_Result& record = Lane_Active_Heat_Array[place];
            if (record.lane != lane) continue;
            // The first record of the lane decides and ends the search. A time of 100000002 (did
            // not start) gives 0 even though the record has a position in the table.
            place_found = Is_Without_Place(record.time) ? int16_t{0} : place;
            return;
        }
    });
    return place_found;
}

int32_t Go_to_Goal_field(double place) {
    int32_t goal_field = 0;
    Error_Trap trap("Go_to_Goal_field", "Module", "Module_canoe");
    trap.run([&] {
        // Infinity and NaN are turned away before the conversion to a whole number.
        if (place == 0 || !std::isfinite(place)) return;
        int32_t index = 0;
        try {
            index = vb::CLng(place);
        } catch (...) {
            return;  // beyond 32 bits: no place
        }
        // The range is tested first because the table raises an error for an index outside it; 0.4
        // rounds to 0 and so gives field 0.
        if (index >= Place_Table::first && index <= Place_Table::last)
            goal_field = Lane_Active_Heat_Array[index].goal_field;
    });
    return goal_field;
}

int16_t Find_Place(double lane) {
    // Failures are passed over: the search then finds nothing.
    try {
        // The cap at 16 keeps the index inside the table when there are more lanes.
        const int32_t places = std::min<int32_t>(col_Lanes.Count(), Place_Table::last);
        for (int16_t place = Place_Table::first; place <= places; ++place) {
            // Unlike Lane_To_Place this also returns the position of a lane with a status code.
            // The lane is compared unrounded, so 3.5 matches nothing.
            if (Lane_Active_Heat_Array[place].lane == lane) return place;
        }
    } catch (...) {
    }
    return 0;
}

}  // namespace Module_canoe
