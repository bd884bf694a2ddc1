// The marathon window's frame: its controls and menus, load and unload, the selection of
// rows and the editing of the table.
#include "marathon/Form_Kestrova_marathon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalBlocker>
#include <filesystem>

#include "core/End_Program.h"
#include "core/Error_Trap.h"
#include "core/Form_Kestrova_Full_Startup.h"
#include "core/Form_Metrics.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_dependant.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_keys.h"
#include "core/Non_dependant_texts.h"
#include "core/Non_dependant_times.h"
#include "core/Non_dependant_windows.h"
#include "core/Screen_Fit.h"
#include "core/Widget_Colours.h"
#include "core/Window_Position.h"
#include "core/Window_Registry.h"
#include "core/mTrace.h"
#include "marathon/Frm_Kestrova_Marathon_settime.h"
#include "marathon/Marathon_Heat_Number.h"
#include "marathon/Marathon_Window_Hooks.h"
#include "platform/prompts.h"
#include "platform/vb_error.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Modes.h"

namespace {

// Positions are in twips, relative to the Classes frame. Row r starts at 720 + 360 * r, so row 0
// is at 720 and row 29 at 11160; that last row ends at 11520, inside the frame's height of 11775.
constexpr int Row_Top = 720;
constexpr int Row_Step = 360;
// The two colours carry the selection itself, as there is no separate list of selected rows.
// Row_Selected compares a box with Unselected_Colour, so a box painted in some third colour would
// count as selected.
const QColor Selected_Colour(0x80, 0xFF, 0x80);
const QColor Unselected_Colour(0xFF, 0xFF, 0xFF);

std::string Location(std::string_view procedure) {
    return std::string(procedure) + " of Form Form_Kestrova_marathon";
}

// A handler connected to a control: no failure leaves it.
template <class Body>
void handled(std::string_view procedure, Body&& body) {
    Error_Trap(Location(procedure)).run_always(std::forward<Body>(body));
}

// Works on a copy of the box's palette and replaces the Base role alone, so the text colour and
// the other roles stay. Row_Selected reads the same role back.
void Set_Background(QLineEdit& box, QColor colour) {
    QPalette colours = box.palette();
    colours.setColor(QPalette::Base, colour);
    box.setPalette(colours);
}

QString qtext(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// The file receives this window as its table while no box exists yet; the boxes come from
// make_controls. The order in the body matters: make_controls parents its widgets to client_, and
// connect_rows needs the finished boxes.
Form_Kestrova_marathon::Form_Kestrova_marathon() : client_(new QWidget(this)), file_(*this) {
    // A sizable tool window without minimise and maximise buttons, not in the taskbar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle("Kestrova marathon");
    // The 30 rows are taller than a 768-pixel screen: the window scrolls its content.
    Screen_Fit::Scroll_Content(*this, client_);
    setFont(sans_serif(9.75, true));
    make_controls();
    make_menus();
    // The boxes got their design texts when they were constructed, before this connection, so
    // those texts run no change handler and are not taken for edits.
    connect_rows();
    // The design size; the window can be made larger or smaller (smaller scrolls).
    const QSize design(Twips_To_Pixels(6645), Twips_To_Pixels(1320 + 11775));
    // The height is the Classes frame's top plus its height, 1320 + 11775 = 13095 twips, which is
    // 873 pixels at 15 twips a pixel. As a minimum size it keeps the content whole when the window
    // is smaller, so the window scrolls instead of squeezing the rows.
    client_->setMinimumSize(design);
    // The menu bar takes its height from the window, not from the scrolled content, so it is added
    // here. Its size hint counts the menus, which is why make_menus runs first.
    Screen_Fit::Resize_Within_Screen(*this, design + QSize(0, menuBar()->sizeHint().height()));
    // Shown beside the capture window or the viewer, it leaves their controls free.
    Window_Position::Keep_Controls_Free(*this);
}

Form_Kestrova_marathon::~Form_Kestrova_marathon() = default;

// Builds the widgets in twips. Children of a group box are placed relative to that box, the others
// relative to client_. The Qt parents own and delete them; the pointer members only refer to them.
void Form_Kestrova_marathon::make_controls() {
    Text_racename = new QLineEdit("Name of race", client_);
    Text_racename->setGeometry(twips(120, 120, 3855, 375));

    Label_PC_time = Bordered(new QLabel("00:00:00", client_));
    Label_PC_time->setGeometry(twips(4080, 120, 1335, 495));
    Label_PC_time->setFont(sans_serif(13.5, true));
    Set_Text_Colour(*Label_PC_time, QColor(0, 0, 255));

    Cmd_start = new QPushButton("Start", client_);
    Cmd_start->setGeometry(twips(5520, 120, 800, 375));
    Cmd_stop = new QPushButton("Stop", client_);
    Cmd_stop->setGeometry(twips(5520, 560, 800, 375));
    // A child hidden explicitly stays hidden when its parent is shown; without this call the
    // button would appear with the window.
    Cmd_stop->hide();

    Frame_Kestrova_data = new QGroupBox("Front office data folder", client_);
    Frame_Kestrova_data->setGeometry(twips(120, 600, 6375, 615));
    Label_fodf = Bordered(new QLabel(Frame_Kestrova_data));
    Label_fodf->setGeometry(twips(120, 240, 615, 300));
    Label_fodf->setToolTip("Name of folder");
    Label_fodf_status = Bordered(new QLabel(Frame_Kestrova_data));
    Label_fodf_status->setGeometry(twips(840, 240, 3375, 300));
    Label_fodf_status->setToolTip("Location of folder");
    Label_lastmodified = Bordered(new QLabel(Frame_Kestrova_data));
    Label_lastmodified->setGeometry(twips(4320, 240, 1815, 300));
    Label_lastmodified->setToolTip("File last modified");

    Frame_classes = new QGroupBox("Classes", client_);
    Frame_classes->setGeometry(twips(0, 1320, 6375, 11775));
    Label_heats =
        new QLabel("Heat          name                     started    elapsed", Frame_classes);
    Label_heats->setGeometry(twips(240, 240, 5895, 375));
    Label_heats->setFont(sans_serif(12, true));

    for (int16_t row = 0; row < Row_Count; ++row) {
        const int top = Row_Top + Row_Step * row;
        Text_heat[row] = new QLineEdit(Frame_classes);
        Text_heat[row]->setGeometry(twips(120, top, 615, 360));
        Text_heat_name[row] = new QLineEdit(Frame_classes);
        Text_heat_name[row]->setGeometry(twips(960, top, 2800, 360));
        Text_start[row] = new QLineEdit("00:00:00", Frame_classes);
        Text_start[row]->setGeometry(twips(3840, top, 1095, 330));
        Label_heat_elapsed[row] = Bordered(new QLabel("00:00:00", Frame_classes));
        Label_heat_elapsed[row]->setGeometry(twips(5040, top, 975, 330));
        Label_heat_elapsed[row]->setAlignment(row >= 28 ? Qt::AlignLeft | Qt::AlignVCenter
                                                        : Qt::AlignRight | Qt::AlignVCenter);
        Set_Text_Colour(*Label_heat_elapsed[row], QColor(0, 0, 255));
        // The white is set explicitly instead of being left to the desktop's style, since
        // Row_Selected tests for exactly this colour and a themed background would make the row
        // look selected.
        Set_Background(*Text_heat[row], Unselected_Colour);
        Set_Background(*Text_heat_name[row], Unselected_Colour);
    }

    Shape_circle = new Circle_Shape(QColor(255, 0, 0), client_);
    Shape_circle->setGeometry(twips(4920, 720, 375, 255));
    Shape_circle->hide();

    // The ticks come through the event loop, the first about a second after the start, when the
    // controls the clock writes to have been made.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1->start();

    // The lambda drops the text that the signal carries; the handler reads the box itself.
    connect(Text_racename, &QLineEdit::textChanged, this, [this] { Text_racename_Change(); });
    connect(Cmd_start, &QPushButton::clicked, this, [this] { Cmd_start_Click(); });
    connect(Cmd_stop, &QPushButton::clicked, this, [this] { Cmd_stop_Click(); });
    // Labels and a plain group box give no usable click signal, so their mouse presses are caught
    // in eventFilter.
    for (QObject* clickable : std::initializer_list<QObject*>{Label_fodf, Label_fodf_status,
                                                              Label_heats, Frame_classes}) {
        clickable->installEventFilter(this);
    }
}

// The Debug menu is built in every run; Form_Load decides later, through its menuAction, whether
// it is visible.
void Form_Kestrova_marathon::make_menus() {
    menu_form = menuBar()->addMenu("Form");
    item_create_marathon_file = menu_form->addAction("Create marathon file");
    item_rename_result_file = menu_form->addAction("Rename marathon result file");
    item_rename_result_file->setVisible(false);
    item_copy_xml = menu_form->addAction("Copy recent xml file from front office");
    menu_debug = menuBar()->addMenu("Debug");
    item_dump_xml = menu_debug->addAction("Dump XML");
    item_end = menu_debug->addAction("End");

    connect(item_create_marathon_file, &QAction::triggered, this,
            [this] { item_create_marathon_file_Click(); });
    connect(item_rename_result_file, &QAction::triggered, this,
            [this] { item_rename_result_file_Click(); });
    connect(item_copy_xml, &QAction::triggered, this, [this] { item_copy_xml_Click(); });
    connect(item_dump_xml, &QAction::triggered, this, [this] { item_dump_xml_Click(); });
    connect(item_end, &QAction::triggered, this, [this] { item_end_Click(); });
}

// Each lambda copies its row number, so one handler serves all 30 boxes of a column. Handlers get
// the row counted from 0, while the file and Select_Heat count heats from 1. The event filter adds
// the mouse, key and focus events the change signal does not cover.
void Form_Kestrova_marathon::connect_rows() {
    for (int16_t row = 0; row < Row_Count; ++row) {
        connect(Text_heat[row], &QLineEdit::textChanged, this,
                [this, row] { Text_heat_Change(row); });
        connect(Text_heat_name[row], &QLineEdit::textChanged, this,
                [this, row] { Text_heat_name_Change(row); });
        connect(Text_start[row], &QLineEdit::textChanged, this,
                [this, row] { Text_start_Change(row); });
        Text_heat[row]->installEventFilter(this);
        Text_heat_name[row]->installEventFilter(this);
        Text_start[row]->installEventFilter(this);
    }
}

// Compares addresses within one column, so the caller learns both the row and the kind of box. Any
// other object gives -1, and for that reason callers test for >= 0.
int16_t Form_Kestrova_marathon::row_of(const std::array<QLineEdit*, Row_Count>& column,
                                       const QObject* box) const {
    for (int16_t row = 0; row < Row_Count; ++row) {
        if (column[row] == box) return row;
    }
    return -1;
}

// Returning true swallows the event; returning false passes it on to the control. The row boxes
// get their mouse and focus events passed on, because the line edit still has to place its cursor
// and handle its focus.
bool Form_Kestrova_marathon::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (type == QEvent::MouseButtonPress) {
        if (watched == Label_fodf) {
            // The folder is chosen by a left click; other buttons leave it.
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) Label_fodf_Click();
            return true;
        }
        if (watched == Label_fodf_status) {
            Label_fodf_status_Click();
            return true;
        }
        if (watched == Label_heats) {
            Label_heats_Click();
            return true;
        }
        // A press on an elapsed-time label, which the label does not handle, also travels up to
        // this frame. Returning true stops it here; otherwise it could go on to mousePressEvent
        // and run Form_Click as well.
        if (watched == Frame_classes) {
            Frame_classes_Click();
            return true;
        }
        if (const int16_t row = row_of(Text_start, watched); row >= 0) {
            Text_start_MouseDown(row);
        }
        return false;
    }
    // A row is selected on the release. The press has already moved the focus by then, so the box
    // that was left has had its FocusOut and its pending edit has been saved before the selection
    // changes.
    if (type == QEvent::MouseButtonRelease) {
        if (const int16_t row = row_of(Text_heat, watched); row >= 0) Text_heat_Click(row);
        return false;
    }
    if (type == QEvent::KeyPress) {
        // A heat number or name takes no key while there is no marathon file.
        const auto* key = static_cast<QKeyEvent*>(e);
        // Arrow and function keys carry no text and pass. Backspace and Tab carry a control
        // character, so they count as characters here and are refused along with letters and
        // digits.
        const bool character = !key->text().isEmpty();
        if (character && !file_.m_Found_Marathon_file &&
            (row_of(Text_heat, watched) >= 0 || row_of(Text_heat_name, watched) >= 0)) {
            QApplication::beep();
            return true;
        }
        return false;
    }
    // Edits of a heat number or name are saved here, not at each keystroke. The event also comes
    // when another window becomes active, so switching away from the program saves too.
    if (type == QEvent::FocusOut) {
        if (const int16_t row = row_of(Text_heat, watched); row >= 0) {
            Text_heat_LostFocus(row);
        } else if (const int16_t name_row = row_of(Text_heat_name, watched); name_row >= 0) {
            Text_heat_name_LostFocus(name_row);
        }
        return false;
    }
    return QMainWindow::eventFilter(watched, e);
}

