// The capture window's rows: the active heat and start rows, the file size, the event
// name, the capture folder, the PC clock, and a heat's recording made by New file and
// released by Finish.
#include <QApplication>
#include <QPalette>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "capture/Form_capture_multi_file.h"
#include "capture/Heat_File_Writer.h"
#include "core/Error_Trap.h"
#include "core/Event_Name.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_dependant.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Non_dependant_texts.h"
#include "core/Non_dependant_times.h"
#include "core/Size_Text.h"
#include "core/Widget_Colours.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/cls_AVI_handler.h"
#include "results/Folder_Browser.h"
#include "viewer/Module_canoe_lane_globals.h"

namespace {

// "11,2mb" (or "11.2mb"): the size in MiB to one decimal with the user's separator.
std::string Megabytes_Text(int64_t bytes) {
    return Size_Text::Mebibytes(bytes) + "mb";
}

// The file-name part of a heat recording: its ":", "-" and "," become "_" and so does a
// path separator, so that a name typed into the window never leaves the capture folder.
std::string Heat_File_Part(std::string name) {
    // The two filler characters hold the front places during the cleaning and are cut off
    // afterwards, so the cleaning must keep them in place. "a:b" goes in as "xxa:b", comes back as
    // "xxa_b" and ends as "a_b".
    std::string cleaned = "xx" + name;
    Non_dependant::Clean_File_Name(cleaned);
    cleaned.erase(0, 2);
    // Both kinds of separator are replaced, so a heat typed as "3/4" gives "3_4" and not a
    // subfolder.
    for (char& c : cleaned)
        if (c == '/' || c == '\\') c = '_';
    return cleaned;
}

}  // namespace

// The row set here is the one the next capture press takes. A capture already held is not moved by
// it, because its end uses the row kept by Capture_Hold at the press.
void Form_capture_multi_file::Set_Active_heat(int16_t row) {
    Error_Trap(Location("Set_Active_heat")).run_always([&] {
        Active_Heat = row;
        for (int16_t i = 0; i < Rows; ++i) {
            const auto r = static_cast<std::size_t>(i);
            const QColor colour = i == row ? QColor(255, 192, 128) : Button_Face();
            for (QWidget* control : std::initializer_list<QWidget*>{
                     Frame_capture[r], Frame_active[r], Lbl_heat_ID[r], Lbl_file_size[r],
                     Lbl_elapsed_time[r], Lbl_start_time[r], Lbl_file_name[r],
                     Label_active_capture[r]}) {
                Set_Back_Colour(*control, colour);
            }
        }
        // Choosing a heat also moves the start row to it; Set_Active_Heat_start alone moves the
        // start row and leaves the active heat as it is.
        Set_Active_Heat_start(row);
    });
}

void Form_capture_multi_file::Set_Active_Heat_start(int16_t row) {
    Active_Start_Heat = row;
    for (int16_t i = 0; i < Rows; ++i) {
        QLabel* label = Label_active_start[static_cast<std::size_t>(i)];
        Set_Back_Colour(*label, i == row ? QColor(255, 0, 0) : Button_Face());
        // repaint draws at once instead of waiting for the event loop, so the mark moves even if
        // the caller keeps the window thread busy.
        label->repaint();
    }
}

void Form_capture_multi_file::Update_File_size(int16_t row) {
    Error_Trap(Location("Update_File_size")).run_always([&] {
        const auto r = static_cast<std::size_t>(row);
        const std::string path = Label_filename[r]->text().toStdString();
        if (path.empty()) {
            Label_file_size[r]->setText("0 mb");
            return;
        }
        // This form of file_size throws when the file cannot be read, which skips the next line:
        // the label then keeps its former text.
        const int64_t bytes = static_cast<int64_t>(std::filesystem::file_size(path));
        Label_file_size[r]->setText(QString::fromStdString(Megabytes_Text(bytes)));
    });
}

void Form_capture_multi_file::Arrange_frames() {
    Error_Trap(Location("Arrange_frames")).run_always([&] {
        for (int16_t row = 0; row < Rows; ++row) {
            // Row 0 becomes "Heat A", row 1 "Heat B", the same lettering Report_Frames_Lost uses.
            Frame_capture[static_cast<std::size_t>(row)]->setTitle(QString("Heat ") +
                                                                   QChar('A' + row));
            Update_File_size(row);
        }
    });
}

