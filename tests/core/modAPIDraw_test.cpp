/*
 * Checks line, rectangle and ellipse drawing pixel by pixel on a small picture held in memory.
 * Each test starts from a picture filled with the key colour, draws through its device context and
 * reads the pixels back, mostly through drawn(), which collects whatever differs from the key. The
 * tests fix which edge pixels belong to a shape, how pen patterns count, and what happens with
 * unknown styles, missing contexts and extreme coordinates. A return value of 1 means the drawing
 * was accepted, 0 that it was refused.
 */
#include "core/modAPIDraw.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "core/Image_Device_Context.h"
#include "core/cDIBSection.h"
#include "core/dib_test_helpers.h"
#include "support/temp_home.h"

namespace {

using dib_test::make;
using dib_test::pixel;
using gdi::RGB;
using modAPIDraw::DrawEllipse;
using modAPIDraw::DrawLine;
using modAPIDraw::DrawRectangle;
using modAPIDraw::Point;

// drawn() cannot see anything painted in exactly this colour, so the shapes under test use other
// colours.
constexpr int32_t Key = RGB(128, 128, 128);  // the overlay's transparent colour
constexpr int32_t Red = RGB(255, 0, 0);
constexpr int32_t Blue = RGB(0, 0, 255);
constexpr int32_t Green = RGB(0, 255, 0);
constexpr int32_t Ring = RGB(255, 255, 0);

class modAPIDraw_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        make(dib, 40, 30, Key);
    }

    // The pixels (x, y) of the picture that are not the key colour.
    std::set<std::pair<int, int>> drawn() {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < dib.Height(); ++y)
            for (int x = 0; x < dib.Width(); ++x)
                if (pixel(dib, x, y) != Key) out.insert({x, y});
        return out;
    }

    cDIBSection dib;
};

TEST_F(modAPIDraw_Test, KeyColourSurvivesExactly) {
    // The picture starts in another colour, so an empty drawn() proves that the rectangle reached
    // every pixel, the last row and column included.
    make(dib, 40, 30, RGB(3, 3, 3));
    // The overlay is cleared with a rectangle of the key colour over the whole picture.
    EXPECT_EQ(
        DrawRectangle(dib.hDC(), {0, 0}, {40, 30}, Key, 0, gdi::BS_SOLID, gdi::PS_SOLID, 1, Key),
        1);
    EXPECT_TRUE(drawn().empty());

    EXPECT_EQ(DrawLine(dib.hDC(), {5, 10}, {35, 17}, gdi::PS_DOT, 1, Red), 1);
    EXPECT_EQ(DrawLine(dib.hDC(), {1, 28}, {38, 1}, gdi::PS_SOLID, 1, Red), 1);
    EXPECT_EQ(
        DrawRectangle(dib.hDC(), {2, 2}, {12, 8}, 0, 0, gdi::BS_HOLLOW, gdi::PS_SOLID, 1, Blue), 1);
    // The box reaches x = 45 while the picture ends at column 39, so the ellipse is also cut off
    // at the right edge.
    EXPECT_EQ(
        DrawEllipse(dib.hDC(), {20, 3}, {45, 28}, Green, 8, gdi::BS_SOLID, gdi::PS_SOLID, 2, Ring),
        1);
    // Aliased drawing: every pixel is one of the colours drawn, none a blend.
    int keys = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int32_t c = pixel(dib, x, y);
            EXPECT_TRUE(c == Key || c == Red || c == Blue || c == Green || c == Ring)
                << x << "," << y << " " << std::hex << c;
            keys += c == Key;
        }
    }
    // The picture has 1200 pixels; more than half must still be key colour, so the shapes have not
    // spilled over their surroundings.
    EXPECT_GT(keys, 600);
}