// Receives the presses that no child control has handled, such as those on the empty background.
void Form_Kestrova_marathon::mousePressEvent(QMouseEvent* e) {
    Form_Click();
    e->accept();
}

// ---- Load and unload ----

void Form_Kestrova_marathon::Form_Load() {
    // trap.line is set before each step, so that the trap holds the number of the step that was
    // running when an error occurs.
    Error_Trap trap(Location("Form_Load"));
    trap.run([&] {
        trap.line = 10;
        mTrace::Trace("Form_Kestrova_marathon Load_Form");
        trap.line = 20;
        if (!Module_vek_Globals::b_Compiled) Shape_circle->show();
        trap.line = 30;
        Window_Position::Restore(*this);
        trap.line = 40;
        // The data folder comes before the look for the marathon file, and that before the fill of
        // the table, since each step relies on the one before it.
        Check_Marathon_Folder();
        trap.line = 50;
        Check_Marathon();
        trap.line = 60;
        if (file_.m_Found_Marathon_file) {
            Load_Marathon_file();
            Load_Form_Data();
        }
        trap.line = 70;
        // Selects heat 1 even without a marathon file. The click on row 0 further down returns at
        // once in that case, so without this line no row would be selected.
        Select_Heat(1, true);
        trap.line = 80;
        menu_debug->menuAction()->setVisible(!Module_vek_Globals::b_Compiled);
        trap.line = 90;
        Non_dependant::Remove_Close_Menu(*this);
        trap.line = 100;
        load_FO_data_folder();
        trap.line = 110;
        // With a marathon file this goes through the whole click path: the selection is rebuilt
        // from row 0, and an open viewer and the set-time window are brought into line with it.
        Text_heat_Click(0);
        trap.line = 120;
        mTrace::Trace("Form_Kestrova_marathon Load_Form, end");
    });
}

