// Every item of the viewer's Specials and Debug menus pressed on an open recording, with
// the program wired by its own installation: each case checks what the command did (a
// file written, a header value changed in the file, a window shown, a message, a value
// of the window), not its caption.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <filesystem>

#include "core/Form_calibrate.h"
#include "core/Form_properties.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Window_Registry.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/trace_channel.h"
#include "recording/obj_AVI.h"
#include "recording/recording_test_support.h"
#include "support/run_tool.h"
#include "support/trace_listener.h"
#include "viewer/Frm_export.h"
#include "viewer/Picture_Box.h"
#include "viewer/menu_test_support.h"

namespace {

namespace fs = std::filesystem;
using platform::prompts::Answer;

// What a case works with.
struct Item_Context {
    // The form, the prompts and the reports are references to what the fixture holds, so a context
    // is valid only during the press() that built it.
    Frm_kanot_2& form;
    // A copy of the path, so it still names the original file after a command has renamed or
    // deleted it.
    std::string path;  // the open recording
    fs::path home;
    fs::path tmp;
    // Used before the press to queue answers and after it to see what was shown.
    test_support::Scripted_Prompts& prompts;
    // The live list, so the check sees reports that arrived after the context was built.
    std::vector<Error_Report_Call>& reports;
    // Filled by press() for the tracing item only. It may hold several lines, each ended by a
    // newline, and stays empty for the other items.
    std::string trace_line;  // the trace line received while the item ran
};

// One row of the menu tables: which item to press, what to prepare, what to check and how often to
// press. The functions are plain pointers, so the lambdas in the tables cannot capture and get
// everything through the context.
struct Item_Case {
    // Becomes part of the test's name, so it may contain only letters, digits and underscores and
    // must be unique within its table.
    const char* name;
    // A pointer to the form's member, because the tables are built before any form exists. press()
    // applies it to the open form.
    QAction* Frm_kanot_2::*item;
    // May be null when nothing needs preparing. It runs after the recording is open and before the
    // first press.
    void (*before)(Item_Context&);
    // Must not be null, as press() calls it without testing it.
    void (*check)(Item_Context&);
    // Toggles use 2 to check that a second press takes back the first.
    int presses = 1;
};

// Reads a recording through a second handler, so the checks see what is in the file and not what
// the form's handler holds in memory. If the file cannot be opened, the failure is recorded and
// the checks in `read` do not run.
void stored_header(const std::string& path, const std::function<void(cls_AVI_handler&)>& read) {
    cls_AVI_handler recording;
    ASSERT_TRUE(recording.Open_File(path)) << path;
    read(recording);
    recording.Close_File();
}

// The program's own handler, for values that are only in memory or for the open state. Use
// stored_header for what reached the file.
cls_AVI_handler& open_recording() {
    return Module_recording::obj_AVI();
}

// Returns the one message shown and records a failure when there were none or several.
std::string only_message(const Item_Context& c) {
    const auto shown = c.prompts.messages_shown();
    EXPECT_EQ(shown.size(), 1u);
    // EXPECT does not stop the function, so an empty list has to be caught here before front() is
    // called on it.
    return shown.empty() ? std::string{} : shown.front();
}

// The streamed text is evaluated only when the expectation fails, so front() is not called on an
// empty list.
void no_reports(const Item_Context& c) {
    EXPECT_TRUE(c.reports.empty()) << c.reports.front().errdesc;
}

// Check for items that stay in the menu but cannot be used: they are disabled, have a tooltip, and
// show no prompt after press() has triggered them.
void expect_disabled(Item_Context& c, QAction* item) {
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(item->toolTip().isEmpty());
    EXPECT_TRUE(c.prompts.shown().empty());
}

// ---- Specials ----

const Item_Case specials_cases[] = {
    {"RenameIni", &Frm_kanot_2::item_rename_ini, nullptr,
     [](Item_Context& c) {
         // g_Ini_Path still names the old place after the command. Only the file has moved, to a
         // name with the extension .inx in the same folder.
         const fs::path ini(Module_vek_Globals::g_Ini_Path);
         EXPECT_FALSE(fs::exists(ini));
         EXPECT_TRUE(fs::exists(ini.parent_path() / "Kestrova.inx"));
         no_reports(c);
     }},
    {"PrinterTest", &Frm_kanot_2::item_printer_test,
     [](Item_Context& c) { platform::printer::use_pdf_file(c.tmp / "test page.pdf"); },
     [](Item_Context& c) {
         // The "-" makes pdftotext write to standard output, where the printed lines can be
         // searched. This shows that the page really holds text and not merely that a PDF was
         // produced.
         const auto text =
             test_support::run_tool({"pdftotext", (c.tmp / "test page.pdf").string(), "-"});
         ASSERT_TRUE(text.ok()) << text.err;
         EXPECT_NE(text.out.find("Testing A,B,C"), std::string::npos);
         EXPECT_NE(text.out.find("Testing 1,2,3"), std::string::npos);
         EXPECT_EQ(platform::prompts::application_title(), Module_vek_Globals::g_App_Title);
         no_reports(c);
     }},
    {"MisbehaveTrapped", &Frm_kanot_2::item_misbehave, nullptr,
     [](Item_Context& c) {
         ASSERT_EQ(c.reports.size(), 1u);
         // 11 is Visual Basic's number for "Division by zero".
         EXPECT_EQ(c.reports[0].errnum, 11);
         EXPECT_EQ(c.reports[0].errline, 50);
         EXPECT_EQ(c.reports[0].errproc, "item_misbehave_Click of Form frm_kanot_2");
     }},
    {"MisbehaveUntrapped", &Frm_kanot_2::item_misbehave_uncaptured, nullptr,
     [](Item_Context& c) {
         // Without a handler in the command itself, the error must still arrive as exactly one
         // report instead of ending the program.
         ASSERT_EQ(c.reports.size(), 1u);
         EXPECT_EQ(c.reports[0].errnum, 11);
     }},
    {"Convert", &Frm_kanot_2::item_convert,
     [](Item_Context& c) {
         // The source says it has two frames and holds two, which is the count the message and the
         // converted recording must show.
         const auto frames = recording_test::pattern_frames();
         test_support::write_file(c.home / "old heat.sdv",
                                  recording_test::sdv_bytes(1, 2, {frames[0], frames[1]}));
         // The item first asks for the source file and later shows its closing message, so one
         // answer of each kind is needed.
         c.prompts.answer_file((c.home / "old heat.sdv").string());
         c.prompts.answer_message(Answer::OK);
     },
     [](Item_Context& c) {
         EXPECT_EQ(only_message(c), "2 frames converted!");
         EXPECT_EQ(c.prompts.file_requests().at(0).filter, "Kestrova Files (*.sdv)");
         // The result lies beside the source under the same name with the extension .ve2, and its
         // own header must give the frame count too.
         stored_header((c.home / "old heat.ve2").string(),
                       [](cls_AVI_handler& r) { EXPECT_EQ(r.num_frames(), 2); });
         no_reports(c);
     }},
    {"ToggleShowGoalline", &Frm_kanot_2::item_toggle_showgoalline, nullptr,
     [](Item_Context& c) {
         // press() writes the recording with this switch off, so one press has to leave it on in
         // the file. The rotation and lane lock cases start from off in the same way.
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_TRUE(r.Show_goalline()); });
     }},
    {"ToggleRotated", &Frm_kanot_2::item_toggle_rotated, nullptr,
     [](Item_Context& c) {
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_TRUE(r.rotated()); });
     }},
    {"ToggleFlipLanemarks", &Frm_kanot_2::item_toggle_flip_lanemarks, nullptr,
     [](Item_Context& c) {
         // This toggle changes only the open header: the program's handler sees it on while the
         // file still has it off.
         EXPECT_TRUE(open_recording().Lanes_flipped());
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_FALSE(r.Lanes_flipped()); });
     }},
    {"ToggleLanesLocked", &Frm_kanot_2::item_Toggle_lanes_locked, nullptr,
     [](Item_Context& c) {
         // The menu's check mark must agree with the value stored in the file.
         EXPECT_TRUE(c.form.item_Toggle_lanes_locked->isChecked());
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_TRUE(r.Lanes_locked()); });
     }},
    {"ToggleLanesLockedTwice", &Frm_kanot_2::item_Toggle_lanes_locked, nullptr,
     [](Item_Context& c) {
         // The second press has to take back both the check mark and the stored value, not just
         // one of them.
         EXPECT_FALSE(c.form.item_Toggle_lanes_locked->isChecked());
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_FALSE(r.Lanes_locked()); });
     },
     2},
    {"SetLanenums", &Frm_kanot_2::item_set_lanenums,
     [](Item_Context& c) { c.prompts.answer_input("7"); },
     [](Item_Context& c) {
         EXPECT_EQ(c.prompts.shown().at(0).text, "Lane numbers");
         // The recording starts with four lanes, so a 7 in the file comes from the answer.
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_EQ(r.Lane_count(), 7); });
     }},
    {"SetLanenumsNotANumber", &Frm_kanot_2::item_set_lanenums,
     [](Item_Context& c) { c.prompts.answer_input("seven"); },
     [](Item_Context& c) {
         ASSERT_EQ(c.reports.size(), 1u);
         // 13 is Visual Basic's number for "Type mismatch", raised because "seven" is not a
         // number. The lane count below must then still be the 4 from press().
         EXPECT_EQ(c.reports[0].errnum, 13);
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_EQ(r.Lane_count(), 4); });
     }},
    {"SaveLanes", &Frm_kanot_2::item_save_lanes, nullptr,
     [](Item_Context& c) { expect_disabled(c, c.form.item_save_lanes); }},
    {"SetLocalHeatStart", &Frm_kanot_2::itemLocalheatstart, nullptr,
     [](Item_Context& c) {
         stored_header(c.path,
                       [](cls_AVI_handler& r) { EXPECT_EQ(r.Start_local_mill(1), 38'793'000); });
     }},
    {"SetHeatStart", &Frm_kanot_2::item_heat_start, nullptr,
     [](Item_Context& c) {
         // The expected value comes from the open recording, since the command copies its old heat
         // start into the stored start time. press() had set that time to 4321.
         const int32_t expected = open_recording().Old_HeatStart();
         stored_header(c.path,
                       [&](cls_AVI_handler& r) { EXPECT_EQ(r.Start_PC_mill(1), expected); });
     }},
    {"SetHeatId", &Frm_kanot_2::item_set_heat_id,
     [](Item_Context& c) { c.prompts.answer_input("B-7"); },
     [](Item_Context& c) {
         EXPECT_EQ(c.prompts.shown().at(0).text, "Give Heat ID!");
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_EQ(r.Heat_ID(1), "B-7"); });
     }},
    {"SetHeatIdCancelled", &Frm_kanot_2::item_set_heat_id,
     [](Item_Context& c) { c.prompts.answer_input(std::nullopt); },
     [](Item_Context& c) {
         // Cancelling must keep the id from press() and not store an empty one.
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_EQ(r.Heat_ID(1), "A-12"); });
     }},
    {"SetEvent", &Frm_kanot_2::item_set_event,
     [](Item_Context& c) { c.prompts.answer_input("Sprint Cup"); },
     [](Item_Context& c) {
         // Three items set the same event name and differ in their question: "Event" here, "Event
         // name?" and "Give event name" further down. The question shows which of them ran.
         EXPECT_EQ(c.prompts.shown().at(0).text, "Event");
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_EQ(r.Event_name(), "Sprint Cup"); });
     }},
    {"FileProperties", &Frm_kanot_2::item_file_properties, nullptr,
     [](Item_Context& c) {
         auto* window = Window_Registry::Find<Form_properties>();
         // The registry gives null when no such window was opened, so this is asserted before the
         // window is used.
         ASSERT_NE(window, nullptr);
         EXPECT_TRUE(window->isVisible());
         const std::string text = window->Text_properties->toPlainText().toStdString();
         // rfind with position 0 looks only at the start of the text, so a result of 0 means that
         // the text begins with these two lines.
         EXPECT_EQ(text.rfind("File name = " + c.path + "\nNumber of DV frames = 3\n", 0), 0u)
             << text;
         EXPECT_NE(text.find("\nHeat_ID 1=A-12 Start Local time = "), std::string::npos);
         // The line lists sixteen results from index 0. press() stored 65432 at index 3 of heat 1,
         // so it is the fourth value.
         EXPECT_NE(text.find("\n0,0,0,65432,0,0,0,0,0,0,0,0,0,0,0,0,\n"), std::string::npos);
     }},
    {"CalibrateClock", &Frm_kanot_2::item_calibrate, nullptr,
     [](Item_Context&) {
         auto* window = Window_Registry::Find<Form_calibrate>();
         ASSERT_NE(window, nullptr);
         EXPECT_TRUE(window->isVisible());
     }},
    {"TimerTest", &Frm_kanot_2::item_timer_test, nullptr,
     [](Item_Context& c) { expect_disabled(c, c.form.item_timer_test); }},
    {"DisplayMetadata", &Frm_kanot_2::item_display_metadata, nullptr,
     [](Item_Context& c) { expect_disabled(c, c.form.item_display_metadata); }},
    {"ClearGoalCamera", &Frm_kanot_2::item_clear_goal_camera, nullptr,
     [](Item_Context& c) { expect_disabled(c, c.form.item_clear_goal_camera); }},
    {"SetEventName", &Frm_kanot_2::item_set_event_name,
     [](Item_Context& c) { c.prompts.answer_input("Final A"); },
     [](Item_Context& c) {
         EXPECT_EQ(c.prompts.shown().at(0).text, "Event name?");
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_EQ(r.Event_name(), "Final A"); });
     }},
    {"DeleteFile", &Frm_kanot_2::item_Delete_File, nullptr,
     [](Item_Context& c) {
         EXPECT_FALSE(fs::exists(c.path));
         // Deleting closes the recording and also clears the form's file name. The rename case
         // below closes it too but keeps the name.
         EXPECT_FALSE(open_recording().File_open());
         EXPECT_EQ(c.form.m_Viewer_File, "");
         no_reports(c);
     }},
    {"UpdateFileHeader", &Frm_kanot_2::item_update_FILEHEADER, nullptr,
     [](Item_Context& c) { expect_disabled(c, c.form.item_update_FILEHEADER); }},
    {"ClearHeatsBC", &Frm_kanot_2::item_clear_BC, nullptr,
     [](Item_Context& c) { expect_disabled(c, c.form.item_clear_BC); }},
    {"AssociateVe2", &Frm_kanot_2::item_asssociate,
     [](Item_Context& c) { c.prompts.answer_message(Answer::OK); },
     [](Item_Context& c) {
         EXPECT_EQ(only_message(c), "Associated the file extension .ve2 with this application!");
     }},
    {"DiskPerformance", &Frm_kanot_2::item_disk_perf,
     [](Item_Context& c) { c.prompts.answer_message(Answer::OK); },
     [](Item_Context& c) {
         // The measured speed differs from run to run, so only the unit at the end can be checked.
         EXPECT_TRUE(only_message(c).ends_with(" MBytes/sec"));
         // The measuring file must not stay behind in the temporary folder.
         EXPECT_FALSE(fs::exists(c.tmp / "perftest"));
         no_reports(c);
     }},
};