// The box follows the event name (Set_Event_Name), wherever it is changed from.
void Form_capture_multi_file::Load_Event_name() {
    Module_canoe::Set_Event_Name(Non_dependant::Read_Ini_Value(
        "Canoe", "event_name", Module_vek_Globals::g_Ini_Path, "NOEVENT"));
}

void Form_capture_multi_file::save_event() {
    Error_Trap(Location("save_event")).run_always([&] {
        Non_dependant::Write_Ini_Value("Canoe", "event_name", Text_Event_name->text().toStdString(),
                                       Module_vek_Globals::g_Ini_Path);
        // Reading the name back makes the program use what the ini file now holds, including the
        // NOEVENT default if no name can be found there.
        Load_Event_name();
    });
}

// This label is more than a display: Command_newFile_Click takes the folder for new recordings
// from its text.
void Form_capture_multi_file::Load_capture_folder() {
    Lbl_capture_folder->setText(QString::fromStdString(Non_dependant::Read_Ini_Value(
        "canoe", "save_folder1", Module_vek_Globals::g_Ini_Path, "")));
}

void Form_capture_multi_file::Lbl_capture_folder_Click() {
    Error_Trap(Location("Lbl_capture_folder_Click")).run_always([&] {
        const std::string folder =
            Folder_Browser::Choose(this, Module_canoe::g_Folders.Recording_Folder);
        // An empty choice leaves the global, the ini entry and the label as they were.
        if (folder.empty()) return;
        Module_canoe::g_Folders.Recording_Folder = folder;
        Non_dependant::Write_Ini_Value("Canoe", "save_folder1", folder,
                                       Module_vek_Globals::g_Ini_Path);
        Load_capture_folder();
    });
}

void Form_capture_multi_file::Update_PC_Time() {
    const platform::clock::Date_Time now = platform::clock::now();
    Label_PC_Time->setText(QString::asprintf("%02d:%02d", now.hour, now.minute));
}

