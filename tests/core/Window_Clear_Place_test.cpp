// Where a window that opens beside others stands: where it is wanted when it covers none of
// their controls there, else the nearest place that covers none, else the place that covers
// the least; the controls of the windows it works with first are kept free before the rest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <algorithm>
#include <vector>

#include "core/Screen_Fit.h"
#include "core/Window_Position.h"

namespace {

struct Clear_Case {
    const char* name;
    Window_Position::Kept_Places keep_free;
    QSize outer;
    QPoint wanted;
    QPoint corner;
};

class Clear_Place_Test : public ::testing::TestWithParam<Clear_Case> {};

// A 1366 x 768 screen without panels.
const QRect Laptop_Screen(0, 0, 1366, 768);

// The capture window (877 x 708 with its frame, at the corner): its title bar, its menu bar
// and the Capture button and row A's Finish button at the right of its column.
const std::vector<QRect> Capture_Controls{QRect(0, 0, 877, 22), QRect(1, 22, 875, 20),
                                          QRect(736, 50, 105, 33), QRect(728, 290, 81, 25)};
// The viewer in marathon mode (726 wide): its picture and the column of fields beside it.
const std::vector<QRect> Viewer_Controls{QRect(0, 40, 577, 720), QRect(585, 40, 125, 720)};
// The marathon window beside it: its table.
const std::vector<QRect> Marathon_Controls{QRect(728, 40, 430, 720)};

std::vector<QRect> joined(std::vector<QRect> a, const std::vector<QRect>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_P(Clear_Place_Test, TheWindowStandsWhereItLeavesTheKeptPlacesFree) {
    const Clear_Case& c = GetParam();
    const QPoint corner =
        Window_Position::Clear_Place(Laptop_Screen, c.outer, c.wanted, c.keep_free);
    EXPECT_EQ(corner, c.corner);
    EXPECT_TRUE(Laptop_Screen.contains(QRect(corner, c.outer)));
}

INSTANTIATE_TEST_SUITE_P(
    Places, Clear_Place_Test,
    ::testing::Values(
        Clear_Case{"nothing_to_keep_free", {}, {393, 247}, {100, 100}, {100, 100}},
        // A stored place that covers nothing is kept, also away from the other window.
        Clear_Case{"stored_place_clear", {Capture_Controls}, {445, 768}, {900, 0}, {900, 0}},
        // The marathon window's place beside the viewer covers the capture window's
        // buttons: it goes beside the capture window, both fit on the screen.
        Clear_Case{
            "stored_place_over_the_buttons", {Capture_Controls}, {445, 768}, {722, 0}, {877, 0}},
        Clear_Case{"partly_off_the_screen", {}, {445, 768}, {1200, 500}, {921, 0}},
        // Of two clear places the nearer one.
        Clear_Case{
            "nearest_clear_place", {{QRect(400, 0, 200, 768)}}, {300, 300}, {450, 100}, {600, 100}},
        // No room beside a wide window: the place that covers the least of it.
        Clear_Case{"no_room", {{QRect(0, 0, 1000, 768)}}, {445, 768}, {0, 0}, {921, 0}},
        // The set-time window keeps the marathon window's controls free before the
        // viewer's, although it then covers more of the viewer's ...
        Clear_Case{
            "first_list_first", {Marathon_Controls, Viewer_Controls}, {393, 247}, {0, 0}, {335, 0}},
        // ... than it would of the marathon window's with all in one list.
        Clear_Case{"one_list_least_of_all",
                   {joined(Marathon_Controls, Viewer_Controls)},
                   {393, 247},
                   {0, 0},
                   {973, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

bool has(const std::vector<QRect>& places, const QWidget& control) {
    const QRect place(control.mapToGlobal(QPoint(0, 0)), control.size());
    return std::find(places.begin(), places.end(), place) != places.end();
}

TEST(Controls_Of_Test, ShownEnabledControlsInViewCountNotTheirHolders) {
    QWidget window;
    window.setGeometry(100, 50, 400, 300);
    auto* button = new QPushButton("Start", &window);
    button->setGeometry(10, 10, 80, 30);
    auto* disabled = new QPushButton("Stop", &window);
    disabled->setGeometry(100, 10, 80, 30);
    disabled->setEnabled(false);
    auto* hidden = new QLabel("hidden", &window);
    hidden->setGeometry(190, 10, 50, 30);
    auto* frame = new QGroupBox("Front office data folder", &window);
    frame->setGeometry(10, 60, 200, 100);
    auto* folder = new QLineEdit(frame);
    folder->setGeometry(10, 30, 100, 25);
    auto* scroll = new QScrollArea(&window);
    scroll->setGeometry(250, 10, 120, 100);
    auto* content = new QWidget;
    content->setFixedSize(100, 400);
    auto* in_view = new QLabel("row 1", content);
    in_view->setGeometry(0, 10, 80, 20);
    auto* scrolled_away = new QLabel("row 30", content);
    scrolled_away->setGeometry(0, 300, 80, 20);
    scroll->setWidget(content);
    window.show();
    hidden->hide();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const std::vector<QRect> places = Window_Position::Controls_Of(window);
    EXPECT_TRUE(has(places, *button));
    EXPECT_TRUE(has(places, *folder));
    EXPECT_TRUE(has(places, *in_view));
    EXPECT_FALSE(has(places, *disabled));
    EXPECT_FALSE(has(places, *hidden));
    EXPECT_FALSE(has(places, *frame)) << "a frame counts by its controls";
    EXPECT_FALSE(has(places, *scroll)) << "a scroll area counts by what is in view";
    const QRect window_place = window.frameGeometry();
    for (const QRect& place : places) {
        EXPECT_TRUE(window_place.contains(place));
        EXPECT_FALSE(place.intersects(
            QRect(scrolled_away->mapToGlobal(QPoint(0, 0)), scrolled_away->size())));
    }
}

bool covers_controls_of(const QWidget& window, const QWidget& other) {
    const std::vector<QRect> controls = Window_Position::Controls_Of(other);
    return std::any_of(controls.begin(), controls.end(),
                       [&](const QRect& c) { return c.intersects(window.frameGeometry()); });
}

TEST(Keep_Controls_Free_Test, EachShowingLeavesTheOtherWindowsControlsFree) {
    QWidget capture;
    capture.setGeometry(0, 0, 877, 708);
    auto* capture_button = new QPushButton("Capture", &capture);
    capture_button->setGeometry(736, 8, 105, 33);
    capture.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&capture));

    QWidget marathon;
    // As tall as the screen with its frame: it can only go sideways.
    marathon.resize(
        445, Screen_Fit::Free_Area(capture).height() - Screen_Fit::Frame_Size(capture).height());
    Window_Position::Keep_Controls_Free(marathon);
    marathon.move(722, 0);  // its stored place, beside the viewer
    marathon.show();
    EXPECT_FALSE(covers_controls_of(marathon, capture));
    const QPoint beside = marathon.pos();
    EXPECT_EQ(beside.x(), capture.frameGeometry().right() + 1) << "the nearest clear place";

    // Moved over the button by the operator, it stays while shown ...
    marathon.move(700, 0);
    QApplication::processEvents();
    EXPECT_EQ(marathon.pos(), QPoint(700, 0));
    // ... and is placed anew when it is shown again.
    marathon.hide();
    marathon.show();
    EXPECT_EQ(marathon.pos(), beside);

    // A place that covers nothing is kept.
    marathon.hide();
    marathon.move(1000, 0);
    marathon.show();
    EXPECT_EQ(marathon.pos(), QPoint(1000, 0));
}

}  // namespace
