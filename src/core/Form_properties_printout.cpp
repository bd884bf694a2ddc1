/*
 * Lays the text out paragraph by paragraph at the printer's resolution and draws it line by line
 * down the page. One running height, y, is shared by blank and text lines, and a new page sets it
 * back to 0, so a page break may fall inside a paragraph.
 */
#include "core/Form_properties_printout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include "platform/vb_error.h"

namespace {


[[noreturn]] void printer_error() {
    platform::raise_error(platform::vb_err::Printer_error, "Printer error");
}

}  // namespace

void Print_Plain_Text(QPrinter& printer, const QString& text) {
    QPainter painter;
    if (!painter.begin(&printer)) printer_error();

    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const double width = page.width();
    const double bottom = page.height();
    const QFont font = painter.font();
    const double empty_line = QFontMetricsF(font, &printer).lineSpacing();
    QTextOption wrapping;
    // A word wider than the page has no boundary to break at, so it is split anywhere.
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    double y = 0;
    const auto room_for = [&](double height) {
        // With a page 1000 high and y at 980, a line of 30 would end at 1010 and moves to a new
        // page. A line taller than the whole page is drawn at the top as it is, since y is 0 there
        // and another page would not help.
        if (y + height > bottom && y > 0) {
            if (!printer.newPage()) printer_error();
            y = 0;
        }
    };

    QString body = text;
    // A CR left behind would keep a blank line from testing as empty.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& paragraph : body.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            room_for(empty_line);
            y += empty_line;
            continue;
        }
        QTextLayout layout(paragraph, font, &printer);
        layout.setTextOption(wrapping);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text this line takes, and the next createLine goes on
            // from there.
            line.setLineWidth(width);
        }
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            room_for(line.height());
            // Drawing adds the line's own position in the layout, so it is subtracted to make y
            // alone decide the height.
            line.draw(&painter, QPointF(0, y - line.y()));
            y += line.height();
        }
    }
    if (!painter.end()) printer_error();
}