void Form_Kestrova_marathon::Form_Activate() {
    mTrace::Trace("Form_Kestrova_marathon Form_Activate");
    update();
}

// Runs on a real unload and also when closeEvent merely hides the window, so it can run several
// times in the window's life. The hook may be unset and is then skipped.
void Form_Kestrova_marathon::Form_QueryUnload() {
    Error_Trap trap(Location("Form_QueryUnload"));
    trap.run([&] {
        Window_Position::Store(*this);
        if (const auto& unloaded = Marathon_Window_Hooks::Current().Marathon_Unloaded) unloaded();
    });
}

void Form_Kestrova_marathon::closeEvent(QCloseEvent* e) {
    // Only the program's exit (or the Debug menu's End) unloads the window. A close from
    // the title bar or the window manager hides it and leaves marathon mode as an unload
    // would: its place is stored, the capture window's Marathon item is unchecked, and a
    // viewer in marathon mode leaves it, so no start or time goes into a hidden list.
    if (!Module_vek_Globals::b_Exiting && Window_Registry::Find(Form_Name) == this &&
        e->spontaneous()) {
        // An ignored close event leaves the window open and visible, so it has to be hidden
        // separately.
        e->ignore();
        hide();
        Form_QueryUnload();
        Viewer_Modes::Leave_Marathon_Mode();
        return;
    }
    Form_QueryUnload();
    e->accept();
}

