/*
 * Moves lane marks and the goal line between a recording's header and the viewer's global state,
 * which the drawing switches belong to as well. Loading replaces the whole mark collection, and
 * saving writes positions back by their place in it.
 */
#include "viewer/Viewer_Lanes.h"

#include "core/DV_Timecode_module_collections.h"
#include "core/vb_conversions.h"
#include "recording/cls_AVI_handler.h"
#include "viewer/Module_canoe_lane_globals.h"

namespace Viewer_Lanes {

using namespace Module_canoe;

void Load_Lanes_from_File(cls_AVI_handler& obj_AVI) {
    const int16_t n = obj_AVI.Lane_count();
    DV_Timecode_module::Empty_Collection(col_Lanes);
    for (int16_t i = 1; i <= n; ++i) {
        Cls_lane lane;
        lane.Lane_number(i);
        lane.Lane_pos_X(15 * i);
        lane.Lane_pos_Y(20 * i);
        col_Lanes.Add(lane);
    }
    // The first pass has already built all n marks, so a failed read here still leaves a complete
    // collection. With first lane 0 and n = 8 the numbers run from 0 to 7; the sum is made in 64
    // bits so that it cannot overflow before the conversion.
    for (int16_t i = 1; i <= n; ++i) {
        Cls_lane& lane = col_Lanes.Item(i);
        lane.Lane_number(vb::To_Int16(int64_t{obj_AVI.Start_lane()} + i - 1));
        lane.Lane_pos_X(obj_AVI.LaneX(i));
        lane.Lane_pos_Y(obj_AVI.LaneY(i));
    }
}

void Save_lanes(cls_AVI_handler& obj_AVI) {
    for (int32_t i = 1; i <= col_Lanes.Count(); ++i) {
        const Cls_lane& lane = col_Lanes.Item(i);
        // The slot is the mark's place in the collection, not its lane number: a mark numbered 0
        // at the front goes into slot 1.
        obj_AVI.File_Lane_Pos(vb::To_Int16(i), lane.X(), lane.Y());
    }
}

void View_Goalline_from_File(cls_AVI_handler& obj_AVI) {
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    obj_AVI.Get_Goalline(x1, y1, x2, y2);
    if (x1 > 0 && y1 > 0) {
        g_View_Goal_X1 = x1;
        g_View_Goal_Y1 = y1;
        g_View_Goal_X2 = x2;
        g_View_Goal_Y2 = y2;
    }
}

void Chk_Show_lanemarks_Click(int16_t value) {
    b_Draw_Lanes = value != 0;
}

void Chk_Show_Goalline_Click(int16_t value) {
    b_Draw_Goalline = value != 0;
}

void Chk_invert_goalline_Click(int16_t value) {
    b_Invert_Goalline = value != 0;
}

void item_test_lane_Click() {
    DV_Timecode_module::Empty_Collection(col_Lanes);
    for (int16_t i = 1; i <= 8; ++i) {
        Cls_lane lane;
        lane.Lane_number(i);
        lane.Lane_pos_X(200 + 20 * i);
        lane.Lane_pos_Y(200 + 20 * i);
        col_Lanes.Add(lane);
    }
}

void item_reset_goalline_Click() {
    // These are not the g_View_Goal values that View_Goalline_from_File sets.
    g_Goal_X1 = 100;
    g_Goal_Y1 = 100;
    g_Goal_X2 = 400;
    g_Goal_Y2 = 400;
}

}  // namespace Viewer_Lanes
