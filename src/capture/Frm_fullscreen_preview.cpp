// The live picture of the live set-up window: every second camera frame painted with the
// camera's DV data and the overlay.
#include <QApplication>
#include <QPainter>

#include "capture/Frm_fullscreen.h"
#include "capture/Live_Frame_Display.h"
#include "capture/Live_Picture_Box.h"
#include "capture/Module_capture_globals.h"
#include "capture/cls_Capture.h"
#include "core/Error_Trap.h"
#include "recording/DV_Timecode_module.h"
#include "viewer/Module_canoe_lane_globals.h"

namespace {

QString Text_Of(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The frame's DV metadata in yellow from the top left corner of the picture, one line
// for each line of the text.
void Print_Metadata(QImage& picture, const std::string& text) {
    QPainter painter(&picture);
    QFont font(QStringLiteral("Arial"));
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSize(16);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 0));
    const QFontMetrics metrics(font);
    int top = 10;
    for (const QString& line : Text_Of(text).split(QStringLiteral("\r\n"))) {
        painter.drawText(0, top + metrics.ascent(), line);
        top += metrics.height();
    }
}

}  // namespace

void Frm_fullscreen::Paint_Preview(cls_Capture& capture) {
    Error_Trap trap(Location("Paint_Preview"));
    trap.run([&] {
        trap.line = 10;
        if (++preview_counter_ < 2) return;
        preview_counter_ = 0;
        // Frames come only after the camera's first frame event; before it the capture
        // object holds no frame to show or to read the DV data of.
        trap.line = 20;
        if (capture.DV_events() <= 0) return;
        const std::span<const uint8_t> frame = capture.Get_last_Buffaddr();
        frame_display_->Display(frame, Module_canoe::b_Rotate, true, Picture_preview->Image());
        trap.line = 30;
        DV_Timecode_module::DV_Header_Parse(frame);
        Lbk_camera_time->setText(Text_Of(DV_Timecode_module::Rec_DateTime_String()));
        Lbl_Shutter->setText(Text_Of(DV_Timecode_module::Shutterspeed_String()));
        trap.line = 40;
        if (Module_capture::b_Display_DV_Metadata) {
            Print_Metadata(Picture_preview->Image(), DV_Timecode_module::DV_Info_String());
        }
        trap.line = 50;
        Preview_Graphics();
        Preview_Refresh();
        Handle_events();
        QApplication::processEvents();
    });
}