void Form_Kestrova_marathon::Check_Marathon_Folder() {
    Error_Trap trap(Location("Check_Marathon_Folder"));
    trap.run([&] {
        const std::string& folder = Module_canoe::g_Data_Folder;
        trap.line = 10;
        if (Module_dependant::FolderExists(folder)) return;
        trap.line = 20;
        // Creates the last folder of the path only. If its parent is missing, create_directory
        // throws, the trap receives the error and the message below is not shown.
        std::filesystem::create_directory(folder);
        trap.line = 30;
        platform::prompts::message_box("Folder " + folder + " Not found, folder was created");
    });
}

void Form_Kestrova_marathon::Check_Marathon() {
    file_.Check_Marathon();
}

// ---- The marathon file ----

void Form_Kestrova_marathon::Create_Marathon_file() {
    // file_ does the work here and in the members that follow. What it writes into the table comes
    // back through the set_ members below, which run no change handler.
    file_.Create_Marathon_file();
}

void Form_Kestrova_marathon::Save_Marathon_File() {
    file_.Save_Marathon_File();
}

void Form_Kestrova_marathon::Load_Marathon_file() {
    file_.Load_Marathon_file();
}

void Form_Kestrova_marathon::Load_Form_Data() {
    file_.Load_Form_Data();
}

