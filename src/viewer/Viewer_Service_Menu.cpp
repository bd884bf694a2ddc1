/*
 * Carries out the service commands of the viewer: converting, deleting, renaming and copying
 * files, changing header values of the open recording, and a few tests. Connect ties the menu
 * actions to their handlers, most of which work on the one shared recording. They run inside
 * handled, trapped or an Error_Trap, each with its own location text for the error report.
 * rename_file and File_Copy can also be called by other parts of the program.
 */
#include "viewer/Viewer_Service_Menu.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <filesystem>
#include <system_error>

#include "core/Class_disk_mem_perf.h"
#include "core/Form_calibrate.h"
#include "core/Form_properties.h"
#include "core/Module_canoe_association.h"
#include "core/Module_canoe_file_copy.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_dependant.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_files.h"
#include "core/Non_dependant_ini.h"
#include "core/Non_dependant_waits.h"
#include "core/Window_Registry.h"
#include "core/vb_conversions.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "platform/wait_cursor.h"
#include "recording/Sdv_Convert.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Viewer_File_Properties.h"
#include "viewer/Viewer_File_Service.h"

namespace Viewer_Service_Menu {
namespace {

namespace fs = std::filesystem;
namespace prompts = platform::prompts;
using Frm_kanot_2_common::handled;
using Frm_kanot_2_common::trapped;

cls_AVI_handler& recording() {
    return Module_recording::obj_AVI();
}

// The location text of a handler of this window.
std::string at(const char* handler) {
    return std::string(handler) + " of Form frm_kanot_2";
}

// An input box with no title and no default; nullopt when the operator cancels, which
// leaves the recording as it was.
std::optional<std::string> ask(const char* prompt) {
    return prompts::input_box(prompt);
}

// ---- Convert file ----

std::string ask_for_old_recording() {
    const std::string last_dir =
        Non_dependant::Read_Ini_Value("Canoe", "last_dir", Module_vek_Globals::g_Ini_Path, "");
    prompts::File_Request request;
    request.title = "Open";
    request.filter = "Kestrova Files (*.sdv)";
    std::error_code error;
    // A folder that is gone or cannot be read is simply not proposed. The error argument keeps the
    // test from throwing.
    if (fs::is_directory(last_dir, error)) request.folder = last_dir;
    // Cancelling gives an empty text, which item_convert_Click takes as nothing to do.
    return prompts::open_file(request).value_or("");
}

void item_convert_Click() {
    handled(at("item_convert_Click"), [] {
        const std::string chosen = ask_for_old_recording();
        if (chosen.empty()) return;
        const std::string target = Sdv_Convert::Target_Path(chosen);
        // Equal names would make the source its own target, so this has to end before Convert gets
        // to write.
        if (target == chosen) {
            prompts::message_box(chosen +
                                 " is a recording of the own kind already: there is "
                                 "nothing to convert.");
            return;
        }
        std::error_code error;
        // The question comes only when the target exists. If the test itself fails, exists gives
        // false and the conversion goes ahead without asking.
        if (fs::exists(target, error) && !Viewer_File_Service::Agree_To_Replace(target)) return;
        int32_t frames = 0;
        {
            // Lives only in this block, so the wait pointer is over before the message appears,
            // and also when Convert throws.
            platform::Wait_Cursor hourglass;
            frames = Sdv_Convert::Convert(chosen, target);
        }
        prompts::message_box(std::to_string(frames) + " frames converted!");
    });
}

// ---- Header report, deletion ----

void item_file_properties_Click() {
    trapped(at("item_file_properties_Click"), [] {
        const std::string text =
            Viewer_File_Properties::Report(recording(), Module_canoe::col_Lanes);
        Window_Registry::Form<Form_properties>().Show_Properties(text);
    });
}

void item_Delete_File_Click(Frm_kanot_2& form) {
    handled(at("item_Delete_File_Click"), [&] {
        // A copy taken before the recording is closed, so the name is still at hand for the
        // deletion whatever closing does to the recording.
        const std::string path = recording().File_name();
        if (!recording().File_open() || path.empty()) {
            prompts::message_box("No recording is open: there is no file to delete.");
            return;
        }
        // Closing has to come first, because Windows does not normally delete a file that is held
        // open.
        form.item_close_Click();
        Module_dependant::Delete_File(path, false);
    });
}

// ---- Flag toggles ----

void item_toggle_showgoalline_Click() {
    handled(at("item_toggle_showgoalline_Click"), [] {
        // The flag is inverted in the recording first, so the header written next carries the new
        // value.
        recording().Show_goalline(!recording().Show_goalline());
        recording().Write_XML_header();
    });
}

void item_toggle_rotated_Click() {
    // The setter writes the header itself.
    handled(at("item_toggle_rotated_Click"), [] { recording().rotated(!recording().rotated()); });
}

void item_toggle_flip_lanemarks_Click() {
    handled(at("item_toggle_flip_lanemarks_Click"),
            [] { recording().Lanes_flipped(!recording().Lanes_flipped()); });
}

void item_Toggle_lanes_locked_Click(Frm_kanot_2& form) {
    handled(at("item_Toggle_lanes_locked_Click"),
            [] { recording().Lanes_locked(!recording().Lanes_locked()); });
    // The tick mark shows the flag, also when the header write failed.
    form.item_Toggle_lanes_locked->setChecked(recording().Lanes_locked());
}

// ---- Header values by input box ----

void item_set_lanenums_Click() {
    handled(at("item_set_lanenums_Click"), [] {
        // The answer is converted before the setter is called, so a conversion that fails leaves
        // the lane count alone.
        if (const auto answer = ask("Lane numbers")) recording().Lane_count(vb::CInt(*answer));
    });
}

void item_set_heat_id_Click() {
    handled(at("item_set_heat_id_Click"), [] {
        // Only cancelling skips the change: an empty answer is passed on as the new ID.
        if (const auto answer = ask("Give Heat ID!")) {
            recording().Heat_ID(1, *answer);
            recording().Write_XML_header();
        }
    });
}

// Serves two menu items, which differ only in the prompt and in the handler name given for the
// error report.
void set_event_name(const char* handler, const char* prompt) {
    handled(at(handler), [&] {
        // The setter writes the header itself.
        if (const auto answer = ask(prompt)) recording().Event_name(*answer);
    });
}

// ---- Heat start ----

void item_heat_start_Click() {
    handled(at("item_heat_start_Click"), [] {
        recording().Start_PC_mill(1, recording().Old_HeatStart());
        recording().Write_XML_header();
    });
}

void itemLocalheatstart_Click() {
    trapped("itemLocalheatstart_Click of Form Frm_kanot_2", [] {
        // Milliseconds since midnight: 33,000 + 2,760,000 + 36,000,000 = 38,793,000, well within
        // 32 bits.
        constexpr int32_t local_start = 33 * 1000 + 46 * 60'000 + 10 * 3'600'000;  // 10:46:33
        recording().Start_local_mill(1, local_start);
        recording().Write_XML_header();
    });
}

// ---- Settings file, printer, error report ----

void item_rename_ini_Click() {
    handled(at("item_rename_ini_Click"), [] {
        // Only the file's own name changes: "ini" in a folder name would move the file
        // into a folder that does not exist.
        const fs::path old_path(Module_vek_Globals::g_Ini_Path);
        std::string name = old_path.filename().string();
        // Every "ini" in the name changes, and the search goes on behind the three letters just
        // written: "mini.ini" becomes "minx.inx". Capitals do not match, so a name like
        // "CANOE.INI" stays as it is.
        for (auto at = name.find("ini"); at != std::string::npos; at = name.find("ini", at + 3)) {
            name.replace(at, 3, "inx");
        }
        Viewer_File_Service::Rename(old_path.string(), (old_path.parent_path() / name).string());
    });
}

void item_printer_test_Click() {
    handled(at("item_printer_test_Click"), [] {
        std::unique_ptr<QPrinter> printer = platform::printer::default_printer();
        if (!printer) {
            prompts::message_box("There is no printer to print the test page on.");
            return;
        }
        const std::string title = "Print_test a very long document name shall be tested here ";
        prompts::set_application_title(title);
        printer->setDocName(QString::fromStdString(title));
        {
            QPainter page;
            if (!page.begin(printer.get())) {
                // raise_error leaves the handler, so the title is put back first; otherwise the
                // program would keep the test title.
                prompts::set_application_title(Module_vek_Globals::g_App_Title);
                platform::raise_error(platform::vb_err::Printer_error,
                                      "The printer could not start the test page");
            }
            const int line = page.fontMetrics().height();
            // y is the baseline, so the first line sits one line height down: with a height of 20
            // the baselines are at 20 and 40.
            page.drawText(0, line, QStringLiteral("Testing A,B,C"));
            page.drawText(0, 2 * line, QStringLiteral("Testing 1,2,3"));
            // Ending the painter finishes the print job while the printer object still exists.
            page.end();
        }
        QApplication::processEvents();
        prompts::set_application_title(Module_vek_Globals::g_App_Title);
    });
}

// An integer division as the run time does it: a zero divisor is Division by zero (11).
int16_t divide(int16_t dividend, int16_t divisor) {
    // Tested first because dividing an integer by zero is undefined in C++ and would not arrive as
    // an error that can be trapped. Other quotients are cut towards zero: -7 by 2 gives -3.
    if (divisor == 0) platform::raise_error(platform::vb_err::Division_by_zero);
    return static_cast<int16_t>(dividend / divisor);
}

// c := c / (b - a) with b = a: a division by zero at statement 50.
void divide_by_zero(int32_t& line) {
    const int16_t a = 20;
    const int16_t b = 20;
    int16_t c = 5;
    // Set before the division, so that the number is known when it fails. b - a is 20 - 20 = 0, so
    // the error leaves here with 50 in place and 60 is not reached. item_misbehave_Click passes
    // its trap's own line, which is how the report can name the statement.
    line = 50;
    c = divide(c, static_cast<int16_t>(b - a));
    line = 60;
}

void item_misbehave_Click() {
    // Trapped also in a development run: the point is to see the error report.
    Error_Trap trap(at("item_misbehave_Click"));
    trap.run_always([&] { divide_by_zero(trap.line); });
}

void item_misbehave_uncaptured_Click() {
    // No trap of its own: the failure reaches the window's outermost handling.
    handled(at("item_misbehave_uncaptured_Click"), [] {
        // A local number that no trap sees, unlike the one in item_misbehave_Click.
        int32_t line = 0;
        divide_by_zero(line);
    });
}

// ---- Windows and tests of other parts ----

void item_disk_perf_Click() {
    handled(at("item_disk_perf_Click"), [] {
        std::string rate;
        {
            // The block ends the wait pointer before the result is shown.
            platform::Wait_Cursor hourglass;
            rate = Class_disk_mem_perf().DiskPerf();
        }
        prompts::message_box(rate);
    });
}

// The item stays in its menu but cannot be chosen, and the tip tells the operator why.
void disable(QAction* item) {
    item->setEnabled(false);
    item->setToolTip(No_Function_Tip);
}

}  // namespace

void rename_file(Frm_kanot_2& /*form*/, const std::string& old_path) {
    trapped(at("rename_file"), [&] {
        const auto answer = prompts::input_box("New filename?", "Name change", old_path);
        // Cancelling, clearing the text or leaving the name as it was ends this without touching
        // the file.
        if (!answer || answer->empty() || *answer == old_path) return;
        fs::path target(*answer);
        // A bare name stays in the file's folder.
        if (target.is_relative()) target = fs::path(old_path).parent_path() / target;
        Viewer_File_Service::Rename(old_path, target.string());
    });
}

void File_Copy(Frm_kanot_2& /*form*/) {
    // Shared by all calls. One that comes in while a copy is still running, for instance from an
    // event handled meanwhile, returns at once without a message.
    static bool busy = false;
    if (busy) return;
    // Cleared also when a failure leaves the procedure (development runs let it through).
    struct Busy_Mark {
        // The mark is made only after the test above, so a refused call cannot clear the flag of
        // the running copy.
        Busy_Mark() { busy = true; }
        ~Busy_Mark() { busy = false; }
    } mark;
    trapped(at("File_Copy"), [] {
        const std::string& folder = Module_canoe::g_Folders.Copy_Folder;
        if (folder.empty() || !Module_dependant::FolderExists(folder)) {
            prompts::message_box("Can't find destination folder for file copy!");
            return;
        }
        const std::string& source = Module_canoe::g_Last_Captured_File;
        const std::string name = fs::path(source).filename().string();
        const std::string target = (fs::path(folder) / name).string();
        bool copied = false;
        try {
            // With no captured file the name is empty; copied then stays false and the operator
            // gets the failure message.
            if (!name.empty()) {
                const auto outcome =
                    Viewer_File_Service::Copy(source, target, [](int64_t total, int64_t done) {
                        Module_canoe::UpdateFileCopyStatus(total, done, total, done, 1, 0, 0, 0, 0);
                    });
                // The operator kept the existing copy.
                if (outcome == Viewer_File_Service::Outcome::Declined) return;
                copied = true;
            }
        } catch (...) {
            // Any exception from the copying ends here as a plain "Copy Failed", so trapped does
            // not report it a second time.
            copied = false;
        }
        if (!copied) prompts::message_box("Copy Failed");
        // The pause follows a good copy and a failed one alike, and busy stays set while it lasts.
        Non_dependant::Do_Sleep(2000, 0);
    });
}

// To be called once for each window: a second call would connect every handler again, and one
// click would then run it twice.
void Connect(Frm_kanot_2& form) {
    Frm_kanot_2* f = &form;
    auto on = [f](QAction* item, auto handler) {
        // The window is the context object, so Qt drops the connections when it is destroyed and
        // the pointer held by some handlers is not used after that.
        QObject::connect(item, &QAction::triggered, f, handler);
    };
    // Qt menus do not show the tool tips of their items unless told to, and the tips set by
    // disable would stay unseen in this menu.
    form.menu_specials->setToolTipsVisible(true);
    on(form.item_rename_ini, [] { item_rename_ini_Click(); });
    on(form.item_printer_test, [] { item_printer_test_Click(); });
    on(form.item_misbehave, [] { item_misbehave_Click(); });
    on(form.item_misbehave_uncaptured, [] { item_misbehave_uncaptured_Click(); });
    on(form.item_convert, [] { item_convert_Click(); });
    on(form.item_toggle_showgoalline, [] { item_toggle_showgoalline_Click(); });
    on(form.item_toggle_rotated, [] { item_toggle_rotated_Click(); });
    on(form.item_toggle_flip_lanemarks, [] { item_toggle_flip_lanemarks_Click(); });
    on(form.item_Toggle_lanes_locked, [f] { item_Toggle_lanes_locked_Click(*f); });
    on(form.item_set_lanenums, [] { item_set_lanenums_Click(); });
    on(form.itemLocalheatstart, [] { itemLocalheatstart_Click(); });
    on(form.item_heat_start, [] { item_heat_start_Click(); });
    on(form.item_set_heat_id, [] { item_set_heat_id_Click(); });
    on(form.item_set_event, [] { set_event_name("item_set_event_Click", "Event"); });
    on(form.item_file_properties, [] { item_file_properties_Click(); });
    on(form.item_calibrate, [] {
        handled(at("item_calibrate_Click"), [] { Window_Registry::Show<Form_calibrate>(); });
    });
    on(form.item_set_event_name,
       [] { set_event_name("item_set_event_name_Click", "Event name?"); });
    on(form.item_Delete_File, [f] { item_Delete_File_Click(*f); });
    on(form.item_asssociate, [] {
        handled(at("item_asssociate_Click"), [] { Module_canoe::Associate_File_Extension(); });
    });
    on(form.item_disk_perf, [] { item_disk_perf_Click(); });
    // None of these items is connected to a handler above, so they are greyed out. One that gets a
    // handler has to leave this list as well, since a disabled action cannot be triggered.
    for (QAction* item :
         {form.item_save_lanes, form.item_timer_test, form.item_display_metadata,
          form.item_clear_goal_camera, form.item_update_FILEHEADER, form.item_clear_BC}) {
        disable(item);
    }
}

}  // namespace Viewer_Service_Menu