// ---- Debug ----

const Item_Case debug_cases[] = {
    {"TestTracing", &Frm_kanot_2::item_test_trace, nullptr,
     [](Item_Context& c) {
         // press() has already collected the received lines. Searching inside them allows for
         // whatever else the trace puts around the text.
         EXPECT_NE(c.trace_line.find("Test a trace ************"), std::string::npos)
             << c.trace_line;
     }},
    {"RotatedLaysTheWindowOutUpright", &Frm_kanot_2::item_rotated, nullptr,
     [](Item_Context& c) {
         // This item turns only the display. The header in the file stays unrotated, unlike with
         // the item that toggles the stored rotation.
         EXPECT_TRUE(c.form.m_Rotated);
         EXPECT_TRUE(c.form.item_rotated->isChecked());
         EXPECT_GT(c.form.Picture_large->height(), c.form.Picture_large->width());
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_FALSE(r.rotated()); });
     }},
    {"RotatedTwice", &Frm_kanot_2::item_rotated, nullptr,
     [](Item_Context& c) {
         // After the second press the picture must be wider than high again, so the layout is
         // undone along with the flag.
         EXPECT_FALSE(c.form.m_Rotated);
         EXPECT_LT(c.form.Picture_large->height(), c.form.Picture_large->width());
     },
     2},
    {"TaskbarSecondUseHides", &Frm_kanot_2::item_taskbar, nullptr,
     [](Item_Context& c) {
         // The first press uses the taskbar and the second hides it, which leaves the hidden flag
         // set and the item unchecked.
         EXPECT_TRUE(Module_vek_Globals::b_Taskbar_Hidden);
         EXPECT_FALSE(c.form.item_taskbar->isChecked());
     },
     2},
    {"DebugStop", &Frm_kanot_2::item_debug_stop, nullptr,
     [](Item_Context& c) { expect_disabled(c, c.form.item_debug_stop); }},
    {"DvExtraLen", &Frm_kanot_2::item_dv_extra_len,
     [](Item_Context& c) { c.prompts.answer_message(Answer::OK); },
     [](Item_Context& c) { EXPECT_EQ(only_message(c), "Len = 190 LenB = 192"); }},
    {"DisplayPositions", &Frm_kanot_2::item_display_positions, nullptr,
     [](Item_Context& c) {
         // The title gives the window's corner, frame included, in units of 15 per pixel. A corner
         // at x = 100, y = 40 reads "me.top: 600 me.left: 1500".
         const QPoint corner = c.form.frameGeometry().topLeft();
         EXPECT_EQ(c.form.windowTitle().toStdString(),
                   "me.top: " + std::to_string(corner.y() * 15) +
                       " me.left: " + std::to_string(corner.x() * 15));
     }},
    {"TestCopy", &Frm_kanot_2::item_test_copy,
     [](Item_Context& c) {
         // The copy command does not create its destination, so the folder has to exist before the
         // press.
         fs::create_directories(c.home / "copies");
         Module_canoe::g_Folders.Copy_Folder = (c.home / "copies").string();
         Module_canoe::g_Last_Captured_File = c.path;
         // The copy's closing wait passes on the fake clock.
         platform::clock::use_fake(1, {});
     },
     [](Item_Context& c) {
         EXPECT_EQ(test_support::read_file(c.home / "copies" / fs::path(c.path).filename()),
                   test_support::read_file(c.path));
         // The folder was empty, so there is nothing to replace and no question may appear.
         EXPECT_TRUE(c.prompts.shown().empty());
     }},
    {"ExportForm", &Frm_kanot_2::item_export_form, nullptr,
     [](Item_Context&) {
         auto* window = Window_Registry::Find<Frm_export>();
         ASSERT_NE(window, nullptr);
         EXPECT_TRUE(window->isVisible());
     }},
    {"ExportFormTwiceHides", &Frm_kanot_2::item_export_form, nullptr,
     [](Item_Context&) {
         auto* window = Window_Registry::Find<Frm_export>();
         // The second press hides the window but does not remove it, so the registry must still
         // find it.
         ASSERT_NE(window, nullptr);
         EXPECT_FALSE(window->isVisible());
     },
     2},
    {"SetRotatedTrue", &Frm_kanot_2::item_rot_true, nullptr,
     [](Item_Context& c) {
         // press() stores the recording unrotated, so the value in the file comes from this item.
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_TRUE(r.rotated()); });
     }},
    {"UpdateEventName", &Frm_kanot_2::item_update_event,
     [](Item_Context& c) { c.prompts.answer_input("Masters"); },
     [](Item_Context& c) {
         EXPECT_EQ(c.prompts.shown().at(0).text, "Give event name");
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_EQ(r.Event_name(), "Masters"); });
     }},
    {"AssertFalse", &Frm_kanot_2::item_assert_false, nullptr,
     [](Item_Context& c) { expect_disabled(c, c.form.item_assert_false); }},
    {"HideLargePicture", &Frm_kanot_2::item_hide_large_icture, nullptr,
     [](Item_Context& c) { EXPECT_TRUE(c.form.Picture_large->isHidden()); }},
    {"HideLargePictureTwice", &Frm_kanot_2::item_hide_large_icture, nullptr,
     [](Item_Context& c) { EXPECT_TRUE(c.form.Picture_large->isVisible()); }, 2},
    {"RenameFile", &Frm_kanot_2::item_rename_file,
     [](Item_Context& c) { c.prompts.answer_input((c.home / "renamed.ve2").string()); },
     [](Item_Context& c) {
         EXPECT_EQ(c.prompts.shown().at(0).text, "New filename?");
         EXPECT_EQ(c.prompts.shown().at(0).title, "Name change");
         EXPECT_FALSE(fs::exists(c.path));
         EXPECT_TRUE(fs::exists(c.home / "renamed.ve2"));
         // The rename leaves the recording closed, while the form keeps the old path although no
         // file is there any more.
         EXPECT_FALSE(open_recording().File_open());
         EXPECT_EQ(c.form.m_Viewer_File, c.path);
         no_reports(c);
     }},
    {"ClearRanks", &Frm_kanot_2::item_clear_ranks, nullptr,
     [](Item_Context& c) {
         // press() stored 65432 for this place, so zero shows that the ranks were cleared in the
         // file too.
         stored_header(c.path, [](cls_AVI_handler& r) { EXPECT_EQ(r.Heat_result(1, 3), 0); });
         no_reports(c);
     }},
    {"Refresh", &Frm_kanot_2::item_refresh, nullptr,
     [](Item_Context& c) {
         EXPECT_FALSE(c.form.Picture_large->Image().isNull());
         no_reports(c);
     }},
    {"Fullscreen", &Frm_kanot_2::item_fullscreen, nullptr,
     [](Item_Context& c) {
         no_reports(c);
         EXPECT_TRUE(c.form.item_fullscreen->isChecked());
         // The window must cover the whole screen, not just the area that a desktop leaves free
         // for windows.
         EXPECT_EQ(c.form.geometry().size(), QGuiApplication::primaryScreen()->geometry().size());
     }},
    {"FullscreenTwice", &Frm_kanot_2::item_fullscreen, nullptr,
     [](Item_Context& c) {
         EXPECT_FALSE(c.form.item_fullscreen->isChecked());
         // Leaving full screen has to restore both the window state and the frame. Checking the
         // item alone would miss a window left without its border.
         EXPECT_EQ(c.form.windowState(), Qt::WindowNoState);
         EXPECT_FALSE(c.form.windowFlags().testFlag(Qt::FramelessWindowHint));
         no_reports(c);
     },
     2},
    {"BrowseForFolder", &Frm_kanot_2::item_browse_for_folder,
     [](Item_Context& c) { c.prompts.answer_file(std::nullopt); },
     [](Item_Context& c) {
         // The count is asserted first, so that indexing the request below is valid.
         ASSERT_EQ(c.prompts.file_requests().size(), 1u);
         EXPECT_EQ(c.prompts.file_requests()[0].title, "Example");
     }},
};

