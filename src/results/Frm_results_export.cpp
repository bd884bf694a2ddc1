// The result window's "Results export" block: the export format and folder kept in the
// settings, the drive kind of the folder, the Export button and the message that names
// the file written.
#include <QFont>
#include <QPalette>

#include "core/Error_Trap.h"
#include "core/Form_Metrics.h"
#include "core/Module_dependant.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Non_dependant_keys.h"
#include "core/Non_dependant_times.h"
#include "core/Window_Registry.h"
#include "core/mTrace.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/obj_AVI.h"
#include "results/Folder_Browser.h"
#include "results/Folder_Drive_Kind.h"
#include "results/Frm_results.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Result_CSV_Export.h"
#include "results/Result_Export_Heat.h"
#include "results/Result_XML_Export.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Widget_Click.h"

namespace {

// The default export folder: the home folder, where the system's was the root of drive C.
std::string Default_Export_Folder() {
    // The fallback must not fail itself: when the home folder cannot be found, the root folder
    // stands in for it.
    try {
        return Folder_Browser::With_Separator(platform::paths::home_folder().string());
    } catch (...) {
        return "/";
    }
}

const std::string& Ini_Path() {
    // The path is looked up at each call instead of being copied, so a change to the global takes
    // effect at the next read or write.
    return Module_vek_Globals::g_Ini_Path;
}

}  // namespace

void Frm_results::make_export_controls() {
    Frm_export = new QGroupBox("Results export", client_);
    Frm_export->setGeometry(twips(2400, 6960, 1935, 3855));

    Frm_export_format = new QGroupBox("Export format", Frm_export);
    Frm_export_format->setGeometry(twips(120, 480, 1695, 1215));
    // Both buttons share one parent frame, which makes Qt keep them exclusive. Their index is also
    // the number stored in the settings; index 0 stays null, so loops over the array must start at
    // 1.
    Opt_exp_format[1] = new QRadioButton("CSV", Frm_export_format);
    Opt_exp_format[1]->setGeometry(twips(240, 360, 1095, 300));
    Opt_exp_format[2] = new QRadioButton("XML", Frm_export_format);
    Opt_exp_format[2]->setGeometry(twips(240, 720, 1095, 300));
    // A starting state only, like the folder label's text below: Load_Export_format and
    // Load_Export_Folder replace both with the stored values.
    Opt_exp_format[1]->setChecked(true);

    Frm_export_folder = new QGroupBox("Export folder", Frm_export);
    Frm_export_folder->setGeometry(twips(120, 1680, 1695, 1575));
    Lbl_export_folder = new QLabel("c-folder", Frm_export_folder);
    Lbl_export_folder->setGeometry(twips(120, 360, 1500, 255));
    Lbl_export_folder->setFrameShape(QFrame::Box);
    {
        QFont bold = sans_serif(8.25, true);
        Lbl_export_folder->setFont(bold);
    }
    Text_remote = new QPlainTextEdit(Frm_export_folder);
    Text_remote->setGeometry(twips(120, 720, 1455, 735));
    Text_remote->setReadOnly(true);

    Cmd_export = new QPushButton("Export", Frm_export);
    Cmd_export->setGeometry(twips(120, 3360, 1455, 375));

    Frm_export_mess = new QGroupBox(client_);
    Frm_export_mess->hide();
    Text_export_mess = new QPlainTextEdit(Frm_export_mess);
    Text_export_mess->setGeometry(twips(120, 240, 1935, 1935));
    Text_export_mess->setEnabled(false);
    {
        QPalette yellow = Text_export_mess->palette();
        // The text box is disabled, so Qt paints it with the Disabled colours. Setting that group
        // too keeps the message black on yellow instead of greyed.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            yellow.setColor(group, QPalette::Base, QColor(255, 255, 0));
            yellow.setColor(group, QPalette::Text, QColor(0, 0, 0));
        }
        Text_export_mess->setPalette(yellow);
    }
    Cmd_result_export_OK = new QPushButton("OK", Frm_export_mess);
    Cmd_result_export_OK->setGeometry(twips(0, 2400, 1695, 375));

    for (int16_t index : {1, 2}) {
        // The clicked signal comes from the user's click and not from setChecked, so loading the
        // stored format neither writes it back nor moves the focus.
        connect(Opt_exp_format[index], &QRadioButton::clicked, this,
                [this, index] { Opt_exp_format_Click(index); });
    }
    connect(Cmd_export, &QPushButton::clicked, this, [this] { Cmd_export_Click(); });
    connect(Cmd_result_export_OK, &QPushButton::clicked, this,
            [this] { Cmd_result_export_OK_Click(); });
    // A left click on the folder box chooses the folder, one on the drive kind looks again.
    Widget_Click::On_Click(Lbl_export_folder, [this](bool) { Lbl_export_folder_Click(); });
    // A text edit receives its mouse events on the viewport, so the click is watched there and not
    // on Text_remote itself.
    Widget_Click::On_Click(Text_remote->viewport(),
                           [this](bool) { Update_capture_folder_Remote(); });
}

