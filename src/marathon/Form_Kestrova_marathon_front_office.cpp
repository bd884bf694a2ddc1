// The marathon window's front-office folder: the folder from the settings, its choice, the
// status of its drive, and the copy of the front office's marathon file over the local one.
#include <sys/stat.h>

#include <QApplication>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Error_Trap.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/mTrace.h"
#include "marathon/Form_Kestrova_marathon.h"
#include "marathon/Front_Office_Folder.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/replace_file.h"
#include "platform/vb_error.h"
#include "results/Folder_Browser.h"

namespace {

namespace fs = std::filesystem;
using platform::prompts::Answer;
using platform::prompts::Buttons;

std::string Front_Office_Location(std::string_view procedure) {
    return std::string(procedure) + " of Form Form_Kestrova_marathon";
}

// The file's last change as "yyyy-mm-dd hh:nn:ss" (local time).
std::string Last_Modified_Text(const std::string& path) {
    // stat follows symbolic links, so the time is that of the file a link points to.
    struct stat info {};
    // Every stat failure, a folder without access included, is raised as File not found, which
    // Copy_XML_file shows with its number.
    if (::stat(path.c_str(), &info) != 0) {
        platform::raise_error(platform::vb_err::File_not_found, "File not found: " + path);
    }
    std::tm local{};
    const std::time_t seconds = info.st_mtime;
    localtime_r(&seconds, &local);
    // The format yields 19 characters for a four-digit year, so 32 bytes hold it with its
    // terminating null.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string Read_Whole_File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        platform::raise_error(platform::vb_err::Permission_denied,
                              "Permission denied (" + path + " cannot be read)");
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        platform::raise_error(platform::vb_err::Path_file_access_error,
                              "Path/File access error (" + path + " could not be read whole)");
    }
    return bytes;
}

