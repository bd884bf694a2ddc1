/*
 * Checks how window positions travel through the ini text: Store_Form_Pos writes left, top, width
 * and height separated by commas, and Get_Form_Pos parses them and brings left and top back onto
 * the screen. The helpers reach the stored text directly, so writing and reading can be tested
 * apart and malformed values can be planted. All positions are in twips. An unreadable value leads
 * to a message when b_Compiled is true and to an exception otherwise.
 */
#include "core/Module_dependant_form_pos.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <string>

#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "platform/vb_error.h"
#include "support/temp_home.h"

namespace {

using Module_dependant::Get_Form_Pos;
using Module_dependant::Store_Form_Pos;
using Module_vek_Globals::g_Ini_Path;
using Answer = platform::prompts::Answer;

class Form_Pos_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override {
        Temp_Home_Test::SetUp();
        g_Ini_Path = (home() / "Kestrova.ini").string();
    }
    std::string stored(const char* window) {
        return Non_dependant::Read_Ini_Value("windowpos", window, g_Ini_Path, "");
    }
    void store_text(const char* window, const std::string& value) {
        Non_dependant::Write_Ini_Value("windowpos", window, value, g_Ini_Path);
    }
    struct Pos {
        int32_t left = 0, top = 0, width = 0, height = 0;
        friend bool operator==(const Pos&, const Pos&) = default;
    };
    // All four outputs start at zero, so a field that Get_Form_Pos never reached shows up as 0 in
    // the result.
    Pos get(const char* window) {
        Pos p;
        Get_Form_Pos(window, p.left, p.top, p.width, p.height);
        return p;
    }
};

TEST_F(Form_Pos_Test, ScreenSizeComesFromThePrimaryScreenInTwips) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // One pixel counts as 15 twips, so a screen 1920 pixels wide gives 28800.
    EXPECT_EQ(Module_dependant::Screen_Width_Twips(), screen->size().width() * 15);
    EXPECT_EQ(Module_dependant::Screen_Height_Twips(), screen->size().height() * 15);
}

TEST_F(Form_Pos_Test, StoredPositionReadsBack) {
    Store_Form_Pos("Frm_export", 1200, 300, 0, 0);
    EXPECT_EQ(stored("Frm_export"), "1200,300,0,0");
    EXPECT_EQ(get("Frm_export"), (Pos{1200, 300, 0, 0}));

    // The limit is inclusive: -150 is kept here, while -151 is refused for either coordinate in
    // the next test.
    Store_Form_Pos("Frm_export", -150, 45, 0, 0);  // -150 is still stored
    EXPECT_EQ(stored("Frm_export"), "-150,45,0,0");
    EXPECT_EQ(get("Frm_export"), (Pos{-150, 45, 0, 0}));
}

TEST_F(Form_Pos_Test, PositionsBelowTheEdgeLimitAreNotStored) {
    // Only this call is within the limit. The next two each break it with one coordinate, and the
    // earlier value has to survive them unchanged.
    Store_Form_Pos("Form_Kestrova_marathon", 600, 700, 0, 0);
    Store_Form_Pos("Form_Kestrova_marathon", -151, 300, 0, 0);
    Store_Form_Pos("Form_Kestrova_marathon", 300, -151, 0, 0);
    EXPECT_EQ(stored("Form_Kestrova_marathon"), "600,700,0,0");
}

TEST_F(Form_Pos_Test, StoredValuesAreClampedOntoTheScreen) {
    const int32_t width = Module_dependant::Screen_Width_Twips();
    const int32_t height = Module_dependant::Screen_Height_Twips();
    struct Case {
        std::string value;
        Pos expected;
    };
    // A coordinate outside the screen becomes 0 and is not moved to the nearest edge: width + 1
    // gives 0, while width itself is still accepted. Left and top are judged separately, so
    // -200,300 keeps its 300. Width and height may be left out and then read as 0, blanks around
    // numbers are skipped, and a fifth field is ignored.
    const Case cases[] = {
        {"0,0", {0, 0, 0, 0}},
        {"-200,300,0,0", {0, 300, 0, 0}},
        {"300,-151", {300, 0, 0, 0}},
        {std::to_string(width + 1) + ",10,0,0", {0, 10, 0, 0}},
        {"10," + std::to_string(height + 1) + ",0,0", {10, 0, 0, 0}},
        {std::to_string(width) + "," + std::to_string(height), {width, height, 0, 0}},
        // Beyond the 16-bit range (a window on a second monitor): back on the screen.
        {"40000,50000,7000,3000", {0, 0, 7000, 3000}},
        {" 15 , 30 ,1,2,9", {15, 30, 1, 2}},
    };
    for (const Case& c : cases) {
        store_text("Frm_Kestrova_Marathon_settime", c.value);
        EXPECT_EQ(get("Frm_Kestrova_Marathon_settime"), c.expected) << c.value;
    }
    EXPECT_EQ(get("Frm_results"), (Pos{0, 0, 0, 0})) << "missing key reads as 0,0";
}

TEST_F(Form_Pos_Test, UnreadableValueShowsMessageInBuiltProgramAndKeepsUnreadOutputs) {
    Module_vek_Globals::b_Compiled = true;
    struct Case {
        const char* value;
        Pos expected;
    };
    // Fields are read from left to right, and those before the failure keep their values. "120"
    // lacks a top, so only left is set; "100,200,wide" fails at the third field with left and top
    // already read. 9999999999 is above the 32-bit maximum of 2147483647, so it fails at once and
    // left stays 0.
    for (const Case c : {Case{"120", {120, 0, 0, 0}}, Case{"120,abc,0,0", {120, 0, 0, 0}},
                         Case{"x,5", {0, 0, 0, 0}}, Case{"9999999999,5", {0, 0, 0, 0}},
                         Case{"100,200,wide", {100, 200, 0, 0}}}) {
        store_text("Form_capture_multi_file", c.value);
        // Each pass shows one message and so needs one answer.
        prompts->answer_message(Answer::OK);
        EXPECT_EQ(get("Form_capture_multi_file"), c.expected) << c.value;
        EXPECT_EQ(prompts->messages_shown().back(), "Get_Form_Pos error 0");
    }
}

TEST_F(Form_Pos_Test, UnreadableValueReachesTheCallerInADevelopmentRun) {
    store_text("Form_capture_multi_file", "120");
    // Without b_Compiled the parse error is passed on to the caller, and no message is shown.
    EXPECT_THROW(get("Form_capture_multi_file"), platform::VbError);
    EXPECT_TRUE(prompts->shown().empty());
}

}  // namespace
