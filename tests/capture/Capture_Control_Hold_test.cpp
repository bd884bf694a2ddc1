// The capture control held by the Capture button or the box's capture input: presses and
// releases counted on the changes of "held", the release going to the row of the press;
// and how many frames one capture may keep.
#include <gtest/gtest.h>

#include "capture/Capture_Control_Hold.h"
#include "capture/Capture_Store_Limit.h"

namespace {

using Control = Capture_Control_Hold::Control;

TEST(Capture_Control_Hold_Test, ASecondControlGoingDownOrUpWhileTheFirstIsHeldIsNoPressOrRelease) {
    Capture_Control_Hold hold;
    EXPECT_EQ(hold.Press(Control::Box, 0), std::optional<int16_t>(0));
    EXPECT_EQ(hold.Press(Control::Button, 2), std::nullopt);  // already held
    EXPECT_EQ(hold.Release(Control::Box), std::nullopt);      // the button still holds
    EXPECT_TRUE(hold.Held());
    EXPECT_EQ(hold.Release(Control::Button), std::optional<int16_t>(0));  // the press's row
    EXPECT_FALSE(hold.Held());
}

TEST(Capture_Control_Hold_Test, TheReleaseBelongsToTheRowOfThePressAndAStrayReleaseToNone) {
    Capture_Control_Hold hold;
    EXPECT_EQ(hold.Release(Control::Button), std::nullopt);
    EXPECT_EQ(hold.Press(Control::Button, 1), std::optional<int16_t>(1));
    EXPECT_EQ(hold.Release(Control::Box), std::nullopt);  // never went down
    EXPECT_EQ(hold.Release(Control::Button), std::optional<int16_t>(1));
    EXPECT_EQ(hold.Press(Control::Box, 2), std::optional<int16_t>(2));
    hold.Let_Go(Control::Box);
    EXPECT_FALSE(hold.Held());
    EXPECT_EQ(hold.Press_Row(), std::nullopt);
}

TEST(Capture_Store_Limit_Test, HalfTheAvailableMemoryInFramesWithinItsBounds) {
    struct Case {
        int64_t available;
        int32_t frames;
    };
    for (const Case c : {Case{-1, 250}, Case{0, 250}, Case{50'000'000, 250}, Case{100'000'000, 347},
                         Case{1'440'000'000, 5000}, Case{int64_t{64} << 30, 32767}}) {
        EXPECT_EQ(Capture_Store_Limit::Frames_For(c.available), c.frames) << c.available;
    }
    EXPECT_GE(Capture_Store_Limit::Frames_Now(), Capture_Store_Limit::Least_Frames);
}

}  // namespace
