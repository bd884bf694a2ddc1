// The viewer's working modes: marathon mode with its side windows, the hand-over to the
// capture window, and the event name.
#include <gtest/gtest.h>

#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Window_Registry.h"
#include "recording/obj_AVI.h"
#include "support/temp_home.h"
#include "viewer/open_test_support.h"

namespace {

using namespace open_test;
using namespace viewer_test;
using Modes_Test = Open_Test;

// Reads the name back from the ini file, so a test can check what was stored apart from the global
// g_Event_Name.
std::string event_name_setting() {
    return Non_dependant::Read_Ini_Value("Canoe", "event_name", Module_vek_Globals::g_Ini_Path, "");
}

// Switches the mode on and off again with the same menu action and checks both directions against
// the same windows and labels. The heat is opened first so that the result window is visible and
// there is something to swap.
TEST_F(Modes_Test, MarathonModeSwapsTheResultWindowForTheMarathonWindows) {
    Frm_kanot_2& form = viewer();
    form.Handle_Open_File(write_heat("heat.ve2"));
    // Drops what was recorded up to here; the exact comparisons below then cover the mode switch
    // alone.
    calls.clear();
    QWidget* results = Window_Registry::Find(results_name);
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->isVisible());
    const std::vector<QWidget*> time_labels{form.Lbl_elapsed_time, form.Lbl_delta_time,
                                            form.Label5,           form.Label6,
                                            form.lbl_starttime,    form.Label_start_time};

    form.item_Marathon->trigger();
    EXPECT_TRUE(form.item_Marathon->isChecked());
    // Looked up only after the trigger. The same pointers are used again once the mode is left, so
    // leaving it must hide these windows and not destroy them.
    QWidget* marathon = Window_Registry::Find(marathon_name);
    QWidget* settime = Window_Registry::Find(settime_name);
    ASSERT_NE(marathon, nullptr);
    ASSERT_NE(settime, nullptr);
    EXPECT_TRUE(marathon->isVisible());
    EXPECT_TRUE(settime->isVisible());
    EXPECT_TRUE(settime->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(results->isVisible());
    for (const QWidget* label : time_labels) EXPECT_FALSE(label->isEnabled());
    // Compares the whole list, so an additional call or another order fails too.
    EXPECT_EQ(calls, (std::vector<std::string>{"Check_Marathon_Folder", "Stop_Marathon_Timer"}));

    form.item_Marathon->trigger();
    EXPECT_FALSE(form.item_Marathon->isChecked());
    EXPECT_FALSE(marathon->isVisible());
    EXPECT_FALSE(settime->isVisible());
    EXPECT_TRUE(results->isVisible());
    for (const QWidget* label : time_labels) EXPECT_TRUE(label->isEnabled());
    // The marathon window's elapsed-time display stays stopped: nothing starts it again.
    EXPECT_EQ(calls, (std::vector<std::string>{"Check_Marathon_Folder", "Stop_Marathon_Timer"}));
    // The field is shown again each time.
    EXPECT_EQ(form.Lbl_frameno->text().toStdString(), "0001");
    EXPECT_TRUE(reports.empty());
}

// The second heat is opened while the mode is on: an opening must neither leave the mode nor bring
// back the result window that the mode has hidden.
TEST_F(Modes_Test, AHeatOpenedInMarathonModeKeepsTheMarathonWindowsAndNotTheResultWindow) {
    Frm_kanot_2& form = viewer();
    form.Handle_Open_File(write_heat("heat.ve2"));
    form.item_Marathon->trigger();
    QWidget* marathon = Window_Registry::Find(marathon_name);
    ASSERT_NE(marathon, nullptr);

    form.Handle_Open_File(write_heat("next.ve2"));
    EXPECT_TRUE(form.item_Marathon->isChecked());
    EXPECT_TRUE(marathon->isVisible());
    EXPECT_TRUE(Window_Registry::Find(settime_name)->isVisible());
    EXPECT_FALSE(Window_Registry::Find(results_name)->isVisible());
    EXPECT_TRUE(reports.empty());
}

TEST_F(Modes_Test, VideoCaptureClosesTheRecordingAndHandsOverToTheCaptureWindow) {
    Frm_kanot_2& form = viewer();
    form.Handle_Open_File(write_heat("heat.ve2"));
    calls.clear();

    form.item_video_capture->trigger();
    // The recording is reached through the shared obj_AVI(), so this sees the state the viewer
    // left behind, not a copy held by the form.
    EXPECT_FALSE(Module_recording::obj_AVI().File_open());
    EXPECT_EQ(form.m_Viewer_File, "");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(Window_Registry::Find(results_name)->isVisible());
    QWidget* capture = Window_Registry::Find(capture_name);
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(capture->isVisible());
    // The order matters: the old results and heat data are cleared before the capture window is
    // shown, and the camera starts last.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "Clear_All_Results", "Set_Captions", "Frm_results_Clear_Results",
                         "Frm_results_Clear_Heat_Data", "Show_Capture_Marathon", "Start_Cam"}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(Modes_Test, EventNameIsAskedForAndStored) {
    Frm_kanot_2& form = viewer();
    EXPECT_EQ(Module_canoe::g_Event_Name, "NOEVENT");
    // Queued before the trigger, because the prompt is shown and answered while the action runs.
    prompts->answer_input("Spring Regatta");
    form.item_ange_match->trigger();
    // Stops the test here unless exactly one prompt was shown, as the lines below index the first.
    ASSERT_EQ(prompts->shown().size(), 1u);
    EXPECT_EQ(prompts->shown()[0].kind, "input");
    EXPECT_EQ(prompts->shown()[0].text, "Enter event name!");
    EXPECT_EQ(prompts->shown()[0].title, "Kestrova event name");
    EXPECT_EQ(Module_canoe::g_Event_Name, "Spring Regatta");
    EXPECT_EQ(event_name_setting(), "Spring Regatta");
    // The entered name does not go into the window title, which stays the plain program name.
    EXPECT_EQ(form.windowTitle().toStdString(), Module_vek_Globals::g_Program_Name);

    // Cancel stores an empty name, which the next start reads as "NOEVENT".
    prompts->answer_input(std::nullopt);
    form.Enter_Event_name();
    EXPECT_EQ(Module_canoe::g_Event_Name, "");
    // Checks the raw text of the file: the key is still written, with nothing behind the equals
    // sign. The reader alone would not show this, since it returns "N/A" for such a key, not the
    // default passed to it.
    EXPECT_NE(test_support::read_file(ini()).find("event_name=\n"), std::string::npos);
    EXPECT_EQ(event_name_setting(), "N/A");
    EXPECT_TRUE(reports.empty());
}

}  // namespace