void Form_Kestrova_marathon::Create_Kestrova_Marathon_File() {
    file_.Create_Kestrova_Marathon_File();
}

void Form_Kestrova_marathon::item_create_marathon_file_Click() {
    Create_Marathon_file();
}

void Form_Kestrova_marathon::item_dump_xml_Click() {
    handled("item_dump_xml_Click", [&] { file_.Dump_XML(); });
}

void Form_Kestrova_marathon::item_end_Click() {
    handled("item_end_Click", [&] {
        // After the unload only a free function is called and no member is used, as the window may
        // be gone by then.
        Window_Registry::Unload(Form_Name);
        End_Program(0);
    });
}

void Form_Kestrova_marathon::item_rename_result_file_Click() {
    handled("item_rename_result_file_Click", [&] {
        const std::string old_path = Module_canoe::g_Marathon_Results_CSV;
        if (!Module_dependant::FileExists(old_path)) {
            platform::prompts::message_box("Found no result file to rename!");
            return;
        }
        // The stamp goes between the name and its extension: "race.csv" becomes "race", a space,
        // the stamp and ".csv". If the path has no ".csv", rfind returns npos and substr keeps the
        // whole path.
        std::string new_path =
            old_path.substr(0, old_path.rfind(".csv")) + " " + Non_dependant::Now_Stamp() + ".csv";
        // Done before the existence check, so that the check tests the very name the rename uses.
        Non_dependant::Clean_File_Name(new_path);
        // std::filesystem::rename can replace an existing file without notice, so a name already
        // in use is refused first.
        if (std::filesystem::exists(new_path)) {
            platform::raise_error(platform::vb_err::File_already_exists,
                                  "File already exists: " + new_path);
        }
        std::filesystem::rename(old_path, new_path);
        platform::prompts::message_box("Renamed: \r\n" + old_path + "\r\nto : \r\n" + new_path);
    });
}

