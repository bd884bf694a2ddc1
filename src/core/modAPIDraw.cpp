#include "core/modAPIDraw.h"

#include <QBrush>
#include <QColor>
#include <QLineF>
#include <QPen>
#include <algorithm>
#include <string>

#include "core/Block_Transfer.h"
#include "core/gdi_values.h"
#include "platform/prompts.h"

namespace modAPIDraw {
namespace {

QColor To_QColor(int32_t colour) {
    return QColor(gdi::Red_of(colour), gdi::Green_of(colour), gdi::Blue_of(colour));
}

// The pen a fresh device context holds: black, solid, one pixel.
QPen Default_Pen() {
    QPen pen(QColor(0, 0, 0), 1);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The brush a fresh device context holds: white, solid.
QBrush Default_Brush() {
    return QBrush(QColor(255, 255, 255));
}

QPen Make_Pen(int32_t style, int32_t width, int32_t colour) {
    if (style == gdi::PS_NULL) return QPen(Qt::NoPen);
    if (style < gdi::PS_SOLID || style > gdi::PS_INSIDEFRAME) return Default_Pen();
    width = std::max(width, 1);
    QPen pen(To_QColor(colour), width);
    if (width > 1) {
        // Wide pens draw solid with round ends, whatever their style.
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }
    // One pixel wide: the line stops before its second point; patterns count pixels.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (style) {
        case gdi::PS_DASH:
            pen.setDashPattern({18, 6});
            break;
        case gdi::PS_DOT:
            pen.setDashPattern({3, 3});
            break;
        case gdi::PS_DASHDOT:
            pen.setDashPattern({9, 6, 3, 6});
            break;
        case gdi::PS_DASHDOTDOT:
            pen.setDashPattern({9, 3, 3, 3, 3, 3});
            break;
        default:
            break;
    }
    return pen;
}

QBrush Make_Brush(int32_t style, int32_t colour, int32_t hatch) {
    switch (style) {
        case gdi::BS_SOLID:
            return QBrush(To_QColor(colour));
        case gdi::BS_HOLLOW:
            return QBrush(Qt::NoBrush);
        case gdi::BS_HATCHED:
            switch (hatch) {
                case gdi::HS_HORIZONTAL:
                    return QBrush(To_QColor(colour), Qt::HorPattern);
                case gdi::HS_VERTICAL:
                    return QBrush(To_QColor(colour), Qt::VerPattern);
                case gdi::HS_FDIAGONAL:
                    return QBrush(To_QColor(colour), Qt::FDiagPattern);
                case gdi::HS_BDIAGONAL:
                    return QBrush(To_QColor(colour), Qt::BDiagPattern);
                case gdi::HS_CROSS:
                    return QBrush(To_QColor(colour), Qt::CrossPattern);
                case gdi::HS_DIAGCROSS:
                    return QBrush(To_QColor(colour), Qt::DiagCrossPattern);
                default:
                    return Default_Brush();
            }
        default:
            return Default_Brush();
    }
}

// Draws through the device context over the box of the two points widened by the pen;
// false when the device context refuses (none, or no surface).
bool Draw(Device_Context* hDC, Point first, Point second, int32_t pen_width,
          const std::function<void(QPainter&)>& draw) {
    if (!hDC || hDC->surface_size().isEmpty()) return false;
    const int64_t margin = int64_t{std::max(pen_width, 1)} + 2;
    const int64_t left = int64_t{std::min(first.x, second.x)} - margin;
    const int64_t top = int64_t{std::min(first.y, second.y)} - margin;
    const int64_t right = int64_t{std::max(first.x, second.x)} + margin;
    const int64_t bottom = int64_t{std::max(first.y, second.y)} + margin;
    const auto area = Clip_Rect(left, top, right - left + 1, bottom - top + 1, hDC->surface_rect());
    if (!area) return true;  // wholly off the surface: nothing to draw
    return hDC->paint(*area, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        draw(painter);
    });
}

// The box of two corners, right and bottom edges excluded, as Qt's aliased shapes take it.
QRectF Shape_Box(Point first, Point second) {
    const double left = std::min(first.x, second.x);
    const double top = std::min(first.y, second.y);
    const double right = std::max(first.x, second.x);
    const double bottom = std::max(first.y, second.y);
    return QRectF(left, top, right - left - 1, bottom - top - 1);
}

}  // namespace

int32_t DrawLine(Device_Context* hDC, Point first, Point second, int32_t pen_style,
                 int32_t pen_width, int32_t pen_colour) {
    const QPen pen = Make_Pen(pen_style, pen_width, pen_colour);
    const bool drawn = Draw(hDC, first, second, pen_width, [&](QPainter& painter) {
        if (first.x == second.x && first.y == second.y) return;
        painter.setPen(pen);
        painter.drawLine(QLineF(first.x, first.y, second.x, second.y));
    });
    if (!drawn) {
        platform::prompts::message_box(std::to_string(gdi::ERROR_INVALID_HANDLE));
        return 0;
    }
    return 1;
}

int32_t DrawEllipse(Device_Context* hDC, Point first, Point second, int32_t brush_colour,
                    int32_t brush_hatch, int32_t brush_style, int32_t pen_style, int32_t pen_width,
                    int32_t pen_colour) {
    const QBrush brush = Make_Brush(brush_style, brush_colour, brush_hatch);
    const QPen pen = Make_Pen(pen_style, pen_width, pen_colour);
    const QRectF box = Shape_Box(first, second);
    const bool drawn = Draw(hDC, first, second, pen_width, [&](QPainter& painter) {
        if (box.width() < 0 || box.height() < 0) return;
        painter.setBrush(brush);
        painter.setPen(pen);
        painter.drawEllipse(box);
    });
    return drawn ? 1 : 0;
}

int32_t DrawRectangle(Device_Context* hDC, Point first, Point second, int32_t brush_colour,
                      int32_t brush_hatch, int32_t brush_style, int32_t pen_style,
                      int32_t pen_width, int32_t pen_colour) {
    const QBrush brush = Make_Brush(brush_style, brush_colour, brush_hatch);
    const QPen pen = Make_Pen(pen_style, pen_width, pen_colour);
    const QRectF box = Shape_Box(first, second);
    const bool drawn = Draw(hDC, first, second, pen_width, [&](QPainter& painter) {
        if (box.width() < 0 || box.height() < 0) return;
        painter.setBrush(brush);
        painter.setPen(pen);
        painter.drawRect(box);
    });
    return drawn ? 1 : 0;
}

}  // namespace modAPIDraw
