/*
 * Measures the program's waits against a fake millisecond counter, so a wait is judged by how far
 * that counter moved, not by real time. The fixture starts the counter at 1000 and can queue a
 * zero-delay timer that counts its own runs; a test then waits and looks at both numbers. The
 * cases cover events during a wait, a wait started from inside another, and the counter passing
 * its largest 32-bit value.
 */
#include "core/Non_dependant_waits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <climits>

#include "platform/clock.h"
#include "support/temp_home.h"

namespace {
namespace clock = platform::clock;

class Waits_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        clock::use_fake(start_tick, clock::Date_Time{2026, 5, 1, 10, 0, 0, 0});
    }
    // A queued event that records whether it ran.
    void queue_event() {
        QTimer::singleShot(0, qApp, [this] { ++events_run; });
    }
    int32_t elapsed() const { return clock::tick_difference(clock::pc_milliseconds(), start_tick); }

    static constexpr int32_t start_tick = 1000;
    int events_run = 0;
};

TEST_F(Waits_Test, DoSleepRunsEventsOnlyWithTheFlagMinusOne) {
    struct Case {
        int32_t milliseconds;
        int16_t pump;
        bool events_run;
        int32_t least, most;  // elapsed on the counter
    };
    // The upper bounds leave space for the last round to overshoot: 100 ms in 3 ms rounds takes 34
    // rounds and ends at 102, and 35 ms in 10 ms rounds ends at 40.
    const Case cases[] = {
        {100, -1, true, 100, 103},                        // 3 ms rounds with events
        {100, 0, false, 100, 110},                        // 10 ms rounds without
        {100, 1, false, 100, 110},                        // 1 is not True
        {35, 1, false, 35, 45},    {0, -1, false, 0, 0},  // one reading of the counter, no sleep
        {-5, -1, false, 0, 0},
    };
    for (const Case& c : cases) {
        clock::use_fake(start_tick, {});
        events_run = 0;
        queue_event();
        Non_dependant::Do_Sleep(c.milliseconds, c.pump);
        SCOPED_TRACE(testing::Message() << c.milliseconds << " ms, flag " << c.pump);
        EXPECT_EQ(events_run > 0, c.events_run);
        EXPECT_GE(elapsed(), c.least);
        EXPECT_LE(elapsed(), c.most);
        // The timer hangs on qApp, not on the fixture, so one left over could fire after this
        // fixture is gone and write to its events_run.
        QCoreApplication::processEvents();  // what this case left queued
    }
}

TEST_F(Waits_Test, DoSleepEndsOnTimeAcrossTheCounterWrap) {
    // The counter wraps after 15 more ticks, so a 40 ms wait ends near INT32_MIN + 24, a number
    // far below the start.
    clock::use_fake(INT32_MAX - 15, {});
    const int32_t before = clock::pc_milliseconds();
    Non_dependant::Do_Sleep(40, 0);
    const int32_t waited = clock::tick_difference(clock::pc_milliseconds(), before);
    EXPECT_GE(waited, 40);
    EXPECT_LE(waited, 50);
    EXPECT_TRUE(prompts->messages_shown().empty());
}

TEST_F(Waits_Test, EventsRunDuringTheWaitMayEnterTheWaitAgain) {
    int nested = 0;
    QTimer::singleShot(0, qApp, [&] {
        ++nested;
        Non_dependant::Do_Sleep(20, -1);
    });
    Non_dependant::Do_Sleep(100, -1);
    EXPECT_EQ(nested, 1);
    EXPECT_GE(elapsed(), 100);
}

TEST_F(Waits_Test, FlushDvEventsRunsQueuedEventsForAboutASecond) {
    queue_event();
    Non_dependant::Flush_DV_events();
    EXPECT_EQ(events_run, 1);
    EXPECT_EQ(elapsed(), 1000);
}

}  // namespace
