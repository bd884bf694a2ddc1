#include "marathon/Frm_Kestrova_Marathon_settime.h"

#include <QCloseEvent>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "core/Error_Trap.h"
#include "core/Form_Metrics.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_dependant.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_windows.h"
#include "core/Widget_Colours.h"
#include "core/Window_Position.h"
#include "core/Window_Registry.h"
#include "core/mTrace.h"
#include "marathon/Form_Kestrova_marathon.h"
#include "marathon/Marathon_Clock.h"
#include "marathon/frm_dualentry.h"
#include "platform/clock.h"
#include "platform/file_rename.h"
#include "platform/prompts.h"
#include "recording/obj_AVI.h"
#include "version.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Modes.h"

namespace {

std::string Settime_Location(std::string_view procedure) {
    return std::string(procedure) + " of Form Frm_Kestrova_Marathon_settime";
}

QLabel* Blue_Label(const char* text, QWidget* parent, QRect place, double points,
                   bool right = true) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setFont(sans_serif(points, true));
    Set_Text_Colour(*label, QColor(0, 0, 255));
    label->setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return label;
}

QGroupBox* Frame(const char* caption, QWidget* parent, QRect place, double points) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setGeometry(place);
    frame->setFont(sans_serif(points, true));
    return frame;
}

std::string Without_Leading_Blanks(const QString& text) {
    std::string value = text.toStdString();
    value.erase(0, value.find_first_not_of(' '));
    return value;
}

// A header value of the recording object, or an empty text when it has none (no
// recording opened since the program started).
template <class Read>
std::string Recording_Value(Read read) {
    try {
        return read(Module_recording::obj_AVI());
    } catch (const std::exception&) {
        return {};
    }
}

// The viewer's field label, or an empty text while the viewer is not loaded.
std::string Field_Label_Text() {
    const Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>();
    return viewer ? viewer->Lbl_frameno->text().toStdString() : std::string();
}

// The heat selected in the marathon window; none while that window is not loaded.
Marathon_Selected_Heat::Heat Selected_Heat() {
    const auto* marathon = Window_Registry::Find<Form_Kestrova_marathon>();
    return marathon ? marathon->Selected_Heat() : Marathon_Selected_Heat::Heat{};
}

// False, after saying why, while no time can be set for the heat selected in the marathon
// window: none is selected (a click on the window's background, its Classes frame or its
// column heading cleared the selection), or the heat has no start time of day. The elapsed
// time on show is then not the heat's, and the labels may name another heat.
bool Time_Can_Be_Set(const Marathon_Selected_Heat::Heat& heat) {
    const auto refusal = Marathon_Selected_Heat::Refusal(heat);
    if (refusal) platform::prompts::message_box(*refusal);
    return !refusal;
}

