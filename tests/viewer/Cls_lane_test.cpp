// One lane mark: its values, its hit box and what it draws (circle colours by the lane's
// time, the number's size, the lane line to either side), read back from the overlay's
// pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/gdi_values.h"
#include "lane_test_support.h"
#include "platform/vb_error.h"
#include "viewer/Cls_lane.h"

namespace {

using lane_test::count_colour;
using lane_test::pixel;

// Marks are built through their setters by Mark and painted with Draw_lane into the device context
// of a bitmap from fresh_overlay. The tests then read single pixels or count a colour inside a
// rectangle, and Rows_With and Columns_With turn such counts into the extent of a drawn digit.
// Tests that compare two drawings finish measuring, or copy, the first before they ask for the
// second overlay, so the result does not depend on whether both references name the same bitmap.
// The value, rounding and hit box tests need no bitmap at all.
constexpr int32_t Grey_Fill = gdi::RGB(200, 200, 200);
constexpr int32_t Grey_Ring = gdi::RGB(120, 120, 120);
constexpr int32_t White = gdi::RGB(255, 255, 255);
constexpr int32_t Black = gdi::RGB(0, 0, 0);
constexpr int32_t Blue = gdi::RGB(0, 0, 255);
constexpr int32_t Red = gdi::RGB(255, 0, 0);
// Expected wherever nothing was drawn: beside the circle and in the gaps of the dotted line.
constexpr int32_t Key = gdi::RGB(128, 128, 128);

// The default time 0 gives a grey circle and number, so in the lane line tests red can only come
// from the line.
Cls_lane Mark(int16_t number, int32_t x, int32_t y, int32_t time = 0) {
    Cls_lane lane;
    lane.Lane_number(number);
    lane.Lane_pos_X(x);
    lane.Lane_pos_Y(y);
    lane.time(time);
    return lane;
}

// The rows of a rectangle that hold the colour: first and last, or -1 and -2 when none.
std::pair<int32_t, int32_t> Rows_With(const cDIBSection& dib, int32_t colour, int32_t x, int32_t y,
                                      int32_t width, int32_t height) {
    // With these start values, last - first + 1 is 0 when the colour is absent, so a number that
    // was not drawn measures as height 0.
    int32_t first = -1, last = -2;
    for (int32_t row = y; row < y + height; ++row) {
        if (count_colour(dib, colour, x, row, width, 1) > 0) {
            if (first < 0) first = row;
            last = row;
        }
    }
    return {first, last};
}

// The columns of a rectangle that hold the colour: first and last, or -1 and -2 when none.
std::pair<int32_t, int32_t> Columns_With(const cDIBSection& dib, int32_t colour, int32_t x,
                                         int32_t y, int32_t width, int32_t height) {
    // Without a match last - first is -1, which fails any minimum width a caller asks for.
    int32_t first = -1, last = -2;
    for (int32_t column = x; column < x + width; ++column) {
        if (count_colour(dib, colour, column, y, 1, height) > 0) {
            if (first < 0) first = column;
            last = column;
        }
    }
    return {first, last};
}

class Cls_lane_Test : public lane_test::Lane_Test {};

TEST_F(Cls_lane_Test, A_new_mark_holds_zeros_and_Clear_Rank_clears_the_result_values) {
    Cls_lane lane;
    EXPECT_EQ(lane.Lane_number(), 0);
    EXPECT_EQ(lane.X(), 0);
    EXPECT_EQ(lane.Y(), 0);
    EXPECT_EQ(lane.time(), 0);
    EXPECT_EQ(lane.click_time(), 0);
    EXPECT_EQ(lane.Field(), 0);

    // Each value starts non-zero here, so a zero after Clear_Rank was put there by that call.
    lane = Mark(4, 300, 200, 61'230);
    lane.click_time(5000);
    lane.Field(1234);
    lane.Clear_Rank();
    EXPECT_EQ(lane.time(), 0);
    EXPECT_EQ(lane.click_time(), 0);
    EXPECT_EQ(lane.Field(), 0);
    EXPECT_EQ(lane.Lane_number(), 4) << "number and place stay";
    EXPECT_EQ(lane.X(), 300);
    EXPECT_EQ(lane.Y(), 200);
}

TEST_F(Cls_lane_Test, Positions_from_a_drag_round_half_to_even_and_overflow_beyond_32_bits) {
    Cls_lane lane;
    // Both values lie exactly halfway. Rounding half up would give 213 and 214, cutting off the
    // fraction 212 and 213; only half to even gives 212 and 214.
    lane.Lane_pos_X(212.5);
    lane.Lane_pos_Y(213.5);
    EXPECT_EQ(lane.X(), 212);
    EXPECT_EQ(lane.Y(), 214);
    try {
        // 3e9 is above 2,147,483,647, the largest 32-bit signed value. If the setter returns
        // normally, FAIL ends the test at once.
        lane.Lane_pos_X(3e9);
        FAIL() << "no overflow";
    } catch (const platform::VbError& e) {
        EXPECT_EQ(e.number(), platform::vb_err::Overflow);
    }
    EXPECT_EQ(lane.X(), 212) << "a failed set changes nothing";
}

TEST_F(Cls_lane_Test, The_hit_box_is_the_square_around_the_centre_with_strict_edges) {
    const Cls_lane lane = Mark(1, 100, 200);
    struct Case {
        float x, y;
        bool inside;
    };
    // The limits are centre ± 12.5, so x must lie strictly between 87.5 and 112.5 and y between
    // 187.5 and 212.5. These halves are exact in a float, so the edge cases really sit on the
    // edge. The corner case is 12.49 off in both directions, about 17.7 from the centre, and still
    // counts as a hit.
    const Case cases[] = {
        {100, 200, true},
        {112.49f, 212.49f, true},  // a corner of the square, outside the
                                   // circle
        {87.51f, 187.51f, true},
        {112.5f, 200, false},
        {87.5f, 200, false},
        {100, 212.5f, false},
        {100, 187.5f, false},
        {113, 213, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lane.Within(c.x, c.y), c.inside) << c.x << ", " << c.y;
    }
}

TEST_F(Cls_lane_Test, The_circle_colours_follow_the_lanes_time) {
    struct Case {
        int32_t time;
        int32_t fill, ring;
    };
    // The rows stand on both sides of the limits: 100,000,000 is still a time and 100,000,001
    // already a code, while 999,999,999 is grey between a red neighbour below and a black one
    // above.
    const Case cases[] = {
        {0, Grey_Fill, Grey_Ring},
        {999'999'999, Grey_Fill, Grey_Ring},  // Time_Empty
        {1, White, Blue},                     // a finish time
        {61'230, White, Blue},
        {100'000'000, White, Blue},
        {100'000'001, White, Red},  // status codes
        {999'999'998, White, Red},
        {-5, White, Black},  // no known kind: black ring and number
        {1'000'000'000, White, Black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        cDIBSection& overlay = fresh_overlay();
        Cls_lane lane = Mark(3, 100, 100, c.time);
        lane.Draw_lane(overlay.hDC(), false);
        // Circle box (88, 88) to (113, 113); the number sits in its middle.
        EXPECT_EQ(pixel(overlay, 91, 100), c.fill) << "fill beside the number";
        EXPECT_EQ(pixel(overlay, 100, 91), c.fill) << "fill above the number";
        EXPECT_GT(count_colour(overlay, c.ring, 86, 86, 29, 29), 40) << "a ring";
        // The corners of this rectangle are about 10 pixels from the centre and the ring about 12,
        // so what is counted here belongs to the number and not to the ring.
        EXPECT_GT(count_colour(overlay, c.ring, 94, 92, 13, 17), 5) << "the number";
        EXPECT_EQ(pixel(overlay, 100, 85), Key) << "nothing above the circle";
        // The rectangle covers rows 80 to 111. It has to stop there, because the red lane line of
        // a mark at y = 100 begins at row 112 and would be counted as a wrong colour.
        for (int32_t other : {Grey_Ring, Blue, Red, Black}) {
            if (other != c.ring) {
                EXPECT_EQ(count_colour(overlay, other, 80, 80, 40, 32), 0) << other;
            }
        }
    }
}

TEST_F(Cls_lane_Test, One_character_numbers_are_drawn_larger_than_two_character_ones) {
    // Time 1 draws the number in blue, and the height is the span of rows from 92 to 108 that hold
    // blue.
    auto number_height = [&](int16_t number) {
        cDIBSection& overlay = fresh_overlay();
        Cls_lane lane = Mark(number, 100, 100, 1);
        lane.Draw_lane(overlay.hDC(), false);
        const auto [first, last] = Rows_With(overlay, Blue, 94, 92, 14, 17);
        return last - first + 1;
    };
    const int nine = number_height(9);
    const int zero = number_height(0);
    const int ten = number_height(10);
    const int fifteen = number_height(15);
    EXPECT_GE(nine, 10);
    EXPECT_EQ(zero, nine);
    EXPECT_EQ(fifteen, ten);
    EXPECT_LT(ten, nine);
    // The lower limit matters: a two-character number that was not drawn has height 0 and would
    // pass the comparison above.
    EXPECT_GE(ten, 7);
}

TEST_F(Cls_lane_Test, A_negative_number_is_drawn_with_its_minus_sign) {
    cDIBSection& overlay = fresh_overlay();
    Cls_lane lane = Mark(-1, 100, 100, 1);
    lane.Draw_lane(overlay.hDC(), false);
    const auto [first, last] = Columns_With(overlay, Blue, 93, 92, 15, 17);
    cDIBSection& plain = fresh_overlay();
    Mark(1, 100, 100, 1).Draw_lane(plain.hDC(), false);
    const auto [plain_first, plain_last] = Columns_With(plain, Blue, 93, 92, 15, 17);
    EXPECT_LT(first, plain_first) << "the sign stands left of the digit";
    // Guards the check above as well: with no blue at all, first would be -1 and still less than
    // plain_first.
    EXPECT_GE(last - first, 6);
    (void)plain_last;
}

TEST_F(Cls_lane_Test, The_lane_line_runs_300_pixels_right_of_the_bottom_centre_or_left_flipped) {
    // An even centre: circle box from (388, 188); bottom centre x 400, line rows 212 to 214.
    {
        cDIBSection& overlay = fresh_overlay();
        Cls_lane lane = Mark(2, 400, 200);
        lane.Draw_lane(overlay.hDC(), false);
        for (int32_t row : {212, 213, 214}) {
            SCOPED_TRACE(row);
            // Columns 401 to 700. Between 120 and 180 red pixels of 300 means that roughly half
            // the line is drawn.
            EXPECT_GT(count_colour(overlay, Red, 401, row, 300, 1), 120) << "dotted";
            EXPECT_LT(count_colour(overlay, Red, 401, row, 300, 1), 180) << "with gaps";
            EXPECT_EQ(count_colour(overlay, Red, 701, row, 19, 1), 0) << "300 pixels long";
            EXPECT_EQ(count_colour(overlay, Red, 0, row, 400, 1), 0) << "nothing to the left";
            // The gaps let the picture through.
            EXPECT_GT(count_colour(overlay, Key, 420, row, 270, 1), 100);
        }
        // Together with rows 212 to 214 these two rectangles cover the full 720 by 576 area: 212 +
        // 3 + 361 = 576.
        EXPECT_EQ(count_colour(overlay, Red, 0, 0, 720, 212), 0) << "no line above";
        EXPECT_EQ(count_colour(overlay, Red, 0, 215, 720, 361), 0) << "no line below";
        EXPECT_EQ(pixel(overlay, 700, 213), Red) << "the far end is drawn";
    }
    {
        cDIBSection& overlay = fresh_overlay();
        Cls_lane lane = Mark(2, 400, 200);
        lane.Draw_lane(overlay.hDC(), true);
        for (int32_t row : {212, 213, 214}) {
            SCOPED_TRACE(row);
            // Flipped, the line fills columns 100 to 399, and column 400 itself must stay free of
            // red.
            EXPECT_GT(count_colour(overlay, Red, 100, row, 300, 1), 120);
            EXPECT_EQ(count_colour(overlay, Red, 400, row, 320, 1), 0) << "nothing to the right";
            EXPECT_EQ(count_colour(overlay, Red, 0, row, 100, 1), 0) << "300 pixels long";
        }
        EXPECT_EQ(pixel(overlay, 100, 213), Red) << "the far end is drawn";
    }
}

TEST_F(Cls_lane_Test, An_odd_centre_draws_the_circle_one_pixel_further_up_and_left) {
    cDIBSection& even = fresh_overlay();
    Mark(2, 400, 200).Draw_lane(even.hDC(), false);
    // Copied now, before the next overlay is requested.
    const QImage even_picture = even.to_qimage();
    cDIBSection& odd = fresh_overlay();
    Mark(2, 401, 201).Draw_lane(odd.hDC(), false);
    // For 400 the left edge is 400 - 12 = 388 and for 401 it is 401 - 13 = 388. Comparing whole
    // pictures holds the number and the lane line to the same rule.
    EXPECT_EQ(odd.to_qimage(), even_picture) << "left = X - 13 and top = Y - 13 for odd X, Y";
}

}  // namespace