// Runs one row of the menu tables for each test. All the work is in press(), which gives each row
// a fresh recording with known header values.
class Menu_Item_Test : public menu_test::Menu_Test,
                       public ::testing::WithParamInterface<Item_Case> {
  protected:
    // Writes and opens the recording, prepares the case, triggers the item the given number of
    // times and then runs the check. The order matters: the answers must be queued before the item
    // asks, and the trace must be collected before the check reads it.
    void press() {
        // These are the starting values that the checks count on. The switches are off, so one
        // press shows as on, and the texts and numbers differ from what the cases enter. Changing
        // one here can make a case pass or fail for the wrong reason.
        const std::string path = write_heat("Heat12_final.ve2", [](Cls_XML_header& h) {
            h.Show_goalline(false);
            h.Stream_rotated(1, false);
            h.Lanes_flipped(false);
            h.Lanes_locked(false);
            h.Num_Lanes(4);
            h.Heat_ID(1, "A-12");
            h.Start_PC_mill(1, 4321);
            h.Event_name("Regatta");
            h.Heat_result(1, 3, 65432);
        });
        Frm_kanot_2& form = open(path);
        // Drops anything reported during the opening, so the checks count only what the command
        // reports.
        reports.clear();
        Item_Context context{form, path, home(), tmp(), *prompts, reports, {}};
        // The preparation may use the open form and the recording's path, so it comes after the
        // opening.
        if (GetParam().before) GetParam().before(context);
        // Only the tracing case listens: unread lines would fill the socket and hold up
        // the commands that trace a lot. The trace looks for its listener again at the
        // next line.
        std::optional<test_support::Trace_Listener> listener;
        if (GetParam().item == &Frm_kanot_2::item_test_trace) {
            // The listener is in place before the trace is reset, so the next line already finds
            // it.
            listener.emplace(platform::trace_channel::socket_path());
            platform::trace_channel::reset();
        }
        // The member pointer is applied to this form's item. trigger() takes the same path as
        // choosing the item in the menu.
        for (int i = 0; i < GetParam().presses; ++i) (form.*GetParam().item)->trigger();
        // Without a listener the loop does not run. With one it gathers lines until a wait brings
        // none, so further lines around the expected one do no harm.
        while (listener) {
            const auto line = listener->receive(50);
            if (!line) break;
            context.trace_line += *line + "\n";
        }
        GetParam().check(context);
        // An answer left over means that a question the case expected was not asked, even if the
        // check itself passed.
        EXPECT_TRUE(prompts->all_answers_used());
    }
};