// The record of the last copy; empty when there is none.
std::string Read_Record(const std::string& path) {
    // A stream that did not open is at its end at once, so a missing record reads as an empty
    // string and raises nothing.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// Takes the folder from the ini file into both FO_data_folder, which the copy reads, and the
// label, which the drive check reads; the two have to stay the same.
void Form_Kestrova_marathon::load_FO_data_folder() {
    Error_Trap trap(Front_Office_Location("load_FO_data_folder"));
    trap.run([&] {
        trap.line = 10;
        // The default when the ini file names no folder; it carries a trailing slash because
        // Copy_XML_file appends the file name without adding a separator.
        const std::string home = platform::paths::home_folder().string() + "/";
        FO_data_folder = Non_dependant::Read_Ini_Value("Canoe", "fo_data_folder",
                                                       Module_vek_Globals::g_Ini_Path, home);
        trap.line = 20;
        mTrace::Trace("*Temp_folder = " + FO_data_folder);
        trap.line = 30;
        Label_fodf->setText(QString::fromStdString(FO_data_folder));
        Label_fodf->setToolTip(Label_fodf->text());
    });
}

void Form_Kestrova_marathon::Label_fodf_Click() {
    Error_Trap trap(Front_Office_Location("Label_fodf_Click"));
    trap.run_always([&] {
        trap.line = 10;
        const std::string chosen = Folder_Browser::Choose(this, FO_data_folder);
        trap.line = 20;
        // An empty choice leaves the folder and the ini file as they were; the drive status is
        // refreshed either way.
        if (!chosen.empty()) {
            FO_data_folder = chosen;
            // Written before the reload, because load_FO_data_folder reads the folder back from
            // the ini file and would otherwise bring back the old one.
            Non_dependant::Write_Ini_Value("Canoe", "fo_data_folder", FO_data_folder,
                                           Module_vek_Globals::g_Ini_Path);
            load_FO_data_folder();
        }
        trap.line = 30;
        Update_FOD_folder_Remote();
    });
}

void Form_Kestrova_marathon::Label_fodf_status_Click() {
    Error_Trap trap(Front_Office_Location("Label_fodf_status_Click"));
    trap.run_always([&] {
        Label_fodf_status->setText("Looking for folder....");
        // setText only schedules a paint, and the check below holds up the event loop; without
        // repaint the text would not be seen while the check runs.
        Label_fodf_status->repaint();
        Update_FOD_folder_Remote();
    });
}

void Form_Kestrova_marathon::Update_FOD_folder_Remote() {
    // Any failure becomes the status text; no message, no report.
    try {
        // The path comes from the label, not from FO_data_folder, so the label has to be filled
        // first. When no status is returned, the label keeps its present text.
        if (const auto status =
                Front_Office_Folder::Drive_Status(Label_fodf->text().toStdString())) {
            Label_fodf_status->setText(QString::fromStdString(*status));
        }
    } catch (const platform::VbError& failure) {
        Label_fodf_status->setText(QString::fromStdString(failure.description()));
    } catch (const std::exception& failure) {
        Label_fodf_status->setText(QString::fromStdString(failure.what()));
    }
}

void Form_Kestrova_marathon::item_copy_xml_Click() {
    Error_Trap trap(Front_Office_Location("item_copy_xml_Click"));
    trap.run_always([&] { Copy_XML_file(); });
}

// Checks the folder status, reads and tests the source, asks before local changes are lost,
// replaces the local file, then reloads it and records the result. Each early return comes before
// the replacement, so it leaves the local file alone.
void Form_Kestrova_marathon::Copy_XML_file() {
    const std::string status = Label_fodf_status->text().toStdString();
    // Only an empty text or one containing "Not ready" stops the copy here. Any other text, an
    // error description included, passes, and the test for the file itself decides.
    if (status.empty() || status.find("Not ready") != std::string::npos) {
        platform::prompts::message_box("Folder not ready");
        return;
    }
    // Every failure from here on is told in one message; the local file stays as it was
    // unless it has been replaced whole.
    try {
        const std::string source = FO_data_folder + std::string(Front_Office_Folder::File_Name);
        // A missing file gives false and the message below; other errors, such as a folder that
        // may not be searched, throw and reach the std::exception handler.
        if (!fs::is_regular_file(source)) {
            platform::prompts::message_box("Marathon.xml not found in folder: " + status);
            return;
        }
        // Set before the content is tested, so the label shows the source's time even when the
        // file is then refused or the user answers No.
        Label_lastmodified->setText(QString::fromStdString(Last_Modified_Text(source)));
        // Read once: the bytes tested below are the same ones written later, so a change to the
        // front office's file in between cannot slip in untested.
        const std::string bytes = Read_Whole_File(source);
        if (const auto fault = Front_Office_Folder::Marathon_Fault(bytes)) {
            mTrace::Trace("*Copy_XML_file: refused " + source);
            platform::prompts::message_box(
                "Marathon.xml in the front office folder cannot be used: " + source + "\r\n" +
                    "Reason: " + *fault + "\r\n" +
                    "Nothing was copied; the marathon file of this PC is unchanged.",
                Buttons::OK, platform::prompts::Icon::Exclamation);
            return;
        }
        const std::string& local = Module_canoe::g_Marathon_File;
        const std::string record_path = Front_Office_Folder::Copy_Record_Path(local);
        // Starts or edits made here since the last copy are not overwritten unasked.
        if (File().m_Found_Marathon_file && fs::exists(local)) {
            // The record holds XML_text() taken after the last copy was loaded, not the source's
            // raw bytes. Both sides of the comparison therefore come from the same writer, and
            // mere formatting differences in the source do not count as edits.
            const std::string current = File().XML_text();
            // With no record, Read_Record gives "", so any non-empty current text leads to the
            // question. An empty current text is replaced without asking.
            if (!current.empty() && current != Read_Record(record_path)) {
                const Answer answer = platform::prompts::message_box(
                    "The marathon file of this PC holds start times or edits made since the last "
                    "copy from the front office.\r\n"
                    "Replace them with the front office's file?\r\n"
                    "(The file of this PC is kept as marathon.xml.bak.)",
                    Buttons::Yes_No, platform::prompts::Icon::Question);
                if (answer != Answer::Yes) return;
            }
        }
        // A set error code is thrown so that it ends in the handler below, before the flag, the
        // loaded data or the record are touched.
        if (const std::error_code ec = Front_Office_Folder::Replace_Local(local, bytes)) {
            throw fs::filesystem_error("The marathon file of this PC could not be replaced", local,
                                       ec);
        }
        // Set only once the file is in place; Cmd_start_Click and Cmd_stop_Click change no heat
        // while it is false.
        File().m_Found_Marathon_file = true;
        // The reload has to come before the record is written, since the record is the text of the
        // newly loaded file.
        Load_Marathon_file();
        Load_Form_Data();
        // What the copy brought, so the next copy can tell local changes from it; without
        // the record the next copy only asks once more.
        (void)platform::replace_file(record_path, File().XML_text());
        platform::prompts::message_box("Marathon.xml copied into this PC!");
    } catch (const platform::VbError& failure) {
        platform::prompts::message_box(std::to_string(failure.number()) + " " +
                                       failure.description());
    } catch (const std::exception& failure) {
        // These failures carry no number of their own, so they borrow the path/file access one to
        // keep the "number description" form of the handler above.
        platform::prompts::message_box(std::to_string(platform::vb_err::Path_file_access_error) +
                                       " " + failure.what());
    }
}