// ---- The table ----

std::string Form_Kestrova_marathon::race_name() const {
    return Text_racename->text().toStdString();
}

std::size_t Form_Kestrova_marathon::box_capacity() const {
    // Every box of the table keeps the line edit's standard limit.
    return static_cast<std::size_t>(Text_racename->maxLength());
}

void Form_Kestrova_marathon::set_box(QLineEdit& box, const std::string& text) {
    // A text from the file is not an edit: the box's change handler, which writes and
    // saves the file, does not run.
    const QString value = qtext(text);
    // setText moves the cursor to the end and clears the undo history even when the text is the
    // same. Skipping an equal text leaves a box alone while the operator is typing in it.
    if (box.text() == value) return;
    // The box's signals stay blocked until the function returns, and then go back to their earlier
    // state.
    const QSignalBlocker not_an_edit(box);
    box.setText(value);
}

void Form_Kestrova_marathon::set_race_name(const std::string& text) {
    set_box(*Text_racename, text);
}

void Form_Kestrova_marathon::set_heat_number(int16_t row, const std::string& text) {
    // at() throws std::out_of_range for a row outside 0 to 29; a negative row turns into a huge
    // index and is caught as well.
    set_box(*Text_heat.at(row), text);
}

void Form_Kestrova_marathon::set_heat_name(int16_t row, const std::string& text) {
    set_box(*Text_heat_name.at(row), text);
}

void Form_Kestrova_marathon::set_start(int16_t row, const std::string& text) {
    set_box(*Text_start.at(row), text);
}

void Form_Kestrova_marathon::set_start_italic(int16_t row, bool italic) {
    // Changes a copy of the box's font, so size and weight stay. The at() here also checks the row
    // for the unchecked index below.
    QFont font = Text_start.at(row)->font();
    font.setItalic(italic);
    Text_start[row]->setFont(font);
}

bool Form_Kestrova_marathon::Start_Italic(int16_t row) const {
    // The font is itself the record of the running state, upright for running and italic for not
    // running, so restyling the start boxes would change that state.
    return Text_start.at(row)->font().italic();
}

bool Form_Kestrova_marathon::Row_Selected(int16_t row) const {
    // Select_Heat paints the number box and the name box together, so the number box can answer
    // for the row.
    return Text_heat.at(row)->palette().color(QPalette::Base) != Unselected_Colour;
}

// ---- Selection ----

void Form_Kestrova_marathon::Select_Heat(int16_t heat, bool selected) {
    Error_Trap trap(Location("Select_Heat"));
    trap.run([&] {
        // Heats count from 1 to 30, rows from 0 to 29, so heat 30 is row 29. Both 0 and 31 are
        // refused before they could index outside the arrays.
        if (heat < 1 || heat > Row_Count) {
            platform::raise_error(platform::vb_err::Subscript_out_of_range,
                                  "No heat " + std::to_string(heat));
        }
        const QColor colour = selected ? Selected_Colour : Unselected_Colour;
        Set_Background(*Text_heat[heat - 1], colour);
        Set_Background(*Text_heat_name[heat - 1], colour);
        // Set on deselecting too, so Select_Heat(5, false) leaves heat 5 as the one handled last.
        // Other rows keep their colour; clearing them is up to the caller.
        last_Selected_Heat = heat;
    });
}

void Form_Kestrova_marathon::Deselect_all_Heats() {
    Error_Trap trap(Location("Deselect_all_Heats"));
    trap.run([&] {
        for (int16_t row = 0; row < Row_Count; ++row)
            Select_Heat(static_cast<int16_t>(row + 1), false);
        // The loop has left 30 here, the last row it handled; 0 states that no heat is selected.
        last_Selected_Heat = 0;
    });
}

