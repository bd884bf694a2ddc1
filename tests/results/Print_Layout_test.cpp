// The arithmetic of the printouts without a page: the result sheet's table lines, the
// folding of Swedish letters in job titles, and the grid of the picture series.
#include <gtest/gtest.h>

#include <string>

#include "results/Module_canoe_print.h"
#include "results/Print_Finish_Pictures.h"
#include "results/Print_Result_Sheet.h"

namespace {

using Print_Finish_Pictures::Layout_Series;
using Print_Result_Sheet::Row;
using Print_Result_Sheet::Sheet_Line;

TEST(Print_Layout, Sheet_lines_align_place_and_lane_and_spell_out_status_codes) {
    struct Case {
        Row row;
        std::string line;
    };
    const Case cases[] = {
        {{"1", "3", " 01:00,00", "+0,00"}, "   1     3   01:00,00  +0,00"},
        {{"12", "15", " 01:02,35", "+2,35"}, "  12    15   01:02,35  +2,35"},
        {{"4", "1", "DSQ", "+9,99"}, "   4     1   Disqualified"},
        {{"5", "2", "DNF", ""}, "   5     2   Did not finish"},
        {{"6", "0", "DNS", ""}, "   6     0   Did not start"},
        // A place too long for its field pushes the rest to the right.
        {{"1000", "3", " 01:00,00", "+0,00"}, " 1000     3   01:00,00  +0,00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sheet_Line(c.row), c.line) << c.row.place;
    // The lane's last digit stands under the last letter of the heading's "Lane".
    const std::string heading = "Place Lane       Time   Diff.";
    EXPECT_EQ(Sheet_Line(cases[0].row).find('3'), heading.find("Lane") + 3);
}

TEST(Print_Layout, Job_titles_fold_the_six_swedish_letters_only) {
    EXPECT_EQ(Module_canoe::Fold_Swedish_Letters("\u00E5\u00E4\u00F6\u00C5\u00C4\u00D6"), "aaoAAO");
    EXPECT_EQ(Module_canoe::Fold_Swedish_Letters("V\u00E4ster\u00E5s Heat: A1 Series"),
              "Vasteras Heat: A1 Series");
    EXPECT_EQ(Module_canoe::Fold_Swedish_Letters("Caf\u00E9 M\u00FCnchen"),
              "Caf\u00E9 M\u00FCnchen");
    EXPECT_EQ(Module_canoe::Fold_Swedish_Letters(""), "");
}

// The page without a printer: margins 595.2 and 11308.8, footer at 15792.3.
constexpr double Left = 595.2;
constexpr double Right = 11308.8;
constexpr double Bottom = 15792.3;

TEST(Print_Layout, A_series_that_fits_keeps_the_grid_of_three_or_four_columns) {
    struct Case {
        bool rotated;
        int placed;
        int columns;
        int32_t width, height, step;
    };
    const Case cases[] = {
        {false, 3, 3, 3401, 2551, 3571},
        {false, 8, 3, 3401, 2551, 3571},
        {true, 4, 4, 2551, 3401, 2678},
        {true, 8, 4, 2551, 3401, 2678},
    };
    for (const Case& c : cases) {
        const auto grid = Layout_Series(Left, Right, 4000, Bottom, c.rotated, c.placed);
        EXPECT_EQ(grid.columns, c.columns) << c.placed;
        EXPECT_EQ(grid.width, c.width) << c.placed;
        EXPECT_EQ(grid.height, c.height) << c.placed;
        EXPECT_EQ(grid.step, c.step) << c.placed;
        EXPECT_DOUBLE_EQ(grid.row_step, c.height * 1.05);
        EXPECT_DOUBLE_EQ(grid.top, 4000);
    }
}

TEST(Print_Layout, Above_eight_pictures_five_columns_that_never_overlap_or_leave_the_page) {
    for (const bool rotated : {false, true}) {
        for (const int placed : {9, 12, 13, 15, 16}) {
            for (const double top : {3000.0, 7000.0, 10500.0}) {
                const auto grid = Layout_Series(Left, Right, top, Bottom, rotated, placed);
                EXPECT_EQ(grid.columns, 5);
                EXPECT_EQ(grid.step, 2143);
                const int rows = (placed + 4) / 5;
                // Each picture inside its column, the last row above the footer.
                EXPECT_LE(grid.width, grid.step) << placed;
                EXPECT_GT(grid.width, 0);
                EXPECT_LE(top + (rows - 1) * grid.row_step + grid.height, Bottom)
                    << rotated << " " << placed << " " << top;
                // Proportions as the unscaled picture's.
                const double ratio = rotated ? 4.0 / 3.0 : 0.75;
                EXPECT_NEAR(static_cast<double>(grid.height) / grid.width, ratio, 0.01);
            }
        }
    }
}

TEST(Print_Layout, Rotated_pictures_below_a_long_table_shrink_to_stay_on_the_page) {
    // Two rows of upright pictures 3401 high do not fit below y 9500.
    const auto grid = Layout_Series(Left, Right, 9500, Bottom, true, 8);
    EXPECT_EQ(grid.columns, 4);
    EXPECT_LT(grid.height, 3401);
    EXPECT_LE(9500 + grid.row_step + grid.height, Bottom);
    EXPECT_NEAR(static_cast<double>(grid.height) / grid.width, 4.0 / 3.0, 0.01);
}

}  // namespace
