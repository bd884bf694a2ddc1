// The picture and the column of frames beside it, upright and landscape.
#include <gtest/gtest.h>

#include "viewer/Module_canoe_overlay.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Layout.h"
#include "viewer/viewer_test_support.h"

namespace {

using namespace viewer_test;
using Layout_Test = Viewer_Test;

struct Column {
    QPoint dv_data, options, logo, time, play;
};

Column column_of(const Frm_kanot_2& form) {
    return {form.frm_DV_AUX->pos(), form.Frm_options->pos(), form.Picture_logo->pos(),
            form.Frm_time->pos(), form.Frm_play->pos()};
}

TEST_F(Layout_Test, LoadLaysTheWindowOutUpright) {
    Frm_kanot_2& form = load();
    EXPECT_EQ(form.Picture_large->geometry(), QRect(0, 0, 576, 720));
    const Column c = column_of(form);
    EXPECT_EQ(c.dv_data, QPoint(586, 0));
    EXPECT_EQ(c.options, QPoint(586, 174));  // below "DV data" (169 high) and 5 apart
    EXPECT_EQ(c.logo, QPoint(586, 292));     // below "Options" (113 high)
    EXPECT_EQ(c.play, QPoint(586, 631));     // its bottom on the picture's bottom
    EXPECT_EQ(c.time, QPoint(586, 374));     // 5 above "Video Play"
    // Outer size: (720 + 65) pixels high; the column's right edge in twips + 250 wide.
    EXPECT_EQ(form.frameGeometry().height(), 785);
    EXPECT_EQ(form.frameGeometry().width(), 724);  // 10855 twips
}

TEST_F(Layout_Test, LandscapeStacksTheColumnFromTheTopAndKeepsTheHeight) {
    Frm_kanot_2& form = show();
    // The window system's frame around the window counts in its outer size.
    const int frame_width = form.frameGeometry().width() - form.width();
    const int height = form.frameGeometry().height();
    form.m_Rotated = false;
    form.Arrange_layout(false);

    EXPECT_EQ(form.Picture_large->geometry(), QRect(0, 0, 720, 576));
    EXPECT_EQ(Module_canoe::obj_Overlay_DIB().Width(), 720);
    EXPECT_EQ(Module_canoe::obj_Overlay_DIB().Height(), 576);
    const Column c = column_of(form);
    EXPECT_EQ(c.dv_data, QPoint(730, 0));
    EXPECT_EQ(c.options, QPoint(730, 174));
    EXPECT_EQ(c.logo, QPoint(730, 292));
    EXPECT_EQ(c.time, QPoint(730, 347));  // below the logo's place
    EXPECT_EQ(c.play, QPoint(730, 604));
    EXPECT_EQ(form.frameGeometry().width(), 868);  // 13015 twips
    EXPECT_EQ(form.frameGeometry().height(), height);

    // Back upright: the same places as after the load.
    form.m_Rotated = true;
    form.Arrange_layout(true);
    EXPECT_EQ(form.Picture_large->geometry(), QRect(0, 0, 576, 720));
    EXPECT_EQ(column_of(form).time, QPoint(586, 374));
    EXPECT_EQ(form.frameGeometry().width(), 724);
    EXPECT_EQ(form.width(), 724 - frame_width);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Layout_Test, LayoutFollowsTheWindowsFlagNotTheArgument) {
    Frm_kanot_2& form = load();
    form.Arrange_layout(false);  // the argument is not read: still upright
    EXPECT_EQ(form.Picture_large->size(), QSize(576, 720));
}

TEST_F(Layout_Test, HiddenLogoKeepsItsPlaceInTheColumn) {
    Frm_kanot_2& form = load();
    form.Picture_logo->hide();
    form.m_Rotated = false;
    form.Arrange_layout(false);
    EXPECT_EQ(form.Frm_time->pos(), QPoint(730, 347));
}

TEST(Viewer_Layout, ATallerLogoPushesTheLandscapeColumnDown) {
    const Viewer_Layout::Column_Sizes sizes{
        {121, 169}, {121, 113}, {121, 80}, {121, 252}, {121, 89}};
    const auto landscape =
        Viewer_Layout::Arrange_Frames(false, Viewer_Layout::Picture_Place(false), sizes, 15, 15);
    EXPECT_EQ(landscape.time, QPoint(730, 377));
    EXPECT_EQ(landscape.play, QPoint(730, 634));
    EXPECT_FALSE(landscape.window_height_twips.has_value());
    // Upright, the lower frames stay on the picture's bottom whatever the logo's size.
    const auto upright =
        Viewer_Layout::Arrange_Frames(true, Viewer_Layout::Picture_Place(true), sizes, 15, 15);
    EXPECT_EQ(upright.play, QPoint(586, 631));
    EXPECT_EQ(upright.window_height_twips, (720 + 65) * 15);
    EXPECT_EQ(upright.window_width_twips, 707 * 15 + 250);
}

}  // namespace
