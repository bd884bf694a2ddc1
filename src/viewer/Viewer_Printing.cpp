/*
 * Tells whether there is a recording to print from, and paints a place text straight into the
 * pixels of the large picture. Position and clipping follow the size of that image, while the
 * letter height is fixed.
 */
#include "viewer/Viewer_Printing.h"

#include <QFontMetricsF>
#include <QPainter>

#include "core/Error_Trap.h"
#include "core/vb_conversions.h"
#include "platform/prompts.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Field.h"

namespace Viewer_Printing {
namespace {

constexpr double Place_Cell_Height = 120;

// Arial sized so that its character cell (ascent and descent) is that many pixels high.
QFont place_font(double cell_height) {
    QFont font = Frm_kanot_2_common::arial(10);
    font.setPixelSize(100);
    const double cell_at_100 = QFontMetricsF(font).height();
    // The cell grows in proportion to the pixel size: if 100 pixels give a cell of 115, a cell of
    // 120 needs 104. The lower limit of 1 is there because Qt wants a pixel size above zero.
    font.setPixelSize(std::max(1, vb::CLng(100 * cell_height / cell_at_100)));
    return font;
}

}  // namespace

bool Check_File_Open() {
    bool open = false;
    Error_Trap("Check_File_Open of Form frm_kanot_2").run([&] {
        if (Module_recording::obj_AVI().File_open()) {
            open = true;
            return;
        }
        platform::prompts::message_box("No file open!");
    });
    return open;
}

void Print_Place_string(Frm_kanot_2& form, const std::string& text) {
    Frm_kanot_2_common::trapped("Print_Place_string of Form frm_kanot_2", [&] {
        QImage& picture = form.Picture_large->Image();
        const double w = picture.width();
        const double h = picture.height();
        // QRect counts both corner points as inside, hence the -1. A picture of 1000 by 500 gives
        // columns 800 to 969 and rows 400 to 474.
        const QRect place(QPoint(vb::CLng(0.8 * w), vb::CLng(0.8 * h)),
                          QPoint(vb::CLng(0.97 * w) - 1, vb::CLng(0.95 * h) - 1));
        {
            // The painter ends with this block, so the drawing is finished before the picture is
            // shown.
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setClipRect(place);
            painter.setFont(place_font(Place_Cell_Height));
            painter.setPen(Qt::white);
            // This box only sets the centring and the top edge. TextDontClip leaves the cutting to
            // the clip rectangle above.
            const QRect cell(place.left(), place.top(), place.width(), 1000);
            painter.drawText(cell, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip,
                             Frm_kanot_2_common::qtext(text));
        }
        Viewer_Field::P_Large_refresh(form);
    });
}

}  // namespace Viewer_Printing
