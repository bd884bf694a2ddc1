/*
 * Checks the startup test for the Phidget library: Verify_Phidgets creates the library object,
 * reads its version text and accepts or refuses it, tracing its start and its result. The
 * simulated control box decides whether the library exists and what version it reports. A wrong
 * version is shown to the user, but a missing library or an unreadable version is only traced.
 * Test_Software_Installed is checked last, by name and with the library absent.
 */
#include "core/Module_verify_phidget.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Module_testfor_software.h"
#include "core/Module_vek_Globals.h"
#include "platform/control_box.h"
#include "platform/control_box_simulated.h"
#include "platform/trace_channel.h"
#include "support/temp_home.h"
#include "support/trace_listener.h"

namespace {

using Module_testfor_software::Test_Software_Installed;
using Module_vek_Globals::b_Compiled;
using Module_vek_Globals::obj_Verify_Phidget;
using Module_verify_phidget::Verify_Phidgets;
using Answer = platform::prompts::Answer;
namespace sim = platform::control_box::simulated;

class Verify_Phidget_Test : public test_support::Temp_Home_Test {
  protected:
    // The text of the next trace line: what follows the four fields of the prefix,
    // without the final TAB.
    static std::string traced(test_support::Trace_Listener& viewer) {
        const auto line = viewer.receive();
        // A readable marker is returned when no line arrives, so the comparison fails with clear
        // text instead of reading an empty value.
        if (!line) return "<none>";
        std::size_t at = 0;
        // Each step jumps past the next colon and blank, so after four steps the position is at
        // the message. For "a: b: c: d: text" it ends at "text", and later colons in the message
        // are left alone.
        for (int field = 0; field < 4; ++field) at = line->find(": ", at) + 2;
        std::string text = line->substr(at);
        if (!text.empty() && text.back() == '\t') text.pop_back();
        return text;
    }
};

TEST_F(Verify_Phidget_Test, StandardLibraryPassesAndItsObjectIsKept) {
    test_support::Trace_Listener viewer(platform::trace_channel::socket_path());
    b_Compiled = true;
    EXPECT_TRUE(Verify_Phidgets());
    // The next check dereferences the object, so the test has to stop here if none was kept.
    ASSERT_NE(obj_Verify_Phidget, nullptr);
    EXPECT_EQ(obj_Verify_Phidget->library_version(), sim::standard_version);
    EXPECT_TRUE(prompts->shown().empty());
    EXPECT_EQ(traced(viewer), "Verify_Phidgets, begin");
    EXPECT_EQ(traced(viewer), "Verify_Phidgets, Verify_Phidgets = True");
}

TEST_F(Verify_Phidget_Test, BuiltProgramRequiresBothVersionTextsExactly) {
    b_Compiled = true;
    struct Case {
        const char* version;
        bool accepted;
    };
    // Both texts must be present, in either order and with anything around them. Letter case
    // counts, and so does the number: 2.1.5 in one of them is enough to refuse the version.
    for (const Case c :
         {Case{"Phidget COM Library 2.1.6", false}, Case{"Phidget21 - Version 2.1.6", false},
          Case{"Phidget21 - Version 2.1.6 / Phidget COM Library 2.1.6", true},
          Case{"x Phidget COM Library 2.1.6 y Phidget21 - Version 2.1.6 z", true},
          Case{"phidget com library 2.1.6 PHIDGET21 - VERSION 2.1.6", false},
          Case{"Phidget COM Library 2.1.5, Phidget21 - Version 2.1.6", false}}) {
        sim::set_library_version(c.version);
        if (!c.accepted) prompts->answer_message(Answer::OK);
        // Messages add up over the cases, so each one is judged by the increase since this point.
        const auto before = prompts->shown().size();
        EXPECT_EQ(Verify_Phidgets(), c.accepted) << c.version;
        if (!c.accepted) {
            ASSERT_EQ(prompts->shown().size(), before + 1);
            EXPECT_EQ(prompts->shown().back().text,
                      std::string("Wrong Phidget versions found!\r\n") + c.version);
        } else {
            EXPECT_EQ(prompts->shown().size(), before);
        }
    }
}

TEST_F(Verify_Phidget_Test, DevelopmentRunTakesAnyVersion) {
    // The same check that refuses other versions in a built program is passed over here, so
    // version 2.0.0 is accepted.
    b_Compiled = false;
    sim::set_library_version("Phidget21 - Version 2.0.0");
    EXPECT_TRUE(Verify_Phidgets());
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Verify_Phidget_Test, MissingLibraryOrUnreadableVersionIsTracedNotShown) {
    test_support::Trace_Listener viewer(platform::trace_channel::socket_path());
    for (const bool compiled : {false, true}) {
        b_Compiled = compiled;
        // Without the library the object cannot be created, which fails at step 30 with error 429,
        // and the run mode makes no difference.
        sim::set_library_installed(false);
        EXPECT_FALSE(Verify_Phidgets());
        EXPECT_EQ(traced(viewer), "Verify_Phidgets, begin");
        const std::string error = traced(viewer);
        // Only the start is compared, which leaves the wording of the error description open.
        EXPECT_TRUE(error.starts_with("Phidgets error at line 30 Error number = 429 ")) << error;
        EXPECT_EQ(traced(viewer), "Verify_Phidgets, Verify_Phidgets = False");

        sim::set_library_installed(true);
        // The library is present again but gives no version, so creation succeeds and the failure
        // moves on to step 40.
        sim::set_library_version(std::nullopt);
        EXPECT_FALSE(Verify_Phidgets());
        EXPECT_EQ(traced(viewer), "Verify_Phidgets, begin");
        EXPECT_EQ(traced(viewer), "Phidgets error at line 40 Error number = 3 Unexpected Error");
        EXPECT_EQ(traced(viewer), "Verify_Phidgets, Verify_Phidgets = False");
        // Restores the simulation so that the second run mode starts from the same state as the
        // first.
        sim::reset();
    }
    EXPECT_TRUE(prompts->shown().empty());
}

TEST_F(Verify_Phidget_Test, SoftwareTestKnowsOnlyPhidget) {
    EXPECT_TRUE(Test_Software_Installed("Phidget"));
    EXPECT_FALSE(Test_Software_Installed("phidget"));
    EXPECT_FALSE(Test_Software_Installed("VornCap4"));
    // The same name now gives false, so the answer depends on the library and not on the name
    // alone.
    sim::set_library_installed(false);
    EXPECT_FALSE(Test_Software_Installed("Phidget"));
}

}  // namespace
