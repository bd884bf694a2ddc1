/*
 * Turns mouse moves over the picture into a coordinates readout, a lane drag or a magnifier move,
 * tried in that order. The drag works from grab values shared through Module_canoe, which must be
 * set when the button goes down; the release ends it by resetting the moving lane.
 */
#include "viewer/Viewer_Picture_Mouse.h"

#include <cmath>

#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Picture_Box.h"
#include "viewer/Screen_Pointer.h"
#include "viewer/Viewer_Overlay.h"
#include "viewer/Viewer_Zoom.h"

namespace Viewer_Picture_Mouse {
namespace {

using Frm_kanot_2_common::trapped;
constexpr int Left_Button = 1;

QString number_text(float value) {
    return QString::number(static_cast<double>(value), 'g', 7);
}

void drag_lane(Frm_kanot_2& form, float x, float y) {
    namespace M = Module_canoe;
    // Measured from the mouse-down point and not from the last move, so skipped moves add no
    // error. With the mark grabbed at 200, the button pressed at 205 and the mouse now at 215, nx
    // is 210.
    const double nx = M::g_Lane_Grab_X - (M::g_Mouse_Down_X - double{x});
    const double ny = M::g_Lane_Grab_Y - (M::g_Mouse_Down_Y - double{y});
    const double rx = std::nearbyint(nx);
    const double ry = std::nearbyint(ny);
    // The rounded point must lie strictly inside the picture, otherwise the mark keeps its last
    // accepted place. Rounding serves this test only: the setters get the unrounded values.
    if (0 < rx && rx < form.Picture_large->width() && 0 < ry && ry < form.Picture_large->height() &&
        M::b_Draw_Lanes) {
        Cls_lane& mark = M::col_Lanes.Item(M::g_Selected_Lane_Index);
        mark.Lane_pos_X(nx);
        mark.Lane_pos_Y(ny);
    }
    // Drawing the field again wipes the mark's old position before the overlay is laid.
    Module_recording::obj_AVI().Refresh_field(&form.Picture_large->Device(), form.m_Rotated);
    Viewer_Overlay::Draw_Graphics(form, true, false);
}

}  // namespace

void Picture_large_MouseMove(Frm_kanot_2& form, int button, int /*shift*/, float x, float y) {
    trapped("Picture_large_MouseMove of Form Frm_kanot_2", [&] {
        // Because of this return the pointer shape, too, changes only while a button is held.
        if (button == 0) return;
        if (form.item_disp_xy->isChecked()) {
            form.setWindowTitle("X,Y = " + number_text(x) + "," + number_text(y));
            return;
        }
        if (button == Left_Button && Module_canoe::g_Moving_Lane >= 0) {
            drag_lane(form, x, y);
            return;
        }
        if (form.m_Zoom_On) {
            if (Viewer_Zoom::Within_Zoom(form, x, y)) {
                form.Picture_large->setCursor(Viewer_Zoom::Magnify_Cursor());
            } else {
                form.Picture_large->unsetCursor();
                Screen_Pointer::Set_Default();
            }
        }
        if (button == Left_Button && form.m_Zoom_On) {
            if (x == form.m_Last_Mouse_X && y == form.m_Last_Mouse_Y) return;
            // Stored before the redraw, because Refresh_picture places the magnifier at this
            // point.
            form.m_Last_Mouse_X = x;
            form.m_Last_Mouse_Y = y;
            Viewer_Overlay::Refresh_picture(form);
        }
    });
}

void Picture_large_MouseUp(Frm_kanot_2& form, int /*button*/, int /*shift*/, float /*x*/,
                           float /*y*/) {
    trapped("Picture_large_MouseUp of Form frm_kanot_2", [&] {
        form.Set_Focus();
        // -1 means no drag, since MouseMove takes 0 and above as a moving lane.
        Module_canoe::g_Moving_Lane = -1;
        Module_canoe::g_Selected_Lane_Index = 0;
        if (!form.m_Zoom_On) {
            Module_canoe::g_Goal_End_Grabbed = 0;
            Module_canoe::g_Selected_Lane = -1;
        }
    });
}

}  // namespace Viewer_Picture_Mouse
