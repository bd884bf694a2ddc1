// The capture object's running-arm monitor: a line that turns one step per frame event.
#include <QPainter>
#include <cmath>

#include "capture/cls_Capture.h"
#include "core/Error_Trap.h"
#include "core/vb_conversions.h"
#include "viewer/Picture_Box.h"

void cls_Capture::Draw_Running_Arm_2(Picture_Box& box, int32_t& colour) {
    Error_Trap("Draw_running_arm_2 of CLS_CAPTURE").run([&] {
        box.Cls();
        // Red while frames are kept, else blue (colour values hold red in the lowest byte).
        colour = m_Post_linear ? 0x0000FF : 0xFF0000;
        QImage& image = box.Image();
        const int centre_x = static_cast<int>(vb::Round_Half_Even(image.width())) / 2;
        const int centre_y = static_cast<int>(vb::Round_Half_Even(image.height())) / 2;
        double width = vb::Round_Half_Even(image.width() / 8.0);
        if (width > 4) width = 4;
        const double angle = m_Monitor_Step / 100.0 * 2 * 3.14159 - 1.570795;
        {
            QPainter painter(&image);
            painter.setPen(
                QPen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF), width));
            painter.drawLine(QPointF(centre_x + centre_x * std::cos(angle),
                                     centre_y + centre_y * std::sin(angle)),
                             QPointF(centre_x, centre_y));
        }
        box.Refresh();
    });
}
