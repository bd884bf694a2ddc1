/*
 * Finds a point size by measuring the text at ever smaller sizes; the box version does so on a
 * copy of the box's font and then sets that copy on the box.
 */
#include "core/DV_Timecode_module_fonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QWidget>

#include "core/vb_conversions.h"

namespace DV_Timecode_module {

int16_t Fit_Font_Size(QFont& font, double inner_width, std::string_view text,
                      const QPaintDevice* device) {
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const double width = vb::Round_Half_Even(inner_width);
    int16_t size = 110;
    // Each try changes the caller's font, so on return it stands at the size given back. When 8
    // fails too, the counter drops to 6 but the font is still at 8.
    for (; size >= 8; size -= 2) {
        font.setPointSize(size);
        font.setFamily(QStringLiteral("Arial"));
        const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
        if (vb::Round_Half_Even(metrics.horizontalAdvance(shown)) < width) return size;
    }
    return 8;
}

int16_t Fit_Font_Size(QWidget& box, std::string_view text) {
    QFont font = box.font();
    const int16_t size = Fit_Font_Size(font, box.contentsRect().width(), text, &box);
    box.setFont(font);
    return size;
}

}  // namespace DV_Timecode_module
