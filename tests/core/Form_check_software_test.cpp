/*
 * Loads the start-up check window through Window_Registry and judges it from outside: by the
 * prompts shown, the trace lines sent and the number of program ends requested. The fixture's hook
 * counts those ends, so a test runs on after one. Answers to prompts are queued before the window
 * loads, because the checks and their messages run within that load. A lock file held by the test
 * plays the part of another running instance.
 */
#include "core/Form_check_software.h"

#include <gtest/gtest.h>

#include <QLockFile>
#include <string>
#include <vector>

#include "core/End_Program.h"
#include "core/Module_vek_Globals.h"
#include "core/Previous_Instance.h"
#include "core/Window_Registry.h"
#include "platform/control_box_simulated.h"
#include "platform/single_instance.h"
#include "platform/trace_channel.h"
#include "support/temp_home.h"
#include "support/trace_listener.h"

namespace {

using platform::prompts::Answer;

class Check_Software_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        // The lock belongs to the whole test process, so it is given up before and after a test.
        // One left held would make a later test's own tryLock fail.
        platform::single_instance::release();
        Set_End_Program_Hook([this](int) { ++program_ends; });
    }
    void TearDown() override {
        platform::single_instance::release();
        Temp_Home_Test::TearDown();
    }

    // Gathers trace texts until a receive comes back empty. The text is what follows the last ":
    // ", less one trailing tab, so a trace with ": " in its own text would lose its beginning.
    std::vector<std::string> traces(test_support::Trace_Listener& viewer) {
        std::vector<std::string> texts;
        while (auto line = viewer.receive(200)) {
            const auto at = line->rfind(": ");
            std::string text = line->substr(at + 2);
            if (!text.empty() && text.back() == '\t') text.pop_back();
            texts.push_back(text);
        }
        return texts;
    }

    int program_ends = 0;
};

TEST_F(Check_Software_Test, PreviousInstanceIsRefusedWithItsMessage) {
    EXPECT_FALSE(Module_canoe::Previous_Instance_Refused());
    platform::single_instance::release();

    // A second QLockFile on the same path conflicts even within one process. tryLock(0) fails at
    // once instead of waiting, so the path must be free by now, hence the release above.
    QLockFile other(QString::fromStdString(platform::single_instance::lock_path().string()));
    ASSERT_TRUE(other.tryLock(0));
    prompts->answer_message(Answer::OK);
    EXPECT_TRUE(Module_canoe::Previous_Instance_Refused());
    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"A previous instance of this program is already running!"});
}

TEST_F(Check_Software_Test, ChecksPassedTheWindowUnloadsItself) {
    test_support::Trace_Listener viewer(platform::trace_channel::socket_path());
    Window_Registry::Form<Form_check_software>();

    EXPECT_FALSE(Window_Registry::Is_Loaded_Exact("Form_check_software"));
    EXPECT_EQ(program_ends, 0);
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_EQ(traces(viewer),
              (std::vector<std::string>{"Form_check_software Load", "Form_check_software checks OK",
                                        "Form_check_software Form_QueryUnload"}));
}

TEST_F(Check_Software_Test, SecondInstanceRunsTheExitAndTheLoadGoesOn) {
    Module_vek_Globals::b_Compiled = true;
    QLockFile other(QString::fromStdString(platform::single_instance::lock_path().string()));
    ASSERT_TRUE(other.tryLock(0));
    prompts->answer_message(Answer::OK);      // the refusal
    prompts->answer_message(Answer::Cancel);  // the exit's question
    Window_Registry::Form<Form_check_software>();

    EXPECT_EQ(prompts->messages_shown(),
              (std::vector<std::string>{"A previous instance of this program is already running!",
                                        "Exiting Kestrova, are you sure?"}));
    EXPECT_FALSE(Window_Registry::Is_Loaded_Exact("Form_check_software"));
    // Cancel at the exit's question keeps the program running, so the hook is not called although
    // the instance was refused.
    EXPECT_EQ(program_ends, 0);
}

TEST_F(Check_Software_Test, MissingControlBoxLibraryEndsTheProgram) {
    platform::control_box::simulated::set_library_installed(false);
    prompts->answer_message(Answer::OK);
    Window_Registry::Form<Form_check_software>();

    EXPECT_EQ(prompts->messages_shown(),
              std::vector<std::string>{"Phidget drivers not installed correctly!"});
    EXPECT_EQ(program_ends, 1);
}

}  // namespace
