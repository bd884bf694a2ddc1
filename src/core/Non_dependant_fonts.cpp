#include "core/Non_dependant_fonts.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Non_dependant {
namespace {

int screen_pixels_per_inch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

// a × b ÷ c with the halves rounded away from zero, as the system's MulDiv does.
int32_t mul_div(int32_t a, int32_t b, int32_t c) {
    return static_cast<int32_t>(std::llround(static_cast<double>(static_cast<int64_t>(a) * b) / c));
}

}  // namespace

Drawing_Font Create_Font(int16_t point_size, int32_t angle, int16_t italic,
                         std::string_view face_name, int32_t weight) {
    Drawing_Font result;
    QFont& font = result.font;
    font.setFamily(QString::fromUtf8(face_name.data(), static_cast<qsizetype>(face_name.size())));
    // A negative height asks for that character height: the size in screen pixels.
    const int32_t height = std::abs(mul_div(point_size, screen_pixels_per_inch(), 72));
    if (height > 0) font.setPixelSize(height);
    font.setWeight(weight <= 0 ? QFont::Normal
                               : static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(italic != 0);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStyleStrategy(QFont::PreferQuality);
    result.escapement = angle * 10;
    return result;
}

}  // namespace Non_dependant
