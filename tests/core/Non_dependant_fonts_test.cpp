/*
 * Checks how a font request becomes a QFont, and how Fit_Font_Size picks the largest size whose
 * text stays narrower than a label. Screen resolution and installed fonts differ between machines,
 * so the expected sizes are worked out from Qt's own measurements and not written as fixed
 * numbers.
 */
#include "core/Non_dependant_fonts.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <cmath>

#include "core/DV_Timecode_module_fonts.h"

namespace {

TEST(Create_Font, SizeWeightItalicAndAngle) {
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    const Non_dependant::Drawing_Font f = Non_dependant::Create_Font(12, 90, 1, "Arial", 700);
    // Points become pixels at 72 points to the inch: on a 96 dpi screen, 12 * 96 / 72 = 16 pixels.
    EXPECT_EQ(f.font.pixelSize(), std::lround(12 * std::lround(dpi) / 72.0));
    EXPECT_EQ(f.font.family(), "Arial");
    EXPECT_EQ(f.font.weight(), QFont::Bold);
    EXPECT_TRUE(f.font.italic());
    EXPECT_FALSE(f.font.underline());
    EXPECT_FALSE(f.font.strikeOut());
    // The angle is given in degrees but kept in tenths of a degree, so 90 becomes 900.
    EXPECT_EQ(f.escapement, 900);

    const Non_dependant::Drawing_Font plain =
        Non_dependant::Create_Font(10, 0, 0, "Courier New", 0);
    EXPECT_EQ(plain.font.weight(), QFont::Normal);
    EXPECT_FALSE(plain.font.italic());
    EXPECT_EQ(plain.escapement, 0);
}

class Fit_Font_Size_Test : public ::testing::Test {
  protected:
    // Measures against the label itself, so its resolution is used, and rounds to whole pixels to
    // compare with the label's integer width.
    int width_at(int16_t size, const QString& text) {
        QFont font("Arial");
        font.setPointSize(size);
        return static_cast<int>(std::nearbyint(QFontMetricsF(font, &box).horizontalAdvance(text)));
    }
    QLabel box;
};

TEST_F(Fit_Font_Size_Test, EmptyTextTakesTheLargestSize) {
    box.resize(200, 50);
    EXPECT_EQ(DV_Timecode_module::Fit_Font_Size(box, ""), 110);
    EXPECT_EQ(box.font().pointSize(), 110);
    EXPECT_EQ(box.font().family(), "Arial");
}

TEST_F(Fit_Font_Size_Test, NarrowBoxTakesEight) {
    box.resize(5, 50);
    EXPECT_EQ(DV_Timecode_module::Fit_Font_Size(box, "Canoe sprint finals"), 8);
    EXPECT_EQ(box.font().pointSize(), 8);
}

TEST_F(Fit_Font_Size_Test, LargestSizeNarrowerThanTheBox) {
    const QString text = "Canoe sprint finals";
    // The extra pixel is needed because the text must be strictly narrower than the box; an equal
    // width does not count as fitting.
    box.resize(width_at(30, text) + 1, 50);  // 30 points just fits
    const int16_t size = DV_Timecode_module::Fit_Font_Size(box, text.toStdString());
    EXPECT_GE(size, 30);
    EXPECT_LT(width_at(size, text), box.contentsRect().width());
    // Two points more no longer fit, so the size found is the largest to within a step of 2.
    EXPECT_GE(width_at(size + 2, text), box.contentsRect().width());
}

}  // namespace
