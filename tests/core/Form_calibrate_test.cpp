/*
 * Checks the calibration window, which shows the cycles since Start, in units of 10,000, divided
 * by the whole seconds passed. A fake clock and a fake cycle counter move together through
 * run_for, and the tests call Timer1_Timer by hand instead of waiting. One test goes back to the
 * real clock, counter and timer. The last two check the number texts of Clock_Calibration without
 * a window.
 */
#include "core/Form_calibrate.h"

#include <gtest/gtest.h>

#include <QTest>
#include <limits>

#include "core/Clock_Calibration.h"
#include "core/Window_Registry.h"
#include "platform/clock.h"
#include "support/temp_home.h"

namespace {

// A processor at 2,000,000,000 cycles a second whose counter moves with the fake clock.
class Form_calibrate_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        platform::clock::use_fake(5000, {2026, 3, 7, 9, 0, 0, 0});
        // Replaces the calibration the form was loaded with, so that readings come from the
        // fixture's cycles.
        form().Calibration() = Clock_Calibration([this] { return cycles; });
    }
    Form_calibrate& form() { return Window_Registry::Form<Form_calibrate>(); }
    void run_for(int32_t ms) {
        platform::clock::advance(ms);
        // 2,000,000,000 a second are 2,000,000 a millisecond. The product needs 64 bits: 60,000 ms
        // give 120,000,000,000.
        cycles += int64_t{2'000'000} * ms;
    }
    QString rate() { return form().Lbl_cycles_per_second->text(); }

    // Far from zero, so a rate taken from the reading itself instead of the difference would stand
    // out.
    int64_t cycles = 1'000'000'000'000;
};

TEST_F(Form_calibrate_Test, LaidOutWithLabelsShowingLabel1AndTheTimerOff) {
    Form_calibrate& f = Window_Registry::Show<Form_calibrate>();
    EXPECT_EQ(f.windowTitle(), "Calibrate");
    EXPECT_EQ(f.Cmd_start->text(), "Start");
    EXPECT_EQ(f.Cmd_end->text(), "End");
    EXPECT_EQ(f.Cmd_get->text(), "Get");
    EXPECT_EQ(f.Lbl_CycleCount->text(), "Label1");
    EXPECT_EQ(f.Lbl_cycles_per_second->text(), "Label1");
    EXPECT_FALSE(f.Timer1->isActive());
    EXPECT_EQ(f.Timer1->interval(), 1000);
}

TEST_F(Form_calibrate_Test, GetShowsTheReadingInUnitsOfTenThousandCycles) {
    cycles = 1'234'567'890'123;
    QTest::mouseClick(form().Cmd_get, Qt::LeftButton);  // before any Start
    // 1,234,567,890,123 / 10,000, with all four decimals kept. Get leaves the rate alone.
    EXPECT_EQ(form().Lbl_CycleCount->text(), "123456789.0123");
    EXPECT_EQ(rate(), "Label1");
}

TEST_F(Form_calibrate_Test, TicksShowCyclesPerWholeSecondSinceStart) {
    QTest::mouseClick(form().Cmd_start, Qt::LeftButton);
    EXPECT_TRUE(form().Timer1->isActive());
    struct Tick {
        int32_t after_ms;  // since the last tick
        const char* shown;
    };
    // 1.4 s divides by 1, 2.5 s by 2 (halves to even), 2.6 s by 3, 3.5 s by 4.
    for (const Tick& t : {Tick{1400, "280000"}, Tick{1100, "250000"}, Tick{100, "173333.333333333"},
                          Tick{900, "175000"}}) {
        // Time and cycles both count from Start, not from the last tick: after 2.6 s,
        // 5,200,000,000 cycles are 520,000 units, and over 3 seconds that is 173333.33.
        run_for(t.after_ms);
        form().Timer1_Timer();
        EXPECT_EQ(rate(), t.shown) << t.after_ms;
    }
}

