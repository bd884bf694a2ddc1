/*
 * Checks how a trap runs a body and turns what it throws into a report. With b_Compiled set, run
 * reports the failure and returns false; in a development run it lets the failure through, while
 * run_always traps it even then. The fixture installs a reporter that collects the reports for the
 * tests to read.
 */
#include "core/Error_Trap.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/vb_error.h"
#include "support/temp_home.h"

namespace {

class Error_Trap_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
    }
    void TearDown() override {
        // Taken out before the base tear-down, since the reporter refers to this fixture.
        Set_Error_Reporter({});
        Temp_Home_Test::TearDown();
    }
    std::vector<Error_Report_Call> reports;
};

TEST_F(Error_Trap_Test, BuiltProgramReportsFailureWithLocationAndLine) {
    Module_vek_Globals::b_Compiled = true;
    // The three parts are joined to "Attach_Time of Form frm_kanot_2"; the other tests pass such a
    // text whole.
    Error_Trap trap("Attach_Time", "Form", "frm_kanot_2");
    bool after_failure = false;
    const bool completed = trap.run([&] {
        trap.line = 10;
        // The report carries the line set last before the failure, so 20 and not 10.
        trap.line = 20;
        platform::raise_error(platform::vb_err::Overflow);
        after_failure = true;
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(after_failure);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errproc, "Attach_Time of Form frm_kanot_2");
    EXPECT_EQ(reports[0].errnum, 6);
    EXPECT_EQ(reports[0].errdesc, "Overflow");
    EXPECT_EQ(reports[0].errline, 20);
    EXPECT_EQ(reports[0].err_extra, "");
}

TEST_F(Error_Trap_Test, DevelopmentRunLetsFailurePropagate) {
    Error_Trap trap("Kestrova_exit of Module Module_canoe");
    EXPECT_THROW(trap.run([] { platform::raise_error(platform::vb_err::Type_mismatch); }),
                 platform::VbError);
    EXPECT_TRUE(reports.empty());
    // run_always traps even in a development run
    EXPECT_FALSE(trap.run_always([] { platform::raise_error(53); }));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].errdesc, "File not found");
}

TEST_F(Error_Trap_Test, ForeignExceptionsBecomeNumberedFailures) {
    Module_vek_Globals::b_Compiled = true;
    Error_Trap trap("X of Module Y");
    trap.extra = "state";
    // A standard exception keeps its text and gets number 51, bad_alloc gets 7, and a thrown int,
    // which has no text of its own, gets 51 as well.
    trap.run([] { throw std::runtime_error("boom"); });
    trap.run([] { throw std::bad_alloc(); });
    trap.run([] { throw 5; });
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].errnum, 51);
    EXPECT_EQ(reports[0].errdesc, "boom");
    EXPECT_EQ(reports[0].err_extra, "state");
    EXPECT_EQ(reports[1].errnum, 7);
    EXPECT_EQ(reports[2].errnum, 51);
}

TEST_F(Error_Trap_Test, FailingReporterDoesNotEscape) {
    Module_vek_Globals::b_Compiled = true;
    // Throws while a failure is being reported, so run has a second exception to absorb.
    Set_Error_Reporter([](const Error_Report_Call&) { throw std::runtime_error("report"); });
    Error_Trap trap("X of Module Y");
    EXPECT_NO_THROW(trap.run([] { platform::raise_error(9); }));
}

}  // namespace