TEST_F(modAPIDraw_Test, LinesStopBeforeTheSecondPoint) {
    struct Case {
        Point first, second;
        std::set<std::pair<int, int>> pixels;
    };
    // The first point is drawn and the second is not, so swapping them shifts the pixels: 2 to 7
    // covers 2..6, while 7 to 2 covers 7..3. Equal points draw nothing, yet the call still returns
    // 1.
    const Case cases[] = {
        {{2, 5}, {7, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
        {{7, 5}, {2, 5}, {{7, 5}, {6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        {{3, 2}, {3, 6}, {{3, 2}, {3, 3}, {3, 4}, {3, 5}}},
        {{0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{9, 9}, {9, 9}, {}},
    };
    for (const Case& c : cases) {
        // The picture is cleared for each case, since drawn() would otherwise include the lines of
        // earlier cases.
        make(dib, 40, 30, Key);
        EXPECT_EQ(DrawLine(dib.hDC(), c.first, c.second, gdi::PS_SOLID, 1, Red), 1);
        EXPECT_EQ(drawn(), c.pixels) << c.first.x << "," << c.first.y;
        for (const auto& [x, y] : c.pixels) EXPECT_EQ(pixel(dib, x, y), Red);
    }
}

TEST_F(modAPIDraw_Test, DottedAndDashedPensCountPixels) {
    struct Case {
        int32_t style;
        std::vector<int> on_off;  // lengths of drawn and skipped runs
    };
    for (const Case& c : {Case{gdi::PS_DOT, {3, 3}}, Case{gdi::PS_DASH, {18, 6}},
                          Case{gdi::PS_DASHDOT, {9, 6, 3, 6}}}) {
        make(dib, 40, 30, Key);
        DrawLine(dib.hDC(), {0, 5}, {40, 5}, c.style, 1, Red);
        int period = 0;
        for (int n : c.on_off) period += n;
        for (int x = 0; x < 40; ++x) {
            // Finds the run that x falls in by taking off run lengths; runs with an even index are
            // drawn. For the dash-dot pen (period 24) x = 16 goes 16 - 9 = 7, then 7 - 6 = 1,
            // which lies in run 2, so it is drawn.
            int at = x % period, run = 0;
            while (at >= c.on_off[run]) at -= c.on_off[run++];
            const bool on = run % 2 == 0;
            EXPECT_EQ(pixel(dib, x, 5), on ? Red : Key) << "style " << c.style << " x " << x;
        }
    }
    // The pattern counts from the first point, whichever way the line runs.
    make(dib, 40, 30, Key);
    DrawLine(dib.hDC(), {39, 7}, {0, 7}, gdi::PS_DOT, 1, Red);
    // Counted from x = 39, pixels 39, 38 and 37 are drawn and 36, 35 and 34 are skipped.
    for (int x = 1; x < 40; ++x) EXPECT_EQ(pixel(dib, x, 7), (39 - x) % 6 < 3 ? Red : Key) << x;
    EXPECT_EQ(pixel(dib, 0, 7), Key);

    // A styled pen wider than one pixel draws solid.
    make(dib, 40, 30, Key);
    DrawLine(dib.hDC(), {2, 10}, {30, 10}, gdi::PS_DOT, 3, Red);
    for (int x = 2; x < 30; ++x) EXPECT_EQ(pixel(dib, x, 10), Red) << x;
}

TEST_F(modAPIDraw_Test, RectanglesLeaveOutTheRightAndBottomEdges) {
    // Outline on the outermost pixels of 2..7 × 2..5, the brush inside.
    DrawRectangle(dib.hDC(), {2, 2}, {8, 6}, Green, 0, gdi::BS_SOLID, gdi::PS_SOLID, 1, Blue);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The corner (8, 6) itself is outside, so the last column is 7 and the last row 5.
            const bool inside = x >= 2 && x <= 7 && y >= 2 && y <= 5;
            const bool border = inside && (x == 2 || x == 7 || y == 2 || y == 5);
            EXPECT_EQ(pixel(dib, x, y), border ? Blue : inside ? Green : Key) << x << "," << y;
        }
    }

    // Hollow brush: the inside keeps what was there, so nothing of the last call remains
    // selected.
    make(dib, 40, 30, Key);
    DrawRectangle(dib.hDC(), {2, 2}, {8, 6}, Green, 0, gdi::BS_HOLLOW, gdi::PS_SOLID, 1, Blue);
    // The outline of a 6 by 4 box has 2 * 6 + 2 * 4 - 4 = 16 pixels, the corners being counted
    // once.
    EXPECT_EQ(drawn().size(), 16u);
    EXPECT_EQ(pixel(dib, 4, 3), Key);

    // No pen: the filled area is one pixel smaller each way.
    make(dib, 40, 30, Key);
    // The corners are also given in reverse order, which must cover the same area as (2, 2) to (8,
    // 6).
    DrawRectangle(dib.hDC(), {8, 6}, {2, 2}, Green, 0, gdi::BS_SOLID, gdi::PS_NULL, 1, Blue);
    std::set<std::pair<int, int>> fill;
    for (int y = 2; y <= 4; ++y)
        for (int x = 2; x <= 6; ++x) fill.insert({x, y});
    EXPECT_EQ(drawn(), fill);
}

TEST_F(modAPIDraw_Test, EllipsesStayInsideTheirBox) {
    DrawEllipse(dib.hDC(), {5, 4}, {30, 29}, Green, 8, gdi::BS_SOLID, gdi::PS_SOLID, 1, Ring);
    const auto pixels = drawn();
    // The start values lie outside the picture, so the first pixel replaces them all; if nothing
    // were drawn, the checks below would fail.
    int left = 99, right = -1, top = 99, bottom = -1;
    for (const auto& [x, y] : pixels) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    EXPECT_EQ(left, 5);
    EXPECT_EQ(right, 29);
    EXPECT_EQ(top, 4);
    EXPECT_EQ(bottom, 28);
    // (17, 16) is the middle of columns 5..29 and rows 4..28, so it shows the brush, while (17, 4)
    // at the top of the same column shows the pen.
    EXPECT_EQ(pixel(dib, 17, 16), Green);
    EXPECT_EQ(pixel(dib, 5, 4), Key);  // the corner lies outside the ellipse
    EXPECT_EQ(pixel(dib, 17, 4), Ring);
}

TEST_F(modAPIDraw_Test, PensAndBrushesThatCannotBeMadeDrawAsAFreshContext) {
    DrawLine(dib.hDC(), {0, 1}, {5, 1}, 99, 1, Red);  // black solid pen
    EXPECT_EQ(pixel(dib, 2, 1), RGB(0, 0, 0));
    // Only the brush style is unknown here, so the blue pen is still used for the border.
    DrawRectangle(dib.hDC(), {10, 10}, {15, 15}, Green, 0, 99, gdi::PS_SOLID, 1, Blue);
    EXPECT_EQ(pixel(dib, 12, 12), RGB(255, 255, 255));  // white solid brush
    EXPECT_EQ(pixel(dib, 10, 12), Blue);
}

TEST_F(modAPIDraw_Test, RefusedDrawingReportsAndReturnsZero) {
    // The answer is queued before the call, because a refused line shows a message that needs one.
    prompts->answer_message(platform::prompts::Answer::OK);
    EXPECT_EQ(DrawLine(nullptr, {0, 0}, {5, 5}, gdi::PS_SOLID, 1, Red), 0);
    EXPECT_EQ(prompts->messages_shown(), std::vector<std::string>{"6"});

    // A device context kept past its bitmap's ClearUp refuses as well.
    Device_Context* kept = dib.hDC();
    dib.ClearUp();
    prompts->answer_message(platform::prompts::Answer::OK);
    EXPECT_EQ(DrawLine(kept, {0, 0}, {5, 5}, gdi::PS_SOLID, 1, Red), 0);
    EXPECT_EQ(prompts->messages_shown().size(), 2u);

    // The shapes return 0 without a message.
    EXPECT_EQ(DrawRectangle(nullptr, {0, 0}, {5, 5}, Red, 0, 0, 0, 1, Red), 0);
    EXPECT_EQ(DrawEllipse(kept, {0, 0}, {5, 5}, Red, 0, 0, 0, 1, Red), 0);
    EXPECT_EQ(prompts->messages_shown().size(), 2u);
}

TEST_F(modAPIDraw_Test, ShapesOffTheEdgeAndExtremeCoordinates) {
    // A line wholly outside the picture counts as drawn: it returns 1 and changes no pixel.
    EXPECT_EQ(DrawLine(dib.hDC(), {-100, -100}, {-50, -20}, gdi::PS_SOLID, 1, Red), 1);
    EXPECT_TRUE(drawn().empty());

    // The distance between these points is 4294967295, more than 32 bits with a sign can hold, so
    // lengths must be worked out in a wider type.
    EXPECT_EQ(DrawLine(dib.hDC(), {INT_MIN, 5}, {INT_MAX, 5}, gdi::PS_SOLID, 1, Red), 1);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(pixel(dib, x, 5), Red) << x;
    EXPECT_EQ(drawn().size(), 40u);

    EXPECT_EQ(DrawRectangle(dib.hDC(), {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, Green, 0,
                            gdi::BS_SOLID, gdi::PS_SOLID, 1, Blue),
              1);
    // The blue border lies far outside the picture, so even the corner pixels show the brush.
    EXPECT_EQ(pixel(dib, 0, 0), Green);
    EXPECT_EQ(pixel(dib, 39, 29), Green);

    EXPECT_EQ(DrawEllipse(dib.hDC(), {-5, -5}, {10, 10}, Red, 0, gdi::BS_SOLID, gdi::PS_SOLID,
                          100000, Blue),
              1);
}

TEST_F(modAPIDraw_Test, DrawsOnAnUprightPictureAlike) {
    QImage image(40, 30, QImage::Format_RGB32);
    // The same grey as Key, so both pictures start out equal.
    image.fill(qRgb(128, 128, 128));
    Image_Device_Context dc(image);
    DrawRectangle(&dc, {2, 2}, {8, 6}, Green, 0, gdi::BS_SOLID, gdi::PS_SOLID, 1, Blue);
    // A slanted dotted line makes the comparison cover both the choice of pixels and the pen
    // pattern.
    DrawLine(&dc, {0, 20}, {30, 25}, gdi::PS_DOT, 1, Red);
    DrawRectangle(dib.hDC(), {2, 2}, {8, 6}, Green, 0, gdi::BS_SOLID, gdi::PS_SOLID, 1, Blue);
    DrawLine(dib.hDC(), {0, 20}, {30, 25}, gdi::PS_DOT, 1, Red);
    // Both sides need the same format, since images of different formats do not compare equal.
    EXPECT_EQ(image, dib.to_qimage().convertToFormat(QImage::Format_RGB32));
}

}  // namespace
