/*
 * Checks the progress window in two ways: through the live form, and through the plain functions
 * that compute its layout and font size. Sizes are computed in twips but controls sit on whole
 * pixels, so form checks allow for rounding while the function checks are exact. The caption must
 * be set before Adapt_Font is called, since the font is fitted to the text then in the box.
 */
#include "core/Frm_progress.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include "core/Progress_Layout.h"
#include "core/Twips.h"
#include "core/Window_Registry.h"
#include "support/temp_home.h"

namespace {

class Frm_progress_Test : public test_support::Temp_Home_Test {
  protected:
    // Repeated calls give the same loaded window, so a bar value set through one call is still
    // there at the next.
    Frm_progress& form() { return Window_Registry::Form<Frm_progress>(); }
};

TEST_F(Frm_progress_Test, IsABorderlessYellowWindowOutOfTheTaskbar) {
    Frm_progress& f = Window_Registry::Show<Frm_progress>();
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(f.width(), Twips_To_Pixels(4035));
    EXPECT_EQ(f.height(), Twips_To_Pixels(1530));
    EXPECT_EQ(f.Text_caption->text(), "Text_caption");
    EXPECT_TRUE(f.Text_caption->font().bold());
    EXPECT_EQ(f.ProgressBar1->minimum(), 0);
    EXPECT_EQ(f.ProgressBar1->maximum(), 100);
    const QImage picture = f.grab().toImage();
    // Sampled just inside the bottom right corner, where no control covers the window's own light
    // yellow background.
    EXPECT_EQ(picture.pixelColor(picture.width() - 2, picture.height() - 2), QColor(255, 255, 192));
}

TEST_F(Frm_progress_Test, PercentOutsideTheBarsRangeIsIgnored) {
    struct Step {
        int16_t percent;
        int bar_after;
    };
    // The steps share one bar, so an ignored value shows as the previous one: 101 and -1 leave 100
    // standing, and 32767 and -32768 leave 0. Both ends of the range, 0 and 100, are accepted.
    for (const Step& step : {Step{40, 40}, Step{100, 100}, Step{101, 100}, Step{-1, 100},
                             Step{0, 0}, Step{32767, 0}, Step{-32768, 0}, Step{57, 57}}) {
        form().Set_Percent(step.percent);
        EXPECT_EQ(form().ProgressBar1->value(), step.bar_after) << step.percent;
    }
}

TEST_F(Frm_progress_Test, CaptionIsShown) {
    form().Set_Caption("Appending frames");
    EXPECT_EQ(form().Text_caption->text(), "Appending frames");
}

TEST_F(Frm_progress_Test, LayoutFollowsTheWidth) {
    // In twips, within the pixel the controls keep: at the laid-out width the bar is about
    // 2825 wide and starts near 403, the text box spans 20 to 4015.
    struct Case {
        int width, bar_width, bar_left, text_left, text_right;
    };
    // The bar takes seven tenths of the width and starts at a third of what remains: for 6000 it
    // is 4200 wide and starts at (6000 - 4200) / 3 = 600. The text box keeps 20 twips free on both
    // sides, so it ends at 5980.
    for (const Case& c : {Case{4035, 2825, 403, 20, 4015}, Case{6000, 4200, 600, 20, 5980},
                          Case{1500, 1050, 150, 20, 1480}}) {
        Frm_progress& f = Window_Registry::Show<Frm_progress>();
        f.resize(Twips_To_Pixels(c.width), f.height());
        const auto near = [](int pixels, int twips) {
            return std::abs(Pixels_To_Twips(pixels) - twips) <= Twips_Per_Pixel;
        };
        EXPECT_TRUE(near(f.ProgressBar1->width(), c.bar_width)) << c.width;
        EXPECT_TRUE(near(f.ProgressBar1->x(), c.bar_left)) << c.width;
        EXPECT_TRUE(near(f.Text_caption->x(), c.text_left)) << c.width;
        // QRect::right() is the last column inside the rectangle, one less than left plus width,
        // so 1 is added to get the outer edge.
        EXPECT_TRUE(near(f.Text_caption->geometry().right() + 1, c.text_right)) << c.width;
        // The heights stay fixed; resizing the width moves the controls sideways only.
        EXPECT_EQ(f.ProgressBar1->y(), Twips_To_Pixels(960));
        EXPECT_EQ(f.Text_caption->y(), Twips_To_Pixels(240));
    }
}

TEST_F(Frm_progress_Test, LayoutRules) {
    const Progress_Layout at_4035 = Progress_Layout::For_Width(4035);
    EXPECT_EQ(at_4035.bar_width, 2824);  // 2824.5, halves to even
    EXPECT_EQ(at_4035.text_left, 20);
    EXPECT_EQ(at_4035.text_width, 3995);
    // A third of the free width, from the width the bar kept.
    EXPECT_EQ(Progress_Layout::Bar_Left(4035, 2820), 405);
    // (4035 - 2835) / 3 = 400, where the narrower bar above gave (4035 - 2820) / 3 = 405.
    EXPECT_EQ(Progress_Layout::Bar_Left(4035, 2835), 400);
    // The text may fill nine tenths of its box: 3990 * 0.9 = 3591.
    EXPECT_EQ(Progress_Text_Limit(3990), 3591);
}

TEST_F(Frm_progress_Test, FontSizeSteps) {
    // With a text ten units wide per point, the result is the largest size that fits, capped at
    // 14. A limit of 140 still takes 14 points, 139 drops to 13, and 95 gives 9.
    const auto ten_per_point = [](int points) { return points * 10; };
    EXPECT_EQ(Progress_Font_Size(1000, ten_per_point), 14);
    EXPECT_EQ(Progress_Font_Size(140, ten_per_point), 14);
    EXPECT_EQ(Progress_Font_Size(139, ten_per_point), 13);
    EXPECT_EQ(Progress_Font_Size(95, ten_per_point), 9);
    EXPECT_EQ(Progress_Font_Size(0, ten_per_point), 1);  // never below one point
}

TEST_F(Frm_progress_Test, AdaptFontFitsTheTextInNineTenthsOfTheBox) {
    Frm_progress& f = Window_Registry::Show<Frm_progress>();
    const int limit = Progress_Text_Limit(Pixels_To_Twips(f.Text_caption->width()));
    // Measures in the window's font, on the window's own paint device, so that the widths can be
    // compared with the limit in twips.
    const auto width_at = [&](const QString& text, int points) {
        QFont font = f.font();
        font.setPointSize(points);
        return Pixels_To_Twips(QFontMetrics(font, &f).horizontalAdvance(text));
    };

    f.Set_Caption("Appending frames");
    f.Adapt_Font();
    EXPECT_EQ(f.font().pointSize(), 14);
    EXPECT_EQ(f.Text_caption->font().pointSize(), 14);
    EXPECT_TRUE(f.Text_caption->font().bold());

    const QString long_text = "Appending frames of heat 12 to C:/Kestrova_Data/heat_12.ve2";
    f.Set_Caption(long_text.toStdString());
    f.Adapt_Font();
    const int points = f.Text_caption->font().pointSize();
    EXPECT_LT(points, 14);
    EXPECT_EQ(f.font().pointSize(), points);
    EXPECT_LE(width_at(long_text, points), limit);
    // One point more would overflow, which proves the size is the largest that fits and not merely
    // a small one.
    EXPECT_GT(width_at(long_text, points + 1), limit);

    // A text too long for any size stops at one point.
    f.Set_Caption(std::string(2000, 'W'));
    f.Adapt_Font();
    EXPECT_EQ(f.Text_caption->font().pointSize(), 1);
}

TEST_F(Frm_progress_Test, AdaptFontWithAnEmptyTextSetsOnlyTheWindowsFont) {
    Frm_progress& f = form();
    f.Set_Caption("");
    f.Adapt_Font();
    EXPECT_EQ(f.font().pointSize(), 14);
    // With nothing to fit, the text box keeps the 13.5 points it was built with, while the window
    // still gets 14.
    EXPECT_DOUBLE_EQ(f.Text_caption->font().pointSizeF(), 13.5);
}

}  // namespace