TEST_F(Form_calibrate_Test, EndStopsTheTicksAndANewStartMeasuresFromItsOwnReadings) {
    QTest::mouseClick(form().Cmd_start, Qt::LeftButton);
    run_for(1000);
    form().Timer1_Timer();
    EXPECT_EQ(rate(), "200000");
    QTest::mouseClick(form().Cmd_end, Qt::LeftButton);
    EXPECT_FALSE(form().Timer1->isActive());
    EXPECT_EQ(rate(), "200000");

    run_for(60'000);
    // A second Start that kept the old first reading would count these cycles and the idle minute.
    cycles += 999'999'999;  // cycles that passed while nothing measured
    QTest::mouseClick(form().Cmd_start, Qt::LeftButton);
    EXPECT_TRUE(form().Timer1->isActive());
    run_for(1000);
    // One unit more than before, so 200001 proves a new result and not the text left from the
    // first run.
    cycles += 10'000;
    form().Timer1_Timer();
    EXPECT_EQ(rate(), "200001");
}

TEST_F(Form_calibrate_Test, ATickWithinHalfASecondOfStartLeavesTheRateAsItWas) {
    QTest::mouseClick(form().Cmd_start, Qt::LeftButton);
    run_for(499);
    form().Timer1_Timer();
    EXPECT_EQ(rate(), "Label1");
    // Zero whole seconds cannot be divided by, so the label keeps its text.
    run_for(1);  // 0.5 s: halves to even, still 0
    form().Timer1_Timer();
    EXPECT_EQ(rate(), "Label1");
    run_for(1);
    form().Timer1_Timer();
    // 501 ms round to 1 second: 1,002,000,000 cycles are 100,200 units.
    EXPECT_EQ(rate(), "100200");
}

TEST_F(Form_calibrate_Test, MeasuresAcrossTheEndOfTheMillisecondCounter) {
    // The counter leaves the range of int32_t 300 ms after Start, yet the time passed must still
    // come out as 2000 ms.
    platform::clock::use_fake(std::numeric_limits<int32_t>::max() - 300, {2026, 3, 7, 9, 0, 0, 0});
    QTest::mouseClick(form().Cmd_start, Qt::LeftButton);
    run_for(2000);
    form().Timer1_Timer();
    EXPECT_EQ(rate(), "200000");
}

TEST_F(Form_calibrate_Test, TheTimerTicksByItself) {
    // The real counter and clock: a tick a second later shows a positive rate.
    platform::clock::use_real();
    // Built without a reader, so it uses the real counter instead of the fixture's cycles.
    form().Calibration() = Clock_Calibration();
    QTest::mouseClick(form().Cmd_start, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rate() != "Label1"; }, 3000));
    EXPECT_GT(rate().toDouble(), 0.0);
}

TEST(Clock_Calibration_Texts, FixedPointTexts) {
    // The raw value counts ten-thousandths; zeros at the end and a bare point are dropped, so
    // 123,456,000 gives 12345.6. The smallest value has no positive counterpart in 64 bits, so its
    // sign cannot simply be turned.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {5, "0.0005"},
        {123'456'789, "12345.6789"},
        {123'450'000, "12345"},
        {123'456'000, "12345.6"},
        {123'450'500, "12345.05"},
        {-15'000, "-1.5"},
        {std::numeric_limits<int64_t>::max(), "922337203685477.5807"},
        {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
    };
    for (const auto& [raw, text] : cases) {
        EXPECT_EQ(Clock_Calibration::Fixed_Point_Text(raw), text) << raw;
    }
}

TEST(Clock_Calibration_Texts, DoubleTexts) {
    // At most 15 significant digits. A whole number of 15 digits is still written out, while 1e15,
    // with 16, takes the exponent form.
    const std::pair<double, const char*> cases[] = {
        {200000, "200000"},
        {0.5, "0.5"},
        {1.0 / 3, "0.333333333333333"},
        {-2.25, "-2.25"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {123456789012345678.0, "1.23456789012346E+17"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Clock_Calibration::Double_Text(value), text) << value;
    }
}

}  // namespace
