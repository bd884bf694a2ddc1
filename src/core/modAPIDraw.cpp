#include "core/modAPIDraw.h"

#include <QBrush>
#include <QColor>
#include <QLineF>
#include <QPen>
#include <algorithm>
#include <string>
#include <vector>

#include "core/Block_Transfer.h"
#include "core/Thin_Line.h"
#include "core/gdi_values.h"
#include "platform/prompts.h"

namespace modAPIDraw {
namespace {

QColor To_QColor(int32_t colour) {
    return QColor(gdi::Red_of(colour), gdi::Green_of(colour), gdi::Blue_of(colour));
}

// A pen as made for one call: none, or a colour, a width and a pattern of drawn and
// skipped pixel runs (empty: solid).
struct Pen {
    bool none = false;
    int32_t width = 1;
    int32_t colour = 0;
    std::vector<int> pattern;
};

// The pen for a style, width and colour. A style that names no pen gives the pen a fresh
// device context holds: black, solid, one pixel.
Pen Make_Pen(int32_t style, int32_t width, int32_t colour) {
    if (style == gdi::PS_NULL) {
        Pen none;
        none.none = true;
        return none;
    }
    if (style < gdi::PS_SOLID || style > gdi::PS_INSIDEFRAME) return Pen{};
    Pen pen;
    pen.width = std::max(width, 1);
    pen.colour = colour;
    if (pen.width > 1) return pen;  // wide pens draw solid, whatever their style
    switch (style) {
        case gdi::PS_DASH:
            pen.pattern = {18, 6};
            break;
        case gdi::PS_DOT:
            pen.pattern = {3, 3};
            break;
        case gdi::PS_DASHDOT:
            pen.pattern = {9, 6, 3, 6};
            break;
        case gdi::PS_DASHDOTDOT:
            pen.pattern = {9, 3, 3, 3, 3, 3};
            break;
        default:
            break;
    }
    return pen;
}

QPen To_QPen(const Pen& pen) {
    if (pen.none) return QPen(Qt::NoPen);
    QPen q(To_QColor(pen.colour), pen.width);
    if (pen.width > 1) {
        q.setCapStyle(Qt::RoundCap);
        q.setJoinStyle(Qt::RoundJoin);
        return q;
    }
    q.setCapStyle(Qt::FlatCap);
    q.setJoinStyle(Qt::MiterJoin);
    if (!pen.pattern.empty())
        q.setDashPattern(QList<qreal>(pen.pattern.begin(), pen.pattern.end()));
    return q;
}

// The brush a fresh device context holds: white, solid.
QBrush Default_Brush() {
    return QBrush(QColor(255, 255, 255));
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
    const Pen pen = Make_Pen(pen_style, pen_width, pen_colour);
    bool drawn = hDC && !hDC->surface_size().isEmpty();
    if (drawn && !pen.none) {
        if (pen.width == 1) {
            Draw_Thin_Line(*hDC, first.x, first.y, second.x, second.y, pen.pattern, pen.colour);
        } else {
            drawn = Draw(hDC, first, second, pen.width, [&](QPainter& painter) {
                if (first.x == second.x && first.y == second.y) return;
                painter.setPen(To_QPen(pen));
                painter.drawLine(QLineF(first.x, first.y, second.x, second.y));
            });
        }
    }
    if (!drawn) {
        platform::prompts::message_box(std::to_string(gdi::ERROR_INVALID_HANDLE));
        return 0;
    }
    return 1;
}

namespace {

// Draws one filled and outlined shape in the box of two corner points; 1 when drawn.
template <class Paint_Shape>
int32_t Draw_Shape(Device_Context* hDC, Point first, Point second, int32_t brush_colour,
                   int32_t brush_hatch, int32_t brush_style, int32_t pen_style, int32_t pen_width,
                   int32_t pen_colour, Paint_Shape paint_shape) {
    const QBrush brush = Make_Brush(brush_style, brush_colour, brush_hatch);
    const QPen pen = To_QPen(Make_Pen(pen_style, pen_width, pen_colour));
    const QRectF box = Shape_Box(first, second);
    const bool drawn = Draw(hDC, first, second, pen_width, [&](QPainter& painter) {
        if (box.width() < 0 || box.height() < 0) return;
        painter.setBrush(brush);
        painter.setPen(pen);
        paint_shape(painter, box);
    });
    return drawn ? 1 : 0;
}

}  // namespace

int32_t DrawEllipse(Device_Context* hDC, Point first, Point second, int32_t brush_colour,
                    int32_t brush_hatch, int32_t brush_style, int32_t pen_style, int32_t pen_width,
                    int32_t pen_colour) {
    return Draw_Shape(hDC, first, second, brush_colour, brush_hatch, brush_style, pen_style,
                      pen_width, pen_colour,
                      [](QPainter& painter, const QRectF& box) { painter.drawEllipse(box); });
}

int32_t DrawRectangle(Device_Context* hDC, Point first, Point second, int32_t brush_colour,
                      int32_t brush_hatch, int32_t brush_style, int32_t pen_style,
                      int32_t pen_width, int32_t pen_colour) {
    return Draw_Shape(hDC, first, second, brush_colour, brush_hatch, brush_style, pen_style,
                      pen_width, pen_colour,
                      [](QPainter& painter, const QRectF& box) { painter.drawRect(box); });
}

}  // namespace modAPIDraw
