// The overlay over the viewer's picture as the program builds it: goal line and lane
// marks at the header's positions (upright, flipped and turned), a lane mark dragged with
// the mouse, and the magnifier switched on and off.
#include <gtest/gtest.h>

#include <QTest>

#include "app/viewer_program_test_support.h"
#include "recording/obj_AVI.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Picture_Box.h"

namespace {

using namespace viewer_program_test;

constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Empty_Mark_Fill = 0xC8C8C8;  // RGB(200, 200, 200)
constexpr uint32_t Lane_Line_Red = 0xFF0000;

class Viewer_Overlay_Test : public Viewer_Program_Test {
  protected:
    static const QImage& picture(Frm_kanot_2& form) { return form.Picture_large->Image(); }
};

TEST_F(Viewer_Overlay_Test, Goal_line_and_lane_marks_lie_at_the_headers_positions) {
    struct Case {
        bool rotated;
        bool flipped;
    };
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(testing::Message() << "rotated " << c.rotated << " flipped " << c.flipped);
        Frm_kanot_2& form = open(write_marked_heat(c.rotated, c.flipped));
        ASSERT_TRUE(Module_recording::obj_AVI().File_open());
        const QImage& shown = picture(form);
        EXPECT_EQ(shown.size(), c.rotated ? QSize(576, 720) : QSize(720, 576));
        // The goal line, two pixels wide, along y = 300.
        for (int x : {150, 300, 450}) {
            EXPECT_TRUE(rgb_at(shown, x, 300) == White || rgb_at(shown, x, 299) == White) << x;
        }
        // Each mark's grey circle around its centre, its dotted red line from the circle's
        // bottom centre, 300 pixels to the right, or to the left when flipped.
        for (const QPoint centre : {QPoint(200, 150), QPoint(400, 450)}) {
            EXPECT_EQ(rgb_at(shown, centre.x() - 7, centre.y() - 5), Empty_Mark_Fill) << centre.x();
            const int line_y = centre.y() - 12 + 25;
            const int side = c.flipped ? -1 : 1;
            int red_on_side = 0;
            int red_other_side = 0;
            for (int d = 20; d < 150; ++d) {
                const int x_side = centre.x() + side * d;
                const int x_other = centre.x() - side * d;
                if (x_side >= 0 && x_side < shown.width() &&
                    rgb_at(shown, x_side, line_y) == Lane_Line_Red) {
                    ++red_on_side;
                }
                if (x_other >= 0 && x_other < shown.width() &&
                    rgb_at(shown, x_other, line_y) == Lane_Line_Red) {
                    ++red_other_side;
                }
            }
            EXPECT_GT(red_on_side, 30) << centre.x();
            EXPECT_EQ(red_other_side, 0) << centre.x();
        }
        // Stepping lays the same overlay over the next field.
        QTest::keyClick(form.Slider_PLAY, Qt::Key_Right);
        EXPECT_EQ(rgb_at(picture(form), 193, 145), Empty_Mark_Fill);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Viewer_Overlay_Test, Unticking_the_display_boxes_takes_marks_and_goal_line_off) {
    Frm_kanot_2& form = open(write_marked_heat(false, false));
    QTest::mouseClick(form.Chk_Show_lanemarks, Qt::LeftButton);
    EXPECT_NE(rgb_at(picture(form), 193, 145), Empty_Mark_Fill);
    QTest::mouseClick(form.Chk_Show_Goalline, Qt::LeftButton);
    EXPECT_NE(rgb_at(picture(form), 300, 300), White);
    QTest::mouseClick(form.Chk_Show_lanemarks, Qt::LeftButton);
    EXPECT_EQ(rgb_at(picture(form), 193, 145), Empty_Mark_Fill);
}

TEST_F(Viewer_Overlay_Test, A_lane_mark_dragged_with_the_mouse_moves_and_stays_inside_the_picture) {
    Frm_kanot_2& form = open(write_marked_heat(false, false));
    Picture_Box* box = form.Picture_large;
    // With the lanes unlocked a left press on a mark grabs it.
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(203, 152));
    EXPECT_EQ(Module_canoe::g_Moving_Lane, 1);
    QTest::mouseMove(box, QPoint(263, 192));
    QCoreApplication::processEvents();  // moves are delivered with the events
    EXPECT_EQ(Module_canoe::col_Lanes.Item(1).X(), 260);
    EXPECT_EQ(Module_canoe::col_Lanes.Item(1).Y(), 190);
    EXPECT_EQ(rgb_at(picture(form), 253, 185), Empty_Mark_Fill) << "drawn at its new place";
    // Past the picture's edge the mark stays where it was.
    QTest::mouseMove(box, QPoint(719, 190));
    QCoreApplication::processEvents();  // moves are delivered with the events
    QTest::mouseMove(box, QPoint(900, 190));
    QCoreApplication::processEvents();  // moves are delivered with the events
    EXPECT_LT(Module_canoe::col_Lanes.Item(1).X(), 720);
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(300, 190));
    EXPECT_EQ(Module_canoe::g_Moving_Lane, -1);
    EXPECT_EQ(Module_canoe::g_Selected_Lane, -1);
    const int32_t x = Module_canoe::col_Lanes.Item(1).X();
    QTest::mouseMove(box, QPoint(100, 100));
    QCoreApplication::processEvents();  // moves are delivered with the events
    EXPECT_EQ(Module_canoe::col_Lanes.Item(1).X(), x) << "no drag after the release";
}

TEST_F(Viewer_Overlay_Test, Zoom_switches_only_with_a_recording_and_leaves_the_pointers_default) {
    Frm_kanot_2& form = viewer();
    form.item_zoom->trigger();
    EXPECT_FALSE(form.item_zoom->isChecked());
    EXPECT_FALSE(form.m_Zoom_On);

    open(write_marked_heat(false, false));
    form.item_zoom->trigger();
    EXPECT_TRUE(form.item_zoom->isChecked());
    EXPECT_TRUE(form.m_Zoom_On);
    // Before any press on the picture the magnifier sits at the left edge, framed yellow.
    EXPECT_EQ(form.m_Zoom_Left, 0);
    EXPECT_EQ(form.m_Zoom_Width, 450);
    EXPECT_EQ(rgb_at(picture(form), 1, 200), 0xFFFF10u);
    // Held left button: the magnifier follows the mouse, kept inside the picture.
    QTest::mousePress(form.Picture_large, Qt::LeftButton, {}, QPoint(700, 100));
    QTest::mouseMove(form.Picture_large, QPoint(705, 100));
    QCoreApplication::processEvents();  // moves are delivered with the events
    EXPECT_EQ(form.m_Zoom_Left, 720 - 454);
    // Over the magnifier the pointer becomes the magnifier.
    QTest::mouseMove(form.Picture_large, QPoint(600, 100));
    QCoreApplication::processEvents();  // moves are delivered with the events
    EXPECT_EQ(form.Picture_large->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseRelease(form.Picture_large, Qt::LeftButton, {}, QPoint(705, 100));

    form.item_zoom->trigger();
    EXPECT_FALSE(form.m_Zoom_On);
    EXPECT_FALSE(form.Picture_large->testAttribute(Qt::WA_SetCursor));
    EXPECT_TRUE(reports.empty());
}

}  // namespace