// All refusals come before the row's label or the disk is touched, so a refused click leaves the
// row as it was. The row counts as initiated only once the header is written and the file closed.
void Form_capture_multi_file::Command_newFile_Click(int16_t row) {
    namespace M = Module_canoe;
    const auto r = static_cast<std::size_t>(row);
    mTrace::Trace("Command_newFile_Click Index = ", row);
    const std::string folder = Lbl_capture_folder->text().toStdString();
    if (!Module_dependant::FolderExists(folder)) {
        platform::prompts::message_box("Can't find Capture Folder!");
        return;
    }
    // A name in an enabled label means a heat not yet finished. Clear_Heat leaves the name
    // standing but disables the label, so a finished row passes this test.
    if (!Label_filename[r]->text().isEmpty() && Label_filename[r]->isEnabled()) {
        platform::prompts::message_box(
            "File already initated. Click Finish If you want to initiate a new file!");
        return;
    }
    const std::string heat_id = Text_Heat_ID[r]->text().toStdString();
    if (heat_id.empty()) {
        platform::prompts::message_box("No Heat ID given!");
        return;
    }
    // The lane marks the header takes must all be there before anything is made.
    if (M::g_Lane_Num > M::col_Lanes.Count()) {
        platform::prompts::message_box("The live set-up has " + std::to_string(M::g_Lane_Num) +
                                       " lanes but only " + std::to_string(M::col_Lanes.Count()) +
                                       " lane marks; no file was made.");
        return;
    }
    std::string separator = folder.ends_with('/') ? "" : "/";
    // Only the name is cleaned, not the folder, whose separators must stay.
    const std::string path =
        folder + separator +
        Heat_File_Part(M::g_Event_Name + "Heat" + heat_id + " " + Non_dependant::Now_Stamp()) +
        ".ve2";
    // Two heats named alike in the same second must not empty each other's file.
    if (std::error_code error; std::filesystem::exists(path, error)) {
        platform::prompts::message_box("A recording of that name exists already: " + path);
        return;
    }
    // From here the row shows the new path, but captures are still refused until
    // Heat_File_Initiated is set below.
    Label_filename[r]->setText(QString::fromStdString(path));
    M::g_Last_Captured_File = path;

    // This handler belongs to the window and serves for making the file; appended frames go
    // through the handler that the writer passes to its jobs.
    cls_AVI_handler& file = *obj_Heat_AVI;
    file.File_name(path);
    file.Create_File();
    // File number 0 after Create_File means there is no open file to fill, so the row is not
    // marked initiated.
    if (file.File_num() == 0) return;
    try {
        file.Initiate_file();
        file.set_Screen_HDC(nullptr);
        file.Start_Lane_Zero(M::b_Lane_Zero);
        file.rotated(M::b_Rotate);
        file.Event_name(M::g_Event_Name);
        file.Show_goalline(M::b_ShowGoalline);
        file.Set_Goal_Line(M::g_Goal_X1, M::g_Goal_Y1, M::g_Goal_X2, M::g_Goal_Y2);
        file.Lanes_flipped(M::b_FlipLanes);
        file.Num_Lanes(M::g_Lane_Num);
        file.Lanes_locked(true);
        file.Lanes_Visible(M::b_ShowLanes);
        // Lanes count from 1, and the check against col_Lanes.Count() above guarantees a mark for
        // each: with 6 lanes, items 1 to 6 are read.
        for (int16_t lane = 1; lane <= M::g_Lane_Num; ++lane) {
            const Cls_lane& mark = M::col_Lanes.Item(lane);
            file.File_Lane_Pos(lane, mark.X(), mark.Y());
        }
        file.Heat_ID(1, heat_id);
        file.Clear_Heats();
        // The header is written after the values above have been set, and the file is closed
        // because a release later opens it again by its path.
        file.Write_XML_header();
        file.Close_File();
    } catch (...) {
        // Closing here too keeps the shared handler from holding the failed file when New file is
        // next clicked.
        file.Close_File();
        throw;  // reported by the button's trap; the row is not marked initiated
    }
    // Handle_Capture_Start accepts the row from this point on.
    Heat_File_Initiated[r] = true;
    Label_filename[r]->setEnabled(true);
    Label_file_size[r]->setEnabled(true);
    // Waiting events run here, and their handlers may use this row; that is why the file is closed
    // and the row marked before this call.
    QCoreApplication::processEvents();
    Update_File_size(row);
    QFont plain = Command_start[r]->font();
    plain.setItalic(false);
    Command_start[r]->setFont(plain);
    const QString zero = QString::fromStdString(Non_dependant::Display_Mill_Time(0, 0));
    Label_heat_time[r]->setText(zero);
    Label_start_time[r]->setText(zero);
}

// Called from the job that Clear_Heat queues. A file that no longer exists is passed over
// silently, and only a VbError becomes a message; other exceptions go on to the caller.
void Form_capture_multi_file::Make_Heat_File_Durable(const std::string& path) {
    if (!Module_dependant::FileExists(path)) return;
    try {
        cls_AVI_handler::Make_Durable(path);
    } catch (const platform::VbError& e) {
        platform::prompts::message_box("The recording " + path +
                                       " could not be made safe on the disk: " + e.description());
    }
}

// The job is queued before the row is reset and holds its own copy of the path, so the row can
// take a new heat while the old file is still being written.
void Form_capture_multi_file::Clear_Heat(int16_t row) {
    const auto r = static_cast<std::size_t>(row);
    const std::string path = Label_filename[r]->text().toStdString();
    if (!path.empty()) {
        // After the releases still being written to it, on the writer's thread.
        Heat_Writer->Add(path, [this, path](cls_AVI_handler&) {
            Make_Heat_File_Durable(path);
            // An empty hand-over: unlike a release, this job has nothing to report back to the
            // window.
            return Heat_File_Writer::Then();
        });
        Module_canoe::g_Last_Captured_File = path;
        Non_dependant::Write_Ini_Value("Canoe", "last_captured_file", path,
                                       Module_vek_Globals::g_Ini_Path);
    }
    Heat_Start_Tick[r] = 0;
    // Further presses on this row are now refused. A capture still held at this moment ends with
    // its frames reported as not stored, since Handle_Capture_End tests the same flag.
    Heat_File_Initiated[r] = false;
    QFont plain = Command_start[r]->font();
    plain.setItalic(false);
    Command_start[r]->setFont(plain);
    // The text stays, so that a release still being written finds its path in the label and
    // updates the size; the disabled state is what lets New file reuse the row.
    Label_filename[r]->setEnabled(false);
}