int32_t Whole_Number(const std::string& text) {
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

Frm_Kestrova_Marathon_settime::Frm_Kestrova_Marathon_settime() {
    // A fixed tool window without minimise and maximise buttons, not in the taskbar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("Kestrova Marathon set time");
    setFont(sans_serif(9.75, true));
    make_controls();
    setFixedSize(Twips_To_Pixels(5865), Twips_To_Pixels(3390));
    // It stays on top of the windows it works with: it opens where it hides none of the
    // marathon window's controls where the screen has room, and as little as it can of the
    // viewer's.
    Window_Position::Keep_Controls_Free(*this, {std::string(Form_Kestrova_marathon::Form_Name)});
}

Frm_Kestrova_Marathon_settime::~Frm_Kestrova_Marathon_settime() = default;

void Frm_Kestrova_Marathon_settime::make_controls() {
    Frame_heatID = Frame("Heat ID", this, twips(120, 0, 855, 615), 8.25);
    Lbl_heatID = Blue_Label("123", Frame_heatID, twips(120, 240, 615, 255), 12);
    Frame_heat_name = Frame("Heat name", this, twips(1320, 0, 4095, 615), 8.25);
    Lbl_heatname = Blue_Label("", Frame_heat_name, twips(120, 240, 3855, 300), 12, false);
    Frame_start = Frame("Start time", this, twips(120, 720, 1455, 615), 9.75);
    Label_starttime = Blue_Label("11:22:33", Frame_start, twips(120, 240, 1095, 255), 12);
    Frame_heattime = Frame("Heat time", this, twips(1680, 720, 1815, 615), 9.75);
    Label_heattime = Blue_Label("11:22:33,44", Frame_heattime, twips(120, 240, 1575, 255), 12);
    Command_XML = new QPushButton("Set time", this);
    Command_XML->setGeometry(twips(3600, 840, 1215, 495));
    Frame_elapsed = Frame("Elapsed time", this, twips(120, 1440, 2535, 975), 9.75);
    Label_elapsed = Blue_Label("00:00:00,00", Frame_elapsed, twips(120, 360, 2175, 495), 18);
    Label_elapsed->setFrameShape(QFrame::Box);
    Label_num_competitors = Blue_Label("234 entries", this, twips(3360, 1680, 1455, 375), 9.75);
    Label_num_competitors->setFrameShape(QFrame::Box);
    Frame_competitor = Frame("Competitor", this, twips(3360, 2160, 1455, 975), 9.75);
    Text_kanoe_num = new QLineEdit(Frame_competitor);
    Text_kanoe_num->setGeometry(twips(120, 360, 1095, 420));
    Text_kanoe_num->setFont(sans_serif(18, true));
    Text_kanoe_num->setAlignment(Qt::AlignRight);
    Command_close = new QPushButton("Close result file", this);
    Command_close->setGeometry(twips(120, 2640, 1215, 495));
    Command_close->setToolTip("Closes the current result file");
    // Wide enough for its caption in the font this system has.
    Command_close->resize(std::max(Command_close->width(), Command_close->sizeHint().width()),
                          Command_close->height());

    connect(Command_XML, &QPushButton::clicked, this, [this] { Command_XML_Click(); });
    connect(Command_close, &QPushButton::clicked, this, [this] { Command_close_Click(); });
}

std::string Frm_Kestrova_Marathon_settime::Temp_File_Path() {
    return Module_canoe::g_Data_Folder + "/KestrovaMarathon_Temp.xml";
}

std::string Frm_Kestrova_Marathon_settime::Closed_File_Path(int year, int month, int day, int hour,
                                                            int minute, int second) {
    char digits[40];
    std::snprintf(digits, sizeof digits, "%02d%02d%02d%02d%02d%02d", year % 100, month, day, hour,
                  minute, second);
    return Module_canoe::g_Data_Folder + "/MarathonResults" + digits + " .xml";
}

// ---- Load and unload ----

void Frm_Kestrova_Marathon_settime::Form_Load() {
    if (Module_vek_Globals::b_Exiting) return;
    Window_Position::Restore(*this);
    Non_dependant::Remove_Close_Menu(*this);
    Check_For_Existing_Result_File();
    Update_Num_Entries();
}

void Frm_Kestrova_Marathon_settime::Form_QueryUnload() {
    Error_Trap(Settime_Location("Form_QueryUnload")).run([&] { Window_Position::Store(*this); });
}

void Frm_Kestrova_Marathon_settime::closeEvent(QCloseEvent* e) {
    // The Close command is gone, but a window manager may show a close box all the same
    // (openbox does). Only the program's exit unloads the window; a close from the title
    // bar or Alt+F4 leaves marathon mode as the marathon window's close does: the window's
    // place is stored and a viewer in marathon mode leaves it, which hides this window and
    // the marathon window and shows the result window again. No time is set from a hidden
    // window.
    if (!Module_vek_Globals::b_Exiting && e->spontaneous()) {
        e->ignore();
        hide();
        Form_QueryUnload();
        Viewer_Modes::Leave_Marathon_Mode();
        return;
    }
    Form_QueryUnload();
    e->accept();
}

// ---- The result file ----

void Frm_Kestrova_Marathon_settime::Check_For_Existing_Result_File() {
    const std::string path = Temp_File_Path();
    if (Module_dependant::FileExists(path)) {
        obj_Marathon_Result.Load_Existing_XML(path);
        obj_Marathon_Result.XML_Filename(path);
        if (obj_Marathon_Result.Document().document_element()) {
            platform::prompts::message_box(
                "Loaded existing Marathon results file\r\n" +
                std::to_string(obj_Marathon_Result.Count_Competitor_Nodes()) +
                " Competitor entries");
            return;
        }
        // A file that cannot be read is set aside whole, never written over, and the race
        // goes on in a new file.
        const auto t = platform::clock::now();
        char stamp[40];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day,
                      t.hour, t.minute, t.second);
        const std::string kept = path + ".damaged-" + stamp;
        platform::rename_no_replace(path, kept);
        mTrace::Trace("*Check_For_Existing_Result_File: damaged result file kept as " + kept);
        Initialize_Result_File();
        platform::prompts::message_box(
            "The Marathon results file could not be read: " + path + "\r\nIt is kept as " + kept +
                "\r\nCreated a new Marathon result file",
            platform::prompts::Buttons::OK, platform::prompts::Icon::Exclamation);
        return;
    }
    Initialize_Result_File();
    platform::prompts::message_box("Created a new Marathon result file");
}