void Form_Kestrova_marathon::Text_heat_Click(int16_t Index) {
    Error_Trap trap(Location("Text_heat_Click"));
    trap.run([&] {
        trap.line = 10;
        if (!file_.m_Found_Marathon_file) return;
        trap.line = 20;
        // Without Ctrl the click replaces the selection, with Ctrl it adds to it. A click on heat
        // 3 and a Ctrl-click on heat 5 leave both green, with 5 as the heat handled last.
        if (!Non_dependant::Ctrl_Down()) Deselect_all_Heats();
        trap.line = 30;
        Select_Heat(static_cast<int16_t>(Index + 1), true);
        trap.line = 40;
        Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>();
        const cls_AVI_handler* recording = Module_recording::obj_AVI_if_made();
        // The viewer's readout uses the heat handled last. Running the slider's scroll handler
        // again at the same position refreshes it for the newly clicked heat.
        if (viewer && recording && recording->File_open()) {
            viewer->SliderPlay_Focus();
            Viewer_Field::Slider_play_Scroll(*viewer);
        }
        trap.line = 50;
        if (viewer && viewer->item_Marathon->isChecked()) Show_Selected_Heat_In_Settime();
    });
}

Marathon_Selected_Heat::Heat Form_Kestrova_marathon::Selected_Heat() const {
    Marathon_Selected_Heat::Heat heat;
    // With no heat selected the caller gets a default Heat, which the set-time window then shows
    // as none.
    if (last_Selected_Heat < 1 || last_Selected_Heat > Row_Count) return heat;
    // The row counts from 0 and the heat from 1: heat 7 reads the boxes at index 6, while the file
    // is asked for heat 7.
    const auto row = static_cast<std::size_t>(last_Selected_Heat - 1);
    heat.heat = last_Selected_Heat;
    heat.listed = file_.m_Found_Marathon_file;
    heat.number = Text_heat[row]->text().toStdString();
    heat.name = Text_heat_name[row]->text().toStdString();
    heat.rows_sharing_number =
        Marathon_Heat_Number::Rows_Sharing(Heat_Numbers(), static_cast<int16_t>(row));
    // A start box the file gives no start keeps what it showed before (its design text, or
    // a start of the list shown before a copy): no start of this heat.
    if (file_.heat_field(last_Selected_Heat, Marathon_File::Heat_Field::heat_start)) {
        heat.start = Text_start[row]->text().toStdString();
    }
    return heat;
}

std::array<std::string, Form_Kestrova_marathon::Row_Count> Form_Kestrova_marathon::Heat_Numbers()
    const {
    std::array<std::string, Row_Count> numbers;
    for (std::size_t row = 0; row < numbers.size(); ++row) {
        numbers[row] = Text_heat[row]->text().toStdString();
    }
    return numbers;
}

void Form_Kestrova_marathon::Show_Selected_Heat_In_Settime() {
    if (last_Selected_Heat < 1 || last_Selected_Heat > Row_Count) return;
    // Form gives a reference, so here the set-time window is brought into being if necessary.
    // Settime_Follows_Table uses Find instead and leaves a window that is not loaded alone.
    Window_Registry::Form<Frm_Kestrova_Marathon_settime>().Show_Heat(Selected_Heat());
}

void Form_Kestrova_marathon::Settime_Follows_Table() {
    if (auto* settime = Window_Registry::Find<Frm_Kestrova_Marathon_settime>()) {
        // Called even when last_Selected_Heat is 0, so that the set-time window drops a heat that
        // is no longer selected.
        settime->Show_Heat(Selected_Heat());
    }
}

void Form_Kestrova_marathon::table_filled() {
    // A fill runs with the boxes' signals blocked, so the change handlers that normally update the
    // set-time window stay silent; this call does it once for the whole table.
    Settime_Follows_Table();
}

