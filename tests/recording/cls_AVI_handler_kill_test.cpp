// The kill test: a writer process appends frames to a heat file and rewrites its header
// while the test kills it (SIGKILL) at random points. Every file it leaves opens again,
// with every frame whose append had returned and with the old or the new header. A few
// dozen kills here; recording_kill_soak runs hundreds.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "kill_writer/kill_run.h"
#include "recording_test_support.h"

namespace {

using namespace recording_test;
namespace fs = std::filesystem;

class Kill_Test : public Recording_Test,
                  public ::testing::WithParamInterface<kill_test::Header_Sync> {};

TEST_P(Kill_Test, EveryKilledWriteLeavesAFileThatOpensWhole) {
    const std::string dv = test_support::dv_fixtures::pal_test_pattern().string();
    std::mt19937 random(20'261'215);
    // From the moment the file is made to a few dozen frames and header rewrites in.
    std::uniform_int_distribution<int> delay_us(0, 150'000);
    int started = 0, rewrites = 0;
    for (int kill = 1; kill <= 24; ++kill) {
        const std::string file = path("heat " + std::to_string(kill) + ".ve2");
        const int delay = delay_us(random);
        const kill_test::Kill_Outcome outcome =
            kill_test::Kill_And_Check(KESTROVA_KILL_WRITER, file, dv, delay, GetParam());
        EXPECT_EQ(outcome.problem, "") << "kill " << kill << " after " << delay << " us";
        started += outcome.started;
        rewrites += outcome.rewrites_done;
    }
    EXPECT_EQ(started, 24);
    EXPECT_GT(rewrites, 0);
    EXPECT_TRUE(reports.empty());
}

// Header rewrites synced before they return, and (the capture's release) with their syncs
// left to the background, where a kill right after a rewrite returned finds the new header
// in the journal only.
INSTANTIATE_TEST_SUITE_P(Header_Syncs, Kill_Test,
                         ::testing::Values(kill_test::Header_Sync::In_The_Rewrite,
                                           kill_test::Header_Sync::In_The_Background),
                         [](const auto& info) {
                             return info.param == kill_test::Header_Sync::In_The_Rewrite
                                        ? std::string("SyncedRewrites")
                                        : std::string("BackgroundSyncs");
                         });

}  // namespace