void Frm_Kestrova_Marathon_settime::Initialize_Result_File() {
    Class_Kestrova_result_XML& file = obj_Marathon_Result;
    file.Initialize_DOM();
    file.XML_Filename(Temp_File_Path());
    file.Capture_Host(Recording_Value([](cls_AVI_handler& r) { return r.Computer_name(); }));
    file.Backoffice_Host(Module_vek_Globals::g_Computer_Name);
    file.EventName(Recording_Value([](cls_AVI_handler& r) { return r.Event_name(); }));
    file.RaceType("marathon");
    file.Set_Comment("XML file containg Kestrova result data for marathon race. Produced by : " +
                     Module_vek_Globals::g_Program_Name + " " +
                     Module_vek_Globals::Program_version +
                     " Compiled at : " + kestrova_version::compile_date);
    file.Serialize();
}

void Frm_Kestrova_Marathon_settime::Update_Num_Entries() {
    Label_num_competitors->setText(QString::number(obj_Marathon_Result.Count_Competitor_Nodes()) +
                                   " entries");
}

// ---- Entries ----

void Frm_Kestrova_Marathon_settime::Command_XML_Click() {
    Error_Trap trap(Settime_Location("Command_XML_Click"));
    trap.run_always([&] {
        trap.line = 10;
        const std::string competitor = Text_kanoe_num->text().toStdString();
        if (competitor.empty()) {
            platform::prompts::message_box("No competitor entered!");
            return;
        }
        if (!Time_Can_Be_Set(Selected_Heat())) return;
        trap.line = 20;
        if (Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>();
            viewer && viewer->isVisible()) {
            viewer->SliderPlay_Focus();
        }
        trap.line = 30;
        std::string earlier_file;
        int32_t earlier_field = 0;
        obj_Marathon_Result.Read_Competitor_node(Lbl_heatID->text().toStdString(), competitor,
                                                 earlier_file, earlier_field);
        trap.line = 40;
        if (!earlier_file.empty()) {
            m_Earlier_File = earlier_file;
            m_Earlier_Field = earlier_field;
            Handle_Duplicate_Entry();
            return;
        }
        trap.line = 50;
        Add_Marathon_XML();
        trap.line = 60;
        obj_Marathon_Result.Serialize();
        trap.line = 70;
        Update_Num_Entries();
    });
}

void Frm_Kestrova_Marathon_settime::Add_Marathon_XML() {
    const std::string heat = Lbl_heatID->text().toStdString();
    obj_Marathon_Result.Create_Heat_node(heat, Lbl_heatname->text().toStdString(),
                                         Without_Leading_Blanks(Label_starttime->text()));
    obj_Marathon_Result.Create_Result_Node(heat);
    obj_Marathon_Result.Create_Competitor_Node(
        heat, Text_kanoe_num->text().toStdString(), Without_Leading_Blanks(Label_elapsed->text()),
        "", "", Module_recording::obj_AVI().File_name(), Field_Label_Text());
}

void Frm_Kestrova_Marathon_settime::Show_Heat(const Marathon_Selected_Heat::Heat& heat) {
    Lbl_heatID->setText(QString::fromStdString(heat.heat ? heat.number : std::string()));
    Lbl_heatname->setText(QString::fromStdString(heat.heat ? heat.name : std::string()));
    Label_heattime->clear();
    Label_elapsed->clear();
    if (!Marathon_Selected_Heat::Start_Seconds(heat)) {
        Label_starttime->clear();
        return;
    }
    Label_starttime->setText(QString::fromStdString(heat.start));
    Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>();
    const cls_AVI_handler* recording = Module_recording::obj_AVI_if_made();
    if (viewer && viewer->item_Marathon->isChecked() && recording && recording->File_open()) {
        Viewer_Field::Update_Marathon_Time(*viewer);
    }
}