void Form_Kestrova_marathon::Form_Click() {
    // Needs a marathon file, unlike the clicks on the frame and the heading, which also clear the
    // row that Form_Load selects without one.
    if (file_.m_Found_Marathon_file) Deselect_all_Heats();
}

void Form_Kestrova_marathon::Frame_classes_Click() {
    Deselect_all_Heats();
}

void Form_Kestrova_marathon::Label_heats_Click() {
    Deselect_all_Heats();
}

// ---- Editing ----

void Form_Kestrova_marathon::Text_heat_Change(int16_t Index) {
    Error_Trap trap(Location("Text_heat_Change"));
    trap.run([&] {
        // The key filter already stops typing without a file, but a text can still arrive another
        // way, such as a paste from the box's context menu.
        if (!file_.m_Found_Marathon_file) {
            platform::prompts::message_box("No Marathon file! (thc)");
            return;
        }
        // Runs at each change: typing 12 stores "1" and then "12" in memory. The disk is written
        // when the box loses the focus.
        file_.set_heat_field(static_cast<int16_t>(Index + 1), Marathon_File::Heat_Field::heat_num,
                             Text_heat[Index]->text().toStdString());
        // The row being edited need not be the selected one, for example after moving with Tab;
        // the set-time window follows the selected heat alone.
        if (Index + 1 == last_Selected_Heat) Settime_Follows_Table();
    });
}

void Form_Kestrova_marathon::Text_heat_LostFocus(int16_t) {
    Error_Trap trap(Location("Text_heat_LostFocus"));
    trap.run([&] {
        // One save writes the whole file, so the row is not needed. Without a marathon file this
        // stays silent, unlike the name box's handler.
        if (file_.m_Found_Marathon_file && file_.Has_Unsaved_Edits()) Save_Marathon_File();
    });
}

void Form_Kestrova_marathon::Text_heat_name_Change(int16_t Index) {
    Error_Trap trap(Location("Text_heat_name_Change"));
    trap.run([&] {
        if (!file_.m_Found_Marathon_file) return;
        file_.set_heat_field(static_cast<int16_t>(Index + 1), Marathon_File::Heat_Field::heat_name,
                             Text_heat_name[Index]->text().toStdString());
        if (Index + 1 == last_Selected_Heat) Settime_Follows_Table();
    });
}

void Form_Kestrova_marathon::Text_heat_name_LostFocus(int16_t) {
    Error_Trap trap(Location("Text_heat_name_LostFocus"));
    trap.run([&] {
        // Leaving a box that was not edited writes nothing; without a marathon file the
        // save says so.
        if (!file_.m_Found_Marathon_file || file_.Has_Unsaved_Edits()) Save_Marathon_File();
    });
}

void Form_Kestrova_marathon::Text_racename_Change() {
    Error_Trap trap(Location("Text_racename_Change"));
    trap.run([&] {
        if (!file_.m_Found_Marathon_file) return;
        file_.set_event_name(Text_racename->text().toStdString());
        // The race name box has no focus handler, so each change is saved at once.
        Save_Marathon_File();
    });
}

void Form_Kestrova_marathon::Text_start_Change(int16_t Index) {
    Error_Trap trap(Location("Text_start_Change"));
    trap.run([&] {
        if (!file_.m_Found_Marathon_file) return;
        trap.line = 10;
        // The text is stored as typed, without a check of its format, so a half-typed time reaches
        // the file as well.
        file_.set_heat_field(static_cast<int16_t>(Index + 1), Marathon_File::Heat_Field::heat_start,
                             Text_start[Index]->text().toStdString());
        trap.line = 20;
        // The save has to come before the load: loading first would bring back the file's old
        // content and lose the edit.
        Save_Marathon_File();
        trap.line = 30;
        Load_Marathon_file();
        trap.line = 40;
        // Comes after the reload because Selected_Heat asks the file whether the heat has a start
        // before it reads the box.
        if (Index + 1 == last_Selected_Heat) Settime_Follows_Table();
    });
}
