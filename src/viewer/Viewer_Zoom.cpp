/*
 * Enlarges part of the large picture by painting a stretched copy into the picture's own image, so
 * the magnifier stays until that image is drawn anew. The three drawing functions share one guard,
 * then work out a source and a target rectangle, stretch and frame. Of the three, only Do_Zoom
 * stores its target rectangle on the form, and Within_Zoom tests points against it. yDo_Zoom takes
 * its strip size from the form, where Do_Zoom and xDo_Zoom leave theirs.
 */
#include "viewer/Viewer_Zoom.h"

#include <QBitmap>
#include <QCursor>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/gdi_values.h"
#include "core/modAPIDraw.h"
#include "core/vb_conversions.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Picture_Box.h"
#include "viewer/Screen_Pointer.h"
#include "viewer/Viewer_Field.h"

namespace Viewer_Zoom {
namespace {

using Frm_kanot_2_common::trapped;

// The bytes run blue, green, red, as in a GDI colour value: red 255, green 255, blue 16.
constexpr int32_t Frame_Colour = 0x10FFFF;  // yellow
constexpr int Frame_Width = 4;

// In the default rounding mode halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give
// 2.
int round_even(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// Runs one magnifier drawing: nothing while zoom is off or one is running; the busy mark
// is cleared again also after a failure.
template <class Body>
void magnifier(Frm_kanot_2& form, const char* location, Body&& body) {
    // Tested before the clearing object exists, so a refused nested call cannot clear the mark of
    // the drawing still running.
    if (!form.m_Zoom_On || form.m_Zoom_Busy) return;
    form.m_Zoom_Busy = true;
    struct Clear {
        bool& busy;
        ~Clear() { busy = false; }
    } clear{form.m_Zoom_Busy};
    trapped(location, std::forward<Body>(body));
}

// Stretches a part of the picture's drawing onto another part of it, smoothly.
void stretch_within(Picture_Box& box, QRect source, QRect target) {
    QImage& image = box.Image();
    // Source and target overlap, so the strip is copied out before painting starts. Parts of the
    // source beyond the image come out as zero pixels.
    const QImage strip = image.copy(source);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(target), strip);
}

void frame(Picture_Box& box, QRect rect) {
    // The far corner is left plus width because QRect::right() is one less. The hollow brush keeps
    // the strip inside visible.
    modAPIDraw::DrawRectangle(&box.Device(), {rect.left(), rect.top()},
                              {rect.left() + rect.width(), rect.top() + rect.height()}, 0xFFFFFF,
                              gdi::HS_DIAGCROSS, gdi::BS_HOLLOW, gdi::PS_SOLID, Frame_Width,
                              Frame_Colour);
}

}  // namespace

void item_zoom_Click(Frm_kanot_2& form) {
    trapped("item_zoom_Click of Form frm_kanot_2", [&] {
        if (!Module_recording::obj_AVI().File_open()) return;
        const bool on = !form.item_zoom->isChecked();
        form.item_zoom->setChecked(on);
        form.m_Zoom_On = on;
        if (!on) {
            Screen_Pointer::Set_Default();
            form.Picture_large->unsetCursor();
        }
        // Runs last, because the redraw must see the new zoom state.
        Viewer_Field::Slider_play_Scroll(form);
    });
}

// Does not redraw: a magnifier already painted stays in the image until the next redraw.
void Zoom_Off(Frm_kanot_2& form) {
    form.item_zoom->setChecked(false);
    form.m_Zoom_On = false;
    Screen_Pointer::Set_Default();
    form.Picture_large->unsetCursor();
}

void Do_Zoom(Frm_kanot_2& form, float x, float /*y*/, bool /*use_last*/) {
    magnifier(form, "Do_Zoom of Form frm_kanot_2", [&] {
        Picture_Box& box = *form.Picture_large;
        const int width = box.width();
        const int height = box.height();
        form.m_Zoom_Src_Width = 150;
        form.m_Zoom_Width = 450;
        form.m_Zoom_Height = vb::CInt(height);
        form.m_Zoom_Src_Height = vb::CInt(height);

        // Centres the 150-pixel strip on x, then keeps it inside the picture. With width 720 and x
        // = 700, 625 is cut to 568, and the target's left edge below goes from 475 to 266. The
        // last test serves pictures narrower than 152.
        int source_left = round_even(x - 75.0);
        if (source_left <= 0) source_left = 0;
        if (source_left >= width - 152) source_left = width - 152;
        if (source_left < 0) source_left = 0;

        int left = round_even(x - 225.0);
        form.m_Zoom_Top = 0;
        if (left < 0) left = 0;
        if (left >= width - 454) left = width - 454;
        form.m_Zoom_Left = vb::CInt(left);

        stretch_within(box, QRect(source_left, 0, 150, height), QRect(left, 0, 450, height));
        frame(box, QRect(left, 0, 450, height));
    });
}

bool Within_Zoom(Frm_kanot_2& form, float x, float y) {
    bool within = false;
    trapped("Within_Zoom of Form frm_kanot_2", [&] {
        // Added in 32 bits so that CInt checks the full sum. With left 266 and width 450, x from
        // 267 to 715 is inside; y = 0 is outside.
        const int16_t right = vb::CInt(int32_t{form.m_Zoom_Left} + form.m_Zoom_Width);
        const int16_t bottom = vb::CInt(int32_t{form.m_Zoom_Top} + form.m_Zoom_Height);
        within = form.m_Zoom_Left < x && x < right && form.m_Zoom_Top < y && y < bottom;
    });
    return within;
}

void xDo_Zoom(Frm_kanot_2& form, float x, float y, bool use_last) {
    magnifier(form, "xDo_Zoom of Form frm_kanot_2", [&] {
        if (use_last) {
            x = form.m_xZoom_Last_X;
            y = form.m_xZoom_Last_Y;
        } else {
            // Kept in whole pixels for a later call with use_last, which ignores the point passed
            // in.
            form.m_xZoom_Last_X = static_cast<float>(round_even(x));
            form.m_xZoom_Last_Y = static_cast<float>(round_even(y));
        }
        Picture_Box& box = *form.Picture_large;
        const int height = box.height();
        form.m_Zoom_Src_Width = 200;
        form.m_Zoom_Src_Height = vb::CInt(height);
        // Limited at the left and top only; the painter clips whatever part of the target leaves
        // the image.
        const int source_left = std::max(round_even(x - 100.0), 0);
        const int source_top = std::max(round_even(y - height / 2.0), 0);
        const QRect target(round_even(x - 200.0), round_even(y - height), 400, 2 * height);
        stretch_within(box, QRect(source_left, source_top, 200, height), target);
        frame(box, target);
    });
}

void yDo_Zoom(Frm_kanot_2& form, float x, float y, bool /*use_last*/) {
    magnifier(form, "yDo_Zoom of Form frm_kanot_2", [&] {
        Picture_Box& box = *form.Picture_large;
        const int width = box.width();
        const int height = box.height();
        const int source_width = form.m_Zoom_Src_Width;
        const int source_height = form.m_Zoom_Src_Height;
        // The inner max keeps the upper limit from falling below 0, which std::clamp does not
        // allow. After Do_Zoom the strip is as high as the picture, so the vertical limit would be
        // -2 and becomes 0.
        const int source_left = std::clamp(round_even(x - source_width / 2.0), 0,
                                           std::max(width - source_width - 2, 0));
        const int source_top = std::clamp(round_even(y - source_height / 2.0), 0,
                                          std::max(height - source_height - 2, 0));
        const int target_width = 2 * source_width;
        const int target_height = 2 * source_height;
        const int left = std::clamp(round_even(x - target_width / 2.0), 0,
                                    std::max(width - target_width - 4, 0));
        const int top = std::clamp(round_even(y - target_height / 2.0), 0,
                                   std::max(height - target_height - 4, 0));
        const QRect target(left, top, target_width, target_height);
        stretch_within(box, QRect(source_left, source_top, source_width, source_height), target);
        frame(box, target);
    });
}

const QCursor& Magnify_Cursor() {
    // Built on the first call, since a QPixmap needs the running GUI application, then reused.
    static const QCursor cursor = [] {
        QPixmap picture(32, 32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawEllipse(QRectF(3, 3, 17, 17));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawEllipse(QRectF(3, 3, 17, 17));
        painter.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(18, 18), QPointF(28, 28));
        // Painting must end before the cursor takes the pixmap. The hot spot 11, 11 lies near the
        // middle of the lens.
        painter.end();
        return QCursor(picture, 11, 11);
    }();
    return cursor;
}

}  // namespace Viewer_Zoom
