#include "core/Picture_Resources.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <string>

#include "platform/vb_error.h"

namespace {

constexpr int32_t Resource_not_found = 326;

// The product picture: the program's name over water, with the lanes running to a red
// finish line.
QImage product_picture() {
    QImage picture(200, 109, QImage::Format_RGB888);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient water(0, 0, 0, picture.height());
    water.setColorAt(0.0, QColor(18, 64, 120));
    water.setColorAt(1.0, QColor(40, 130, 190));
    painter.fillRect(picture.rect(), water);
    painter.setPen(QPen(QColor(230, 240, 250, 120), 1));
    for (int y = 62; y < picture.height(); y += 11) painter.drawLine(0, y, picture.width(), y);
    painter.setPen(QPen(QColor(220, 30, 40), 3));
    painter.drawLine(160, 56, 160, picture.height());
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(34);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 6, picture.width(), 48), Qt::AlignCenter, "Kestrova");
    painter.end();
    return picture;
}

// The intro picture: open water with lanes and a finish line, for the viewer's intro,
// which prints the program's name and slogan over it.
QImage intro_picture() {
    QImage picture(800, 450, QImage::Format_RGB888);
    QPainter painter(&picture);
    QLinearGradient water(0, 0, 0, picture.height());
    water.setColorAt(0.0, QColor(200, 225, 245));
    water.setColorAt(1.0, QColor(60, 140, 200));
    painter.fillRect(picture.rect(), water);
    painter.setPen(QPen(QColor(255, 255, 255, 140), 2));
    for (int y = 200; y < picture.height(); y += 32) painter.drawLine(0, y, picture.width(), y);
    painter.setPen(QPen(QColor(220, 30, 40), 4));
    painter.drawLine(700, 180, 700, picture.height());
    painter.end();
    return picture;
}

}  // namespace

QImage Load_Picture_Resource(std::string_view name) {
    if (name == "KESTROVA_LOGGA") return product_picture();
    if (name == "INTRO") return intro_picture();
    platform::raise_error(Resource_not_found,
                          "Resource with identifier '" + std::string(name) + "' not found");
}
