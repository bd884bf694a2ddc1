// The running-arm monitor: the arm turns clockwise one turn per 100 frame events and is
// red while frames are kept.
#include <gtest/gtest.h>

#include "capture/cls_Capture.h"
#include "capture_test_support.h"
#include "platform/dv_codec.h"
#include "viewer/Picture_Box.h"

namespace {

using Arm_Test = capture_test::Capture_Test;

// The arm's colour near the box's edge midpoints: up, right, down, left.
std::vector<bool> arm_ends(Picture_Box& box) {
    const QImage& image = box.Image();
    const int w = image.width(), h = image.height();
    // A point counts as drawn in any colour that differs from the back colour, so the arm's colour
    // needs its own check in the test.
    const auto drawn = [&](int x, int y) { return image.pixelColor(x, y) != box.Back_Color(); };
    // In a box of 81 by 73 these are (40, 3), (77, 36), (40, 69) and (3, 36).
    return {drawn(w / 2, 3), drawn(w - 4, h / 2), drawn(w / 2, h - 4), drawn(3, h / 2)};
}

TEST_F(Arm_Test, TheArmPointsUpRightDownAndLeftAsTheStepsGoRound) {
    auto capture = running_capture();
    Picture_Box box;
    // Both sides are odd, so half of each is the exact middle pixel: 40 of 0 to 80 and 36 of 0 to
    // 72.
    box.resize(81, 73);
    struct Case {
        int frames;
        std::vector<bool> ends;
    };
    // Steps 25, 50, 75 and 100 (the frames add up).
    for (const Case& c :
         {Case{25, {false, true, false, false}}, Case{25, {false, false, true, false}},
          Case{25, {false, false, false, true}}, Case{25, {true, false, false, false}}}) {
        deliver(c.frames);
        // The call hands the colour back through this variable; starting from 0 shows that it was
        // really set.
        int32_t colour = 0;
        capture->Draw_Running_Arm_2(box, colour);
        // The low byte is red, as the value 255 and its red pixel below show, so this value is
        // blue.
        EXPECT_EQ(colour, 0xFF0000);
        EXPECT_EQ(arm_ends(box), c.ends) << capture->monitor_step();
    }
    // No frame is delivered after this, so the colour follows the linear setting at the time of
    // drawing. The arm still stands at 100 frames, pointing up, which is why the last check looks
    // near the top edge.
    capture->Post_linear(true);
    int32_t colour = 0;
    capture->Draw_Running_Arm_2(box, colour);
    EXPECT_EQ(colour, 255);
    EXPECT_EQ(box.Image().pixelColor(box.width() / 2, 5), QColor(255, 0, 0));
}

}  // namespace

namespace {

using Live_Picture_Test = capture_test::Capture_Test;

// The box filled with a colour no camera picture holds, so a paint shows.
void blank(Picture_Box& box) {
    box.Image().fill(QColor(1, 2, 3));
}

bool painted(Picture_Box& box) {
    // One pixel stands for the whole box. The answer holds only if blank() ran before the call
    // being tested, or an older picture would count as painted.
    return box.Image().pixelColor(10, 10) != QColor(1, 2, 3);
}

TEST_F(Live_Picture_Test, NothingIsPaintedBeforeTheFirstFrameAndEverySecondCallWithDisplayHalf) {
    auto capture = running_capture();
    Picture_Box box;
    box.resize(720, 576);
    blank(box);
    capture->Display_frame2(box, 3, true, 0, false, true, true, false, 0);
    EXPECT_FALSE(painted(box));
    deliver(1);
    capture->Display_half(true);
    std::vector<bool> calls;
    for (int call = 1; call <= 4; ++call) {
        // Without a new fill each time, a skipped call would still show the picture of the call
        // before it.
        blank(box);
        capture->Display_frame2(box, 3, true, 0, false, true, true, false, 0);
        calls.push_back(painted(box));
    }
    EXPECT_EQ(calls, (std::vector<bool>{true, false, true, false}));
}

TEST_F(Live_Picture_Test,
       TheRotatedPictureIsTheLineDoubledFrameTurnedClockwiseAndMirroredWithFlip) {
    auto capture = running_capture();
    deliver(1);
    platform::dv_codec::DV_Decoder decoder;
    // The expected colours come from decoding the same frame separately, without turning, doubling
    // or mirroring.
    const QImage frame = decoder.decode(capture->Get_last_Buffaddr());
    ASSERT_FALSE(frame.isNull());
    Picture_Box box;
    // A picture of 720 by 576 on its side fits this box pixel for pixel, so no scaling blurs the
    // comparison.
    box.resize(576, 720);
    for (const bool mirrored : {false, true}) {
        capture->flip(mirrored);
        capture->Display_frame2(box, 3, true, 0, true, true, true, false, 0);
        const QImage& shown = box.Image();
        // Target column x shows source row 575 - x (x even: an odd row, which line
        // doubling keeps); mirrored, column x shows source row x.
        for (const QPoint at : {QPoint(100, 50), QPoint(300, 400), QPoint(500, 700)}) {
            // For x = 100 the plain picture shows row 475. Mirrored, the column belongs to row
            // 100, an even row that line doubling fills from row 101.
            const int row = mirrored ? at.x() + 1 : 575 - at.x();
            // After a quarter turn the target's y is the source's column, hence the swapped
            // coordinates.
            EXPECT_EQ(shown.pixelColor(at), frame.pixelColor(at.y(), row))
                << mirrored << " " << at.x();
        }
    }
    // Unrotated and mirrored: left and right change places.
    box.resize(720, 576);
    // The flip set in the loop's last pass still holds, so column 700 shows source column 719 -
    // 700 = 19.
    capture->Display_frame2(box, 3, true, 0, false, true, false, false, 0);
    EXPECT_EQ(box.Image().pixelColor(700, 100), frame.pixelColor(19, 100));
}

TEST_F(Live_Picture_Test, TwoFieldsOfOneFrameDecodeItOnce) {
    auto capture = running_capture();
    capture->MaxFrames(3);
    store_every_frame(*capture);
    deliver(2);
    ASSERT_EQ(capture->Buff_num(), 2);
    Picture_Box box;
    box.resize(576, 720);
    capture->Display_frame2(box, 0, false, 1, false, false, false, false, 0);
    // Fields 1 and 2 both belong to frame 1, so the second call can use the decoded picture again.
    // Field 3 is the first of frame 2 and needs a new decoding.
    capture->Display_frame2(box, 0, false, 2, false, false, false, false, 0);
    EXPECT_EQ(capture->Field_Decodes(), 1);
    capture->Display_frame2(box, 0, false, 3, false, false, false, false, 0);
    EXPECT_EQ(capture->Field_Decodes(), 2);
    EXPECT_TRUE(reports.empty());
}

}  // namespace

namespace {

using Fill_Arm_Test = capture_test::Capture_Test;

TEST_F(Fill_Arm_Test, TheFillLevelArmPointsDownAtHalfTheStore) {
    auto capture = running_capture();
    capture->MaxFrames(4);
    store_every_frame(*capture);
    deliver(2);
    Picture_Box box;
    box.resize(81, 73);
    box.Image().fill(Qt::white);
    int32_t colour = 0xFF0000;
    capture->Draw_Running_Arm(box, colour);
    const QImage& image = box.Image();
    // Two of four frames is half a turn, so the arm runs from the middle (40, 36) towards the
    // bottom edge.
    EXPECT_NE(image.pixelColor(40, 68), QColor(Qt::white));  // down
    EXPECT_EQ(image.pixelColor(40, 4), QColor(Qt::white));   // not up
    capture->Display_Fill_Mess(box);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