void Frm_results::Cmd_export_Click() {
    Error_Trap trap(Location("Cmd_export_Click"));
    trap.run_always([&] {
        // The line numbers set on the trap mark how far the handler has come when something fails.
        trap.line = 10;
        if (Non_dependant::Alt_Down()) {
            const auto name =
                platform::prompts::input_box("Give alternative export file name", "Enter filename",
                                             "Heat" + Lbl_heat->text().toStdString());
            // A prompt closed without an answer stores an empty name, which also replaces one
            // given earlier. The name is handed to the CSV export alone; the XML export takes
            // none.
            m_Alt_Export_Name = name.value_or("");
        }
        trap.line = 20;
        // Check_Export_Folder has already told the user, so leaving quietly is enough. The folder
        // is checked at each export because it can disappear after it was chosen, as a network
        // share does.
        if (!Check_Export_Folder()) return;
        trap.line = 30;
        if (!lane_all_heats_array_Dimensioned()) return;
        trap.line = 40;
        // The format is taken from the buttons and not from the settings, so what the user sees
        // chosen is what gets written.
        if (Opt_exp_format[1]->isChecked()) {
            Export_CSV_file();
        } else if (Opt_exp_format[2]->isChecked()) {
            Export_New_XML_File();
        }
    });
}

bool Frm_results::Check_Export_Folder() {
    if (Module_dependant::FolderExists(Module_canoe::g_Export_Folder)) return true;
    platform::prompts::message_box("Result export folder not found!");
    return false;
}

namespace {

// The open heat as the exports take it: the window's heat label and the viewer's start
// label (the start time text it would show when the viewer is not loaded).
Result_Export_Heat Export_Heat(const Frm_results& window) {
    const cls_AVI_handler& recording = Module_recording::obj_AVI();
    std::string start_label;
    // The viewer's label comes first, so the file carries the same start time as the screen.
    // Without a viewer the text is built from heat 1's start time, and with no open recording
    // either it stays empty.
    if (const Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>()) {
        start_label = viewer->Label_start_time->text().toStdString();
    } else if (recording.File_open()) {
        start_label = Non_dependant::Display_Mill_Time(recording.Start_local_Mill_Time(1), 0);
    }
    return Result_Export::Gather(recording, window.Lbl_heat->text().toStdString(), start_label);
}

}  // namespace

void Frm_results::Export_CSV_file() {
    Error_Trap trap(Location("Export_CSV_file"));
    trap.run([&] {
        // The message appears only when the exporter reports success; it names g_Export_File,
        // which must be set by then.
        if (Result_CSV_Export::Export_CSV_file(Export_Heat(*this), m_Alt_Export_Name))
            Show_Export_Mess();
    });
}

