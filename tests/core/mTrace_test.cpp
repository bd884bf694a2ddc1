/*
 * Checks the lines that tracing sends to a viewer listening on a local socket. Each test opens a
 * listener on the channel's path, traces, and compares the received line with a prefix built from
 * a fake clock and the current process and thread numbers. The listener has to exist before the
 * first trace, since the result of that search is kept.
 */
#include "core/mTrace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <vector>

#include "core/Module_vek_Globals.h"
#include "platform/clock.h"
#include "platform/trace_channel.h"
#include "support/temp_home.h"
#include "support/trace_listener.h"

namespace {

using test_support::Trace_Listener;

class Trace_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        // The clock is fixed so that the date and time in the prefix can be written out in
        // prefix().
        platform::clock::use_fake(1000, {2026, 3, 7, 9, 5, 4, 250});
    }
    std::string prefix(const char* mode) {
        return "tests_core " + std::string(mode) + ": " + std::to_string(getpid()) + ": " +
               std::to_string(gettid()) + ": 20260307 090504: ";
    }
};

TEST_F(Trace_Test, OneTextInBuiltProgramGivesPrefixTextAndTab) {
    Trace_Listener viewer(platform::trace_channel::socket_path());
    Module_vek_Globals::b_Compiled = true;
    mTrace::Trace_String("*before Check_Printer");
    EXPECT_EQ(viewer.receive(), prefix("C") + "*before Check_Printer\t");
}

TEST_F(Trace_Test, LineLayouts) {
    Trace_Listener viewer(platform::trace_channel::socket_path());
    mTrace::Trace();
    EXPECT_EQ(viewer.receive(), prefix("I"));

    mTrace::Trace(std::string("heat"), 42, true);
    EXPECT_EQ(viewer.receive(), prefix("I") + "heat\t42\tTrue\t");

    // The vector has no text form here: it leaves neither a value nor a tab, so "a" is followed
    // directly by -7.
    mTrace::Trace("a", std::vector<int>{1, 2}, -7, false, 2.5);
    EXPECT_EQ(viewer.receive(), prefix("I") + "a\t-7\tFalse\t2.5\t");
}

TEST_F(Trace_Test, NoViewerAtFirstTraceMeansNothingForTheWholeRun) {
    mTrace::Trace_String("first");  // no viewer: the search is made now and fails
    Trace_Listener viewer(platform::trace_channel::socket_path());
    mTrace::Trace_String("second");
    EXPECT_FALSE(viewer.receive(200).has_value());
    EXPECT_FALSE(mTrace::Trace_Viewer_Found());
}

TEST_F(Trace_Test, VanishedViewerIsIgnored) {
    {
        Trace_Listener viewer(platform::trace_channel::socket_path());
        mTrace::Trace_String("seen");
        EXPECT_TRUE(viewer.receive().has_value());
    }
    // The viewer was found by the first trace, so this one really tries to send to a socket whose
    // listener is gone.
    EXPECT_NO_THROW(mTrace::Trace_String("nobody listens"));
}

TEST_F(Trace_Test, PrefixTimeUsesTwentyFourHourClock) {
    platform::clock::use_fake(1, {2025, 12, 31, 23, 59, 58, 999});
    EXPECT_TRUE(std::regex_match(mTrace::Trace_Prefix(),
                                 std::regex("tests_core I: \\d+: \\d+: 20251231 235958: ")));
}

}  // namespace
