#include "viewer/Cls_lane.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>

#include "core/Device_Context.h"
#include "core/gdi_values.h"
#include "core/vb_conversions.h"

namespace {

// "Arial" semibold whose character cells are `cell_height` pixels high and whose
// characters are `average_width` pixels wide on average, drawn without smoothing so the
// number keeps its exact colour on the overlay.
QFont Lane_Number_Font(int cell_height, int average_width) {
    QFont font(QStringLiteral("Arial"));
    font.setWeight(static_cast<QFont::Weight>(600));
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(QFont::PreferQuality | QFont::NoAntialias));
    font.setPixelSize(cell_height);
    const QFontMetricsF cell(font);
    const double full_cell = cell.ascent() + cell.descent();
    if (full_cell > 0) {
        font.setPixelSize(std::max(
            1, static_cast<int>(
                   std::lround(static_cast<double>(cell_height) * cell_height / full_cell))));
    }
    // The width asked for is that of Arial's average character, 904 of its 2048 units to
    // the em; the substitute font's own average is not Arial's, so the ratio is taken
    // from Arial itself.
    const double average = font.pixelSize() * (904.0 / 2048.0);
    font.setStretch(
        std::clamp(static_cast<int>(std::lround(100.0 * average_width / average)), 1, 4000));
    return font;
}

QColor Lane_QColor(int32_t colour) {
    return QColor(gdi::Red_of(colour), gdi::Green_of(colour), gdi::Blue_of(colour));
}

}  // namespace

void Cls_lane::Clear_Rank() {
    m_time = 0;
    m_click_time = 0;
    m_Field = 0;
}

void Cls_lane::Lane_pos_X(double value) {
    m_X = vb::CLng(value);
}

void Cls_lane::Lane_pos_Y(double value) {
    m_Y = vb::CLng(value);
}

bool Cls_lane::Within(float x, float y) const {
    const float half = static_cast<float>(Lane_Mark_Size) / 2.0f;
    const float cx = static_cast<float>(m_X);
    const float cy = static_cast<float>(m_Y);
    return cx - half < x && x < cx + half && cy - half < y && y < cy + half;
}

void Cls_lane::Draw_lane(Device_Context* hDC, bool flipped) {
    const double half = Lane_Mark_Size / 2.0;
    // Both come out even: X − 12 for an even X, X − 13 for an odd one.
    const int32_t left = vb::CLng(m_X - half);
    const int32_t top = vb::CLng(m_Y - half);
    const int32_t bottom = vb::To_Int32(int64_t{top} + Lane_Mark_Size);
    m_Point1 = {left, top};
    m_Point2 = {vb::To_Int32(int64_t{left} + Lane_Mark_Size), bottom};

    // Grey for a lane without a result, a blue ring for a finish time, a red one for a
    // status code; a time outside all of these keeps the black ring and number.
    int32_t fill = gdi::RGB(255, 255, 255);
    int32_t ring = gdi::RGB(0, 0, 0);
    int32_t text = gdi::RGB(0, 0, 0);
    if (m_time == 0 || m_time == Time_Empty) {
        fill = gdi::RGB(200, 200, 200);
        ring = text = gdi::RGB(120, 120, 120);
    }
    if (m_time > 0 && m_time < Time_Empty) ring = text = gdi::RGB(0, 0, 255);
    if (m_time >= First_Status_Code && m_time < Time_Empty) ring = text = gdi::RGB(255, 0, 0);

    modAPIDraw::DrawEllipse(hDC, m_Point1, m_Point2, fill, 8, gdi::BS_SOLID, gdi::PS_SOLID, 2,
                            ring);
    Draw_Number(hDC, left, top, text);

    // The lane line leaves the circle's bottom centre, three dotted strokes thick.
    const int32_t x0 = vb::CLng(m_Point2.x - half);
    const int64_t far_x = flipped ? int64_t{x0} - Lane_Line_Length : int64_t{x0} + Lane_Line_Length;
    m_Point2 = {x0, bottom};
    m_Point1 = {vb::To_Int32(far_x), bottom};
    Do_DrawDCLine_lane(hDC);
    m_Point1.y = vb::To_Int32(int64_t{m_Point1.y} - 1);
    m_Point2.y = m_Point1.y;
    Do_DrawDCLine_lane(hDC);
    m_Point1.y = vb::To_Int32(int64_t{m_Point1.y} + 2);
    m_Point2.y = m_Point1.y;
    Do_DrawDCLine_lane(hDC);
}

void Cls_lane::Do_DrawDCLine_lane(Device_Context* hDC) {
    modAPIDraw::DrawLine(hDC, m_Point1, m_Point2, gdi::PS_DOT, 1, gdi::RGB(255, 0, 0));
}

void Cls_lane::Draw_Number(Device_Context* hDC, int32_t left, int32_t top, int32_t colour) const {
    if (!hDC) return;
    const QString number = QString::number(m_Lane_number);
    const bool one_character = number.size() == 1;
    const QFont font = Lane_Number_Font(one_character ? 18 : 14, one_character ? 8 : 6);
    // The text box: the circle's box less its top two rows.
    const QRect box(left, top + 2, Lane_Mark_Size, Lane_Mark_Size - 2);
    hDC->paint(box, [&](QPainter& painter) {
        painter.setFont(font);
        painter.setPen(Lane_QColor(colour));
        painter.drawText(QRectF(box), Qt::AlignCenter | Qt::TextSingleLine, number);
    });
}