void Frm_results::Export_New_XML_File() {
    // No trap is set here, so a failure that leaves the exporter travels up to the one in
    // Cmd_export_Click. Another caller would need its own.
    if (Result_XML_Export::Export_New_XML_File(Export_Heat(*this))) Show_Export_Mess();
}

void Frm_results::Show_Export_Mess() {
    Text_export_mess->setPlainText(
        QString::fromStdString("Exported results to file:\r\n" + Module_canoe::g_Export_File));
    // The frame shares its parent with the window's other blocks, so it is raised above them
    // before it is shown. OK takes the focus last, once it is visible, so that the keyboard can
    // close the message.
    Frm_export_mess->raise();
    Frm_export_mess->show();
    Cmd_result_export_OK->setFocus();
}

void Frm_results::Cmd_result_export_OK_Click() {
    Frm_export_mess->hide();
}

void Frm_results::Lbl_export_folder_Click() {
    Error_Trap trap(Location("Lbl_export_folder_Click"));
    trap.run_always([&] {
        trap.line = 10;
        const std::string chosen = Folder_Browser::Choose(this, Module_canoe::g_Export_Folder);
        // An empty answer means that no folder was chosen, and the present one stays. Otherwise
        // the choice is written to the settings first, because Load_Export_Folder reads it back
        // from there to fill the label.
        if (!chosen.empty()) {
            trap.line = 20;
            Module_canoe::g_Export_Folder = chosen;
            Non_dependant::Write_Ini_Value("Canoe", "export_folder", chosen, Ini_Path());
            Load_Export_Folder();
        }
        trap.line = 30;
        Update_capture_folder_Remote();
    });
}

void Frm_results::Load_Export_Folder() {
    Error_Trap trap(Location("Load_Export_Folder"));
    trap.run_always([&] {
        // The default is worked out at every load, even when a folder is stored, since it is
        // passed as an argument.
        Module_canoe::g_Export_Folder = Non_dependant::Read_Ini_Value(
            "Canoe", "export_folder", Ini_Path(), Default_Export_Folder());
        mTrace::Trace("*Temp_folder = " + Module_canoe::g_Export_Folder);
        const QString folder = QString::fromStdString(Module_canoe::g_Export_Folder);
        Lbl_export_folder->setText(folder);
        // The label is narrow, so the tool tip gives the whole path when the text is cut off.
        Lbl_export_folder->setToolTip(folder);
        // Has to follow setText, because the drive kind is worked out from the label's text and
        // not from g_Export_Folder.
        Update_capture_folder_Remote();
    });
}

void Frm_results::Update_capture_folder_Remote() {
    // When the lookup has no text to give, the box keeps what it showed before.
    if (const auto text = Folder_Drive_Kind::Text(Lbl_export_folder->text().toStdString()))
        Text_remote->setPlainText(QString::fromStdString(*text));
}

void Frm_results::Opt_exp_format_Click(int16_t Index) {
    Error_Trap trap(Location("Opt_exp_format_Click"));
    trap.run_always([&] {
        Non_dependant::Write_Ini_Value("Canoe", "expformat", std::to_string(Index), Ini_Path());
        // The focus goes back to the viewer, if one is loaded, so that its keys work again after
        // the click.
        if (Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>()) viewer->Set_Focus();
    });
}

void Frm_results::Load_Export_format() {
    Error_Trap trap(Location("Load_Export_format"));
    trap.run_always([&] {
        const std::string stored =
            Non_dependant::Read_Ini_Value("Canoe", "expformat", Ini_Path(), "1");
        // A missing entry reads as "1", CSV. Other text, such as "3" or "01", raises an error
        // before a button is touched, so the earlier choice stays checked.
        if (stored != "1" && stored != "2")
            platform::raise_error(platform::vb_err::Subscript_out_of_range);
        Opt_exp_format[stored == "1" ? 1 : 2]->setChecked(true);
    });
}
