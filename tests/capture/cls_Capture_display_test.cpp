// The running-arm monitor: the arm turns clockwise one turn per 100 frame events and is
// red while frames are kept.
#include <gtest/gtest.h>

#include "capture/cls_Capture.h"
#include "capture_test_support.h"
#include "viewer/Picture_Box.h"

namespace {

using Arm_Test = capture_test::Capture_Test;

// The arm's colour near the box's edge midpoints: up, right, down, left.
std::vector<bool> arm_ends(Picture_Box& box) {
    const QImage& image = box.Image();
    const int w = image.width(), h = image.height();
    const auto drawn = [&](int x, int y) { return image.pixelColor(x, y) != box.Back_Color(); };
    return {drawn(w / 2, 3), drawn(w - 4, h / 2), drawn(w / 2, h - 4), drawn(3, h / 2)};
}

TEST_F(Arm_Test, TheArmPointsUpRightDownAndLeftAsTheStepsGoRound) {
    auto capture = running_capture();
    Picture_Box box;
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
        int32_t colour = 0;
        capture->Draw_Running_Arm_2(box, colour);
        EXPECT_EQ(colour, 0xFF0000);
        EXPECT_EQ(arm_ends(box), c.ends) << capture->monitor_step();
    }
    capture->Post_linear(true);
    int32_t colour = 0;
    capture->Draw_Running_Arm_2(box, colour);
    EXPECT_EQ(colour, 255);
    EXPECT_EQ(box.Image().pixelColor(box.width() / 2, 5), QColor(255, 0, 0));
}

}  // namespace
