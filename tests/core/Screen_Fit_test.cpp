// Windows larger than the screen's free area: the window is bounded by the area and lies
// inside it, its content scrolls so that its far corner can be shown, and a window that
// fits keeps its size with no scroll bars. Keys on the content go on to the window. A
// window whose size follows the room left to it sizes itself again when it is fitted, and a
// window placed among others is placed again while their frames change.
#include "core/Screen_Fit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <memory>

namespace {

class Key_Counting_Window : public QMainWindow {
  public:
    int keys = 0;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        ++keys;
        event->accept();
    }
};

struct Fitted_Window {
    std::unique_ptr<Key_Counting_Window> window = std::make_unique<Key_Counting_Window>();
    QWidget* content = new QWidget;
    QPushButton* far_button = nullptr;
    Screen_Fit::Content_Area* area = nullptr;

    // A content whose button's far corner lies at `far`; the window asked for its size.
    explicit Fitted_Window(QSize far) {
        window->menuBar()->addMenu("File");
        far_button = new QPushButton("Far", content);
        far_button->setGeometry(far.width() - 80, far.height() - 30, 80, 30);
        area = Screen_Fit::Scroll_Content(*window, content);
        Screen_Fit::Keep_Content_Size(*content);
        Screen_Fit::Resize_Within_Screen(*window,
                                         far + QSize(0, window->menuBar()->sizeHint().height()));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
};

TEST(Screen_Fit, A_window_larger_than_the_screen_is_bounded_and_scrolls_to_its_far_corner) {
    const QRect free = Screen_Fit::Free_Area(QWidget());
    ASSERT_FALSE(free.isEmpty());
    Fitted_Window fitted(free.size() + QSize(600, 400));
    EXPECT_TRUE(free.contains(fitted.window->frameGeometry()));
    EXPECT_EQ(fitted.content->minimumSize(), free.size() + QSize(600, 400));
    EXPECT_GT(fitted.area->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(fitted.area->verticalScrollBar()->maximum(), 0);

    fitted.area->ensureWidgetVisible(fitted.far_button, 0, 0);
    const QRect shown(fitted.far_button->mapTo(fitted.area->viewport(), QPoint(0, 0)),
                      fitted.far_button->size());
    EXPECT_TRUE(fitted.area->viewport()->rect().contains(shown));
}

TEST(Screen_Fit, A_window_that_fits_keeps_its_size_and_its_content_fills_it) {
    Fitted_Window fitted(QSize(640, 480));
    EXPECT_EQ(fitted.content->geometry(), fitted.area->viewport()->rect());
    EXPECT_EQ(fitted.area->viewport()->size(), QSize(640, 480));
    EXPECT_FALSE(fitted.area->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(fitted.area->verticalScrollBar()->isVisible());
    EXPECT_EQ(fitted.far_button->mapTo(fitted.window.get(), QPoint(0, 0)),
              QPoint(560, 450 + fitted.window->menuBar()->height()));
}

TEST(Screen_Fit, A_window_partly_off_the_free_area_is_moved_into_it) {
    const QRect free = Screen_Fit::Free_Area(QWidget());
    Fitted_Window fitted(QSize(640, 480));
    fitted.window->move(free.right() - 100, free.bottom() - 100);
    Screen_Fit::Resize_Within_Screen(*fitted.window, fitted.window->size());
    EXPECT_TRUE(free.contains(fitted.window->frameGeometry()));
    EXPECT_EQ(fitted.window->size(), QSize(640, 480 + fitted.window->menuBar()->height()));
}

TEST(Screen_Fit, Arrow_keys_on_the_content_reach_the_window_and_leave_the_scroll_bars) {
    const QRect free = Screen_Fit::Free_Area(QWidget());
    Fitted_Window fitted(free.size() + QSize(600, 400));
    QTest::keyClick(fitted.content, Qt::Key_Down);
    QTest::keyClick(fitted.content, Qt::Key_PageDown);
    EXPECT_EQ(fitted.window->keys, 2);
    EXPECT_EQ(fitted.area->verticalScrollBar()->value(), 0);
}

// A window whose fixed height is the room it is told it has; a window manager that frames
// a window late tells the room (the free area less the frame) only after the showing.
class Room_Sized_Window : public QWidget, public Screen_Fit::Room_Sized {
  public:
    int room = 0;
    void Fit_To_Room() override { setFixedSize(300, room); }
};

TEST(Screen_Fit, A_window_sized_by_its_room_sizes_itself_again_when_the_keeper_fits_it) {
    Screen_Fit::Keep_Windows_On_Screen();
    const QRect free = Screen_Fit::Free_Area(QWidget());
    Room_Sized_Window window;
    window.room = free.height() - 20;
    window.Fit_To_Room();
    window.move(free.left() + 10, free.top());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The room turns out smaller once the window is framed: the keeper's later looks at
    // the window have it size itself again, at its place.
    window.room = free.height() - 60;
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.height() == free.height() - 60; }, 5000))
        << window.height();
    EXPECT_EQ(window.pos(), QPoint(free.left() + 10, free.top()));
}

// A window placed beside another while the window manager is still framing the windows:
// the other window's frame turns out larger than it was when the window was placed.
TEST(Screen_Fit, A_window_placed_among_others_is_placed_again_as_their_frames_change) {
    Screen_Fit::Keep_Windows_On_Screen();
    const QRect free = Screen_Fit::Free_Area(QWidget());
    QWidget left;
    QWidget right;
    left.setGeometry(free.left() + 10, free.top() + 40, 300, 200);
    right.resize(200, 200);
    left.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&left));
    right.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&right));
    const auto beside = [&] {
        const QRect frame = Screen_Fit::Frame_Of(left);
        return QPoint(frame.right() + 1, frame.top());
    };
    Screen_Fit::Place_Among_Frames(right, [&] { Screen_Fit::Move_Frame_To(right, beside()); });
    EXPECT_EQ(Screen_Fit::Frame_Of(right).topLeft(), beside());

    left.resize(360, 230);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Screen_Fit::Frame_Of(right).topLeft() == beside(); }, 5000))
        << Screen_Fit::Frame_Of(right).x() << " " << beside().x();
}

}  // namespace
