// Where a window with no stored place opens: on the free area, beside or below the windows
// already shown where there is room, covering as little of them as it can where not.
#include <gtest/gtest.h>

#include <vector>

#include "core/Window_Position.h"

namespace {

struct Place_Case {
    const char* name;
    std::vector<QRect> taken;
    QSize outer;
    QPoint corner;
};

class Free_Place_Test : public ::testing::TestWithParam<Place_Case> {};

// A 1366 x 768 screen without panels.
const QRect Screen(0, 0, 1366, 768);

TEST_P(Free_Place_Test, TheWindowTakesTheLeastCoveredPlaceOnTheScreen) {
    const Place_Case& c = GetParam();
    const QPoint corner = Window_Position::Free_Place(Screen, c.outer, c.taken);
    EXPECT_EQ(corner, c.corner);
    EXPECT_TRUE(Screen.contains(QRect(corner, c.outer)));
}

INSTANTIATE_TEST_SUITE_P(
    Places, Free_Place_Test,
    ::testing::Values(Place_Case{"nothing_shown", {}, {877, 708}, {0, 0}},
                      // The marathon window beside the capture window.
                      Place_Case{"beside", {QRect(0, 0, 877, 708)}, {445, 768}, {877, 0}},
                      // Below a wide, low window.
                      Place_Case{"below", {QRect(0, 0, 1366, 300)}, {600, 400}, {0, 300}},
                      // Two windows side by side: the first free place, under the first of them.
                      Place_Case{"under_two",
                                 {QRect(0, 0, 500, 400), QRect(500, 0, 400, 400)},
                                 {400, 300},
                                 {0, 400}},
                      // No room anywhere: the place that covers least, pushed onto the screen.
                      Place_Case{"least_covered",
                                 {QRect(0, 0, 726, 768), QRect(726, 0, 300, 768)},
                                 {445, 768},
                                 {921, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
