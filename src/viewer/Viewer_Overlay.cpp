/*
 * Composes the overlay bitmap and keys it onto the field picture. Draw_Graphics clears the shared
 * overlay, has the goal line, lanes and lap plate drawn into it, and then Blit_Graphics lays it
 * over Picture_large. The field has to be in Picture_large before that, because the blit changes
 * the picture's pixels in place. Refresh_picture therefore puts the field back first and, with
 * zoom on, runs the same path with the magnifier last. Text gets into the overlay by way of the
 * hidden Pict_heat_time box.
 */
#include "viewer/Viewer_Overlay.h"

#include <QPainter>
#include <cmath>

#include "core/gdi_values.h"
#include "platform/image_routines.h"
#include "platform/picture_view.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Module_canoe_goalline.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_lanes.h"
#include "viewer/Module_canoe_overlay.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Zoom.h"

namespace Viewer_Overlay {
namespace {

using Frm_kanot_2_common::trapped;

// nearbyint follows the current rounding mode, by default to the nearest whole number with ties to
// even: 2.5 gives 2 and 3.5 gives 4.
int half_even(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// Prints the text into the hidden plate box and copies the plate into the overlay at
// (x, y), black left out.
void print_plate(Frm_kanot_2& form, const QString& text, int point_size, QColor colour, int x,
                 int y) {
    Picture_Box& plate = *form.Pict_heat_time;
    plate.Set_Picture(QImage());
    plate.Cls();
    QImage& image = plate.Image();
    {
        QPainter painter(&image);
        QFont font = plate.font();
        font.setPointSize(point_size);
        painter.setFont(font);
        painter.setPen(colour);
        // drawText takes y as the baseline, so the ascent is added to keep the letters below the
        // plate's top edge.
        painter.drawText(QPointF(0, QFontMetrics(font).ascent()), text);
    }
    plate.Refresh();
    cDIBSection& overlay = Module_canoe::obj_Overlay_DIB();
    if (overlay.DIBSectionBitsPtr() == nullptr) return;
    const QImage plate_pixels = image.convertToFormat(QImage::Format_RGB888);
    platform::image_routines::Transparent_Blt(platform::picture_view(plate_pixels),
                                              overlay.picture_view(), x, y, plate_pixels.width(),
                                              plate_pixels.height(), 0x000000);
}

}  // namespace

// The body captures refresh by reference, so a value set inside is the one returned. If a trapped
// failure ends the body earlier, the caller's own value comes back.
bool Draw_Graphics(Frm_kanot_2& form, bool refresh, bool start_cam) {
    trapped("Draw_Graphics of Form frm_kanot_2", [&] {
        const cls_AVI_handler& recording = Module_recording::obj_AVI();
        Module_canoe::Clear_Graphics();
        if (!start_cam) {
            Module_canoe::Draw_Goal_line();
            if (recording.File_open()) {
                Module_canoe::Draw_lanes(form.Chk_Flip_Lanemarks->isChecked());
            }
        }
        // Printed after the lanes, so that it lies over them, and before the blit, so that it
        // reaches the picture in this same pass.
        if (const int16_t laps = recording.Lap_Count(); laps > 0) Overlay_Lap(form, laps);
        Blit_Graphics(form);
        // With zoom on, a caller can pass false to hold the showing back until the magnifier is
        // drawn, as Refresh_picture does.
        if (!form.m_Zoom_On) refresh = true;
        if (refresh) P_Large_refresh(form);
    });
    return refresh;
}

// Takes one of two ways: an overlay of another size than the picture is stretched on every call,
// while one of equal size is laid by its list of non-key pixel runs. Both only write into the
// image, so showing it is left to the caller.
void Blit_Graphics(Frm_kanot_2& form) {
    namespace ir = platform::image_routines;
    const cDIBSection& overlay = Module_canoe::obj_Overlay_DIB();
    if (overlay.DIBSectionBitsPtr() == nullptr) return;
    QImage& picture = form.Picture_large->Image();
    const uint32_t key = gdi::RRGGBB_of(Module_canoe::g_Transparent_Color);
    const platform::Picture_View_32 target = platform::picture_view_32(picture);
    if (overlay.Width() != picture.width() || overlay.Height() != picture.height()) {
        ir::Transparent_Blt(overlay.picture_view(), target, 0, 0, picture.width(), picture.height(),
                            key);
        return;
    }
    // The overlay's own pixels are found once after every change of it, and only they are
    // laid over each field drawn.
    static struct {
        // Static, so the list outlives the call and serves every later one. The null pointer makes
        // the first call search.
        const cDIBSection* overlay = nullptr;
        uint64_t changes = 0;
        uint32_t key = 0;
        ir::Key_Runs runs;
    } found;
    // The runs hold only for this overlay object, change count and key. Drawing into the overlay
    // has to raise Changes(), or the runs of the old drawing would be laid. The three marks are
    // stored after the search, so one that throws is tried again next time.
    if (found.overlay != &overlay || found.changes != overlay.Changes() || found.key != key) {
        found.runs = ir::Find_Key_Runs(overlay.picture_view(), key);
        found.overlay = &overlay;
        found.changes = overlay.Changes();
        found.key = key;
    }
    ir::Transparent_Blt(overlay.picture_view(), found.runs, target);
}

void New_graphics(Frm_kanot_2& form) {
    trapped("New_graphics of Form Frm_kanot_2", [&] {
        Draw_Graphics(form, true, false);
        Viewer_Field::Slider_play_Scroll(form);
        form.Set_Focus();
    });
}

void Overlay_Lap(Frm_kanot_2& form, int16_t lap_count) {
    trapped("Overlay_Lap of Form frm_kanot_2", [&] {
        if (lap_count == 0) return;
        // On a picture box of 720 by 576 the plate starts at x = 540 and y = 530 (529.92 rounded).
        const int x = half_even(form.Picture_large->width() * 0.75);
        const int y = half_even(form.Picture_large->height() * 0.92);
        print_plate(form, QString("Lap: %1").arg(lap_count), 36, QColor(0, 255, 0), x, y);
    });
}

void Overlay_Time(Frm_kanot_2& form, const std::string& text) {
    trapped("Overlay_Time of Form frm_kanot_2", [&] {
        if (text.empty()) return;
        const int x = half_even(form.Picture_large->width() * 0.3);
        const int y = half_even(form.Picture_large->height() * 0.92);
        // Read from the label at each call, so the overlay text follows a change of the label's
        // colour.
        const QColor colour = form.Lbl_elapsed_time->palette().color(QPalette::WindowText);
        print_plate(form, Frm_kanot_2_common::qtext(text), 48, colour, x, y);
    });
}

void Refresh_picture(Frm_kanot_2& form) {
    trapped("Refresh_picture of Form frm_kanot_2", [&] {
        cls_AVI_handler& recording = Module_recording::obj_AVI();
        if (!recording.File_open()) {
            form.Picture_large->Cls();
            return;
        }
        recording.Refresh_field(&form.Picture_large->Device(), recording.rotated());
        if (form.m_Zoom_On) {
            // False keeps Draw_Graphics from showing the picture without its magnifier. The
            // magnifier is drawn after the overlay, and both are shown together at the end.
            Draw_Graphics(form, false, false);
            Viewer_Zoom::Do_Zoom(form, form.m_Last_Mouse_X, form.m_Last_Mouse_Y, false);
            P_Large_refresh(form);
        }
    });
}

void P_Large_refresh(Frm_kanot_2& form) {
    form.Picture_large->Refresh();
}

}  // namespace Viewer_Overlay
