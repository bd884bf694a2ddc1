/*
 * Lays the lines out from top to bottom in printer pixels, measuring each with the printer's font
 * metrics, starting a new page when one does not fit, and raising the printer error when begin,
 * newPage or end fails.
 */
#include "core/Vek_error_printout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "platform/vb_error.h"

namespace {

constexpr double Start_Twips = 100.0;

}  // namespace

void Print_Report_Lines(QPrinter& printer, std::span<const Vek_error_report::Print_Line> lines) {
    QPainter painter;
    if (!painter.begin(&printer)) platform::raise_error(platform::vb_err::Printer_error, "Printer error");

    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // A twip is 1/1440 inch, so at 600 dpi the margin is 100 / 1440 * 600, about 41.7 pixels.
    const double start = Start_Twips / 1440.0 * printer.resolution();
    const double width = page.width() - 2 * start;
    const double bottom = page.height() - start;
    double y = start;

    for (const auto& line : lines) {
        QFont font("Arial");
        font.setPointSizeF(line.point_size);
        font.setItalic(line.italic);
        painter.setFont(font);
        const QFontMetricsF metrics(font, &printer);
        const QString text = QString::fromStdString(line.text);
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        const QRectF box = metrics.boundingRect(QRectF(start, 0, width, 1e9), flags, text);
        const double height =
            text.isEmpty() ? metrics.lineSpacing() : std::max(box.height(), metrics.lineSpacing());
        // For a line taller than the page, y > start keeps an empty page from being fed before it.
        if (y + height > bottom && y > start) {
            if (!printer.newPage()) platform::raise_error(platform::vb_err::Printer_error, "Printer error");
            y = start;
        }
        if (!text.isEmpty()) painter.drawText(QRectF(start, y, width, height), flags, text);
        y += height;
    }
    if (!painter.end()) platform::raise_error(platform::vb_err::Printer_error, "Printer error");
}