// One body serves both menus. The rows come from the two instantiations at the end.
TEST_P(Menu_Item_Test, PressedOnAnOpenRecordingDoesItsWork) {
    press();
}

// Names each test after its row instead of its index, so a failure shows which menu item it
// belongs to.
std::string menu_item_case_name(const ::testing::TestParamInfo<Item_Case>& info) {
    return info.param.name;
}

// On a recording that may only be read, every item that changes its header says so once
// and leaves the file as it was.
class Read_Only_Menu_Test : public menu_test::Menu_Test {};

TEST_F(Read_Only_Menu_Test, HeaderChangesAreRefusedOnceEachAndTheFileStaysAsItWas) {
    const std::string path = write_heat("Heat12_final.ve2");
    // The write permission is removed after the recording is written and before it is opened, so
    // that the handler finds it read-only.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = test_support::read_file(path);
    Frm_kanot_2& form = open(path);
    // Everything below rests on this. Were the file opened for writing, the items would change it
    // and show no refusal.
    ASSERT_TRUE(open_recording().Read_only());
    reports.clear();
    struct Case {
        QAction* Frm_kanot_2::*item;
        // Null for items that ask nothing. An answer queued for them would be left over and fail
        // the check after the loop.
        const char* answer;  // the input box's answer, when the item asks
    };
    // All the items run on the same open recording, so a refusal must also leave the form fit for
    // the next item.
    for (const Case& c :
         {Case{&Frm_kanot_2::item_toggle_showgoalline, nullptr},
          Case{&Frm_kanot_2::item_toggle_rotated, nullptr},
          Case{&Frm_kanot_2::item_Toggle_lanes_locked, nullptr},
          Case{&Frm_kanot_2::item_set_lanenums, "6"}, Case{&Frm_kanot_2::item_set_heat_id, "B-7"},
          Case{&Frm_kanot_2::item_set_event, "Sprint Cup"},
          Case{&Frm_kanot_2::item_set_event_name, "Final A"},
          Case{&Frm_kanot_2::item_heat_start, nullptr}, Case{&Frm_kanot_2::item_rot_true, nullptr},
          Case{&Frm_kanot_2::item_update_event, "Masters"}}) {
        QAction* item = form.*c.item;
        SCOPED_TRACE(item->text().toStdString());
        // The messages pile up over the loop, so the count before the press marks where this
        // item's own begin. For the third item two are skipped and one is compared.
        const std::size_t shown = prompts->messages_shown().size();
        // Items with an input box still ask their question first, and the refusal comes after the
        // answer.
        if (c.answer) prompts->answer_input(c.answer);
        prompts->answer_message(Answer::OK);
        item->trigger();
        const auto messages = prompts->messages_shown();
        // Only the part added by this item is compared. It must hold the refusal exactly once, so
        // both a silent item and a repeated message fail.
        EXPECT_EQ(std::vector<std::string>(messages.begin() + static_cast<std::ptrdiff_t>(shown),
                                           messages.end()),
                  std::vector<std::string>{"File is read-only!"});
    }
    EXPECT_TRUE(prompts->all_answers_used());
    EXPECT_TRUE(reports.empty()) << reports.front().errdesc;
    // The comparison is wrapped in EXPECT_TRUE, so a failure does not print the contents of two
    // whole recordings.
    EXPECT_TRUE(test_support::read_file(path) == before);
    // A refused change must not leave a header journal beside the recording either.
    EXPECT_FALSE(fs::exists(path + ".header-journal"));
}

// The prefix and the row name make up the full test name, such as
// Specials/Menu_Item_Test.PressedOnAnOpenRecordingDoesItsWork/RenameIni. A new menu item needs
// only a new row in its table.
INSTANTIATE_TEST_SUITE_P(Specials, Menu_Item_Test, ::testing::ValuesIn(specials_cases),
                         menu_item_case_name);
// The separate prefix keeps the Debug rows apart from the Specials rows and allows running one
// menu alone with a test filter.
INSTANTIATE_TEST_SUITE_P(Debug, Menu_Item_Test, ::testing::ValuesIn(debug_cases),
                         menu_item_case_name);

}  // namespace
