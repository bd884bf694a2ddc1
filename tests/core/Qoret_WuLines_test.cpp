#include "core/Qoret_WuLines.h"

#include <gtest/gtest.h>

#include <map>

#include "core/Image_Device_Context.h"
#include "core/cDIBSection.h"
#include "core/dib_test_helpers.h"

namespace {

using dib_test::error_of;
using dib_test::make;
using dib_test::pixel;
using gdi::RGB;
using Qoret_WuLines::Colour_BGR;
using Qoret_WuLines::DrawWuLine;
using Qoret_WuLines::Point;

constexpr Colour_BGR Line{.blue = 0, .green = 101, .red = 255};
constexpr int32_t Line_Colour = RGB(255, 101, 0);
constexpr int32_t Black = RGB(0, 0, 0);

class Qoret_WuLines_Test : public ::testing::Test {
  protected:
    void SetUp() override { make(dib, 60, 50, Black); }

    // Every pixel that is no longer black, with its colour.
    std::map<std::pair<int, int>, int32_t> changed() {
        std::map<std::pair<int, int>, int32_t> out;
        for (int y = 0; y < dib.Height(); ++y)
            for (int x = 0; x < dib.Width(); ++x)
                if (pixel(dib, x, y) != Black) out[{x, y}] = pixel(dib, x, y);
        return out;
    }

    void draw(Point p1, Point p2, int16_t width, bool dashed = false) {
        DrawWuLine(dib.hDC(), p1, p2, Line, width, dashed);
    }

    cDIBSection dib;
};

TEST_F(Qoret_WuLines_Test, EqualPointsDrawNothing) {
    draw({10, 10}, {10, 10}, 2);
    EXPECT_TRUE(changed().empty());
}

TEST_F(Qoret_WuLines_Test, HorizontalLineOfWidthOne) {
    // f is 0 at every step: row 20 gets the line colour, row 21 keeps its own (weight 1).
    draw({15, 20}, {10, 20}, 1);
    std::map<std::pair<int, int>, int32_t> want;
    for (int x = 10; x <= 15; ++x) want[{x, 20}] = Line_Colour;
    EXPECT_EQ(changed(), want);
}

TEST_F(Qoret_WuLines_Test, VerticalLineOfWidthTwo) {
    // Columns 49 (weight 0) and 50 (solid) in the line colour, column 51 unchanged.
    draw({50, 10}, {50, 20}, 2);
    std::map<std::pair<int, int>, int32_t> want;
    for (int y = 10; y <= 20; ++y) want[{49, y}] = want[{50, y}] = Line_Colour;
    EXPECT_EQ(changed(), want);
}

TEST_F(Qoret_WuLines_Test, DiagonalIsWalkedAlongY) {
    // Walked along y, width 2 marks (y − 1, y) and (y, y); along x it would mark (x, x − 1).
    draw({0, 0}, {10, 10}, 2);
    std::map<std::pair<int, int>, int32_t> want;
    for (int y = 0; y <= 10; ++y) {
        want[{y, y}] = Line_Colour;
        if (y > 0) want[{y - 1, y}] = Line_Colour;
    }
    EXPECT_EQ(changed(), want);
    EXPECT_EQ(pixel(dib, 5, 4), Black);
}

TEST_F(Qoret_WuLines_Test, EdgePixelsBlendByTheirCoverage) {
    // From (0, 0) to (3, 1): f = 1/3 at step 1, so the near pixel takes 2/3 of the line
    // colour and the far pixel 1/3 of it.
    draw({0, 0}, {3, 1}, 1);
    EXPECT_EQ(pixel(dib, 1, 0), RGB(170, 67, 0));
    EXPECT_EQ(pixel(dib, 1, 1), RGB(85, 34, 0));

    // From (0, 10) to (4, 12): f = 0.5 at step 1: halves round to even (127.5 -> 128,
    // 50.5 -> 50).
    draw({0, 10}, {4, 12}, 1);
    EXPECT_EQ(pixel(dib, 0, 10), Line_Colour);
    EXPECT_EQ(pixel(dib, 1, 10), RGB(128, 50, 0));
    EXPECT_EQ(pixel(dib, 1, 11), RGB(128, 50, 0));
    EXPECT_EQ(pixel(dib, 2, 11), Line_Colour);
    EXPECT_EQ(pixel(dib, 2, 12), Black);
    EXPECT_EQ(pixel(dib, 4, 12), Line_Colour);
}

TEST_F(Qoret_WuLines_Test, WidthZeroBlendsOnePixelTwice) {
    draw({0, 5}, {4, 7}, 0);
    EXPECT_EQ(pixel(dib, 0, 5), Line_Colour);
    // Half of the line over black, then half of the line over that: 191.5 -> 192,
    // 75.5 -> 76.
    EXPECT_EQ(pixel(dib, 1, 5), RGB(192, 76, 0));
    EXPECT_EQ(pixel(dib, 1, 6), Black);
}

TEST_F(Qoret_WuLines_Test, DashesDrawNineThenTenOfEveryTwentyOne) {
    struct Case {
        Point p1, p2;
        bool steep;
    };
    for (const Case c : {Case{{5, 0}, {5, 40}, true}, Case{{40, 45}, {0, 45}, false}}) {
        make(dib, 60, 50, Black);
        draw(c.p1, c.p2, 1, true);
        for (int i = 0; i <= 40; ++i) {
            const bool on = i <= 8 || (i >= 20 && i <= 29);
            const int32_t got = c.steep ? pixel(dib, 5, i) : pixel(dib, i, 45);
            EXPECT_EQ(got, on ? Line_Colour : Black) << (c.steep ? "steep " : "shallow ") << i;
        }
    }
}

TEST_F(Qoret_WuLines_Test, LinesOffTheEdgeKeepToThePicture) {
    draw({-5, 3}, {5, 3}, 1);
    std::map<std::pair<int, int>, int32_t> want;
    for (int x = 0; x <= 5; ++x) want[{x, 3}] = Line_Colour;
    EXPECT_EQ(changed(), want);

    make(dib, 60, 50, Black);
    draw({10, 49}, {20, 49}, 2);  // the far edge pixels fall below the last row
    for (int x = 10; x <= 20; ++x) {
        EXPECT_EQ(pixel(dib, x, 48), Line_Colour);
        EXPECT_EQ(pixel(dib, x, 49), Line_Colour);
    }

    make(dib, 60, 50, Black);
    draw({-100, -100}, {-50, -60}, 3);
    draw({-16000, 10}, {16000, 10}, 1);
    EXPECT_EQ(changed().size(), 60u);
    DrawWuLine(nullptr, {0, 0}, {5, 5}, Line, 2, false);
}

TEST_F(Qoret_WuLines_Test, SixteenBitOverflowEndsTheCall) {
    EXPECT_EQ(error_of([&] { draw({32000, 0}, {-32000, 0}, 1); }), 6);
    EXPECT_EQ(error_of([&] { draw({0, 32767}, {5, 32767}, 2); }), 6);
    EXPECT_EQ(error_of([&] { draw({0, 0}, {50, 40}, 2); }), 0);
}

TEST_F(Qoret_WuLines_Test, DrawsOnAnUprightPictureAlike) {
    QImage image(60, 50, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    Image_Device_Context dc(image);
    DrawWuLine(&dc, {3, 7}, {55, 31}, Line, 2, true);
    draw({3, 7}, {55, 31}, 2, true);
    EXPECT_EQ(image, dib.to_qimage().convertToFormat(QImage::Format_RGB32));
}

}  // namespace