bool Frm_Kestrova_Marathon_settime::Override_Result() {
    return obj_Marathon_Result.Override_Competitor_Node(
        Lbl_heatID->text().toStdString(), Text_kanoe_num->text().toStdString(),
        Label_elapsed->text().toStdString(), "", "", Module_recording::obj_AVI().File_name(),
        Field_Label_Text());
}

void Frm_Kestrova_Marathon_settime::Handle_Duplicate_Entry() {
    frm_dualentry& dialog = Window_Registry::Form<frm_dualentry>();
    // Above this window, which stays on top.
    platform::prompts::keep_above_windows_on_top(dialog);
    dialog.exec();
}

// ---- The earlier entry in the viewer ----

void Frm_Kestrova_Marathon_settime::Show_Field(const std::string& path, int32_t field) {
    Module_recording::obj_AVI().Open_File(path);
    if (Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>()) {
        // A field outside the slider's range is taken as its nearest end.
        viewer->Slider_PLAY->setValue(field);
        Viewer_Field::Slider_play_Scroll(*viewer);
    }
}

void Frm_Kestrova_Marathon_settime::See_Previous() {
    m_Current_File = Module_recording::obj_AVI().File_name();
    m_Current_Field = Whole_Number(Field_Label_Text());
    Show_Field(m_Earlier_File, m_Earlier_Field);
}

void Frm_Kestrova_Marathon_settime::See_Current() {
    if (Module_vek_Globals::b_Exiting) return;
    Show_Field(m_Current_File, m_Current_Field);
}

// ---- Closing the result file ----

void Frm_Kestrova_Marathon_settime::Command_close_Click() {
    Error_Trap trap(Settime_Location("Command_close_Click"));
    trap.run_always([&] {
        trap.line = 10;
        obj_Marathon_Result.lastFile("true");
        obj_Marathon_Result.Serialize();
        trap.line = 20;
        const auto t = platform::clock::now();
        const std::string closed =
            Closed_File_Path(t.year, t.month, t.day, t.hour, t.minute, t.second);
        try {
            platform::rename_no_replace(Temp_File_Path(), closed);
        } catch (...) {
            // The entries stay in the file of the running race, which goes on as before.
            obj_Marathon_Result.lastFile("false");
            obj_Marathon_Result.Serialize();
            throw;
        }
        trap.line = 30;
        Initialize_Result_File();
        trap.line = 40;
        Update_Num_Entries();
        trap.line = 50;
        platform::prompts::message_box("The result file is now closed");
    });
}

// ---- The older writers ----

std::optional<Marathon_Older_Writers::Entry> Frm_Kestrova_Marathon_settime::Older_Entry() const {
    const Marathon_Selected_Heat::Heat heat = Selected_Heat();
    if (!Time_Can_Be_Set(heat)) return std::nullopt;
    const Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>();
    return Marathon_Older_Writers::Entry{.heat_ID = heat.number,
                                         .heat_name = heat.name,
                                         .competitor = Text_kanoe_num->text().toStdString(),
                                         .elapsed_time = Label_elapsed->text().toStdString(),
                                         .video_file = Module_recording::obj_AVI().File_name(),
                                         .video_frame = viewer ? viewer->Slider_PLAY->value() : 0,
                                         .set_time = Marathon_Clock::Time_Of_Day_Text()};
}

void Frm_Kestrova_Marathon_settime::Add_Marathon_CSV_Entry() {
    Error_Trap trap(Settime_Location("Add_Marathon_CSV_Entry"));
    trap.run_always([&] {
        if (Text_kanoe_num->text().isEmpty()) {
            platform::prompts::message_box("No competitor entered!");
            return;
        }
        if (!Module_recording::obj_AVI().File_open()) {
            platform::prompts::message_box("No file open!");
            return;
        }
        const auto entry = Older_Entry();
        if (!entry) return;
        Marathon_Older_Writers::Append_Marathon_CSV_Line(
            Marathon_Older_Writers::Marathon_CSV_Line(*entry));
        if (Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>();
            viewer && viewer->isVisible()) {
            viewer->SliderPlay_Focus();
        }
    });
}

void Frm_Kestrova_Marathon_settime::Add_Marathon_Result() {
    Error_Trap trap(Settime_Location("Add_Marathon_Result"));
    trap.run_always([&] {
        const auto entry = Older_Entry();
        if (!entry) return;
        older_xml_.Add_Marathon_Result(*entry);
    });
}
