// The capture window's frame: its controls, menus, load, unloading and menu items.
#include "capture/Form_capture_multi_file.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>

#include "capture/Frm_fullscreen.h"
#include "capture/Heat_File_Writer.h"
#include "capture/Module_Num_Video_Devices.h"
#include "capture/Module_capture_globals.h"
#include "capture/cls_Capture.h"
#include "core/Error_Trap.h"
#include "core/Event_Name.h"
#include "core/Form_Kestrova_Full_Startup.h"
#include "core/Form_Metrics.h"
#include "core/Module_canoe_Show_About.h"
#include "core/Module_canoe_exit.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_canoe_stop.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Non_dependant_keys.h"
#include "core/Non_dependant_times.h"
#include "core/Non_dependant_waits.h"
#include "core/Play_Start_Sound.h"
#include "core/Widget_Colours.h"
#include "core/Window_Position.h"
#include "core/Window_Registry.h"
#include "core/mTrace.h"
#include "core/vb_conversions.h"
#include "platform/control_box.h"
#include "platform/prompts.h"
#include "recording/cls_AVI_handler.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Neighbours.h"

namespace {

QColor Capture_Blue() {
    return QColor(0, 0, 255);
}

// A bordered, right-aligned blue label of the rows.
QLabel* Blue_Box(QWidget* parent, const char* tip) {
    auto* label = Bordered(new QLabel(parent));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(sans_serif(12, true));
    label->setToolTip(tip);
    Set_Text_Colour(*label, Capture_Blue());
    return label;
}

// A null tip leaves the button without a tooltip, as the Capture button has none.
QPushButton* Big_Button(QWidget* parent, const char* caption, const char* tip) {
    auto* button = new QPushButton(caption, parent);
    button->setFont(sans_serif(13.5, true));
    if (tip) button->setToolTip(tip);
    return button;
}

}  // namespace

// Builds the controls and menus but starts nothing: camera, box, timer and the frame callback wait
// for Form_Load. The control pointers have no initial value, so nothing may read them before
// make_controls and make_menus have run.
Form_capture_multi_file::Form_capture_multi_file() : client_(new QWidget(this)) {
    setWindowTitle("Kestrova Capture multi-file");
    // Fixed single border, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // As the central widget, client_ lies below the menu bar, so the controls' places count from
    // there and not from the window's top edge.
    setCentralWidget(client_);
    setFont(sans_serif(9.75, true));
    // Made before Heat_Writer and also declared before it. Members are destroyed in reverse order,
    // so the writer goes first, while the recording object still exists.
    obj_Heat_AVI = std::make_unique<cls_AVI_handler>();
    Heat_Writer = std::make_unique<Heat_File_Writer>(*this);
    make_controls();
    make_menus();
    const QRect size = twips(0, 0, 13125, 10005);
    // The menu bar's height is added to the client height. Its size hint counts the menus it
    // holds, so make_menus has to come first.
    setFixedSize(size.width(), size.height() + menuBar()->sizeHint().height());
}

Form_capture_multi_file::~Form_capture_multi_file() {
    // The callback holds a bare pointer to this window. It is cleared first, so that no frame is
    // handed to a window being destroyed, also when the window goes without a closeEvent.
    Module_capture::Capture_Window_DV_event = {};
    // The releases still queued are written while the window, which they report their
    // progress to, is whole; their results go with it.
    Heat_Writer->Wait();
}

// Creates the controls outside the rows, then the three rows and the test panel. From top to
// bottom the places leave no overlap: the emergency notice ends at 1740 + 480 = 2220, the first
// row starts at 2280, and the frames-lost line at 8340 ends at 8625, just above the test panel at
// 8640.
void Form_capture_multi_file::make_controls() {
    Frame1 = new QGroupBox("Capture folder", client_);
    Frame1->setGeometry(twips(120, 0, 8655, 735));
    Lbl_capture_folder = Bordered(new QLabel(Frame1));
    Lbl_capture_folder->setGeometry(twips(120, 240, 8295, 375));
    Lbl_capture_folder->setFont(sans_serif(12, true));
    Lbl_capture_folder->setToolTip("Where to store captured files");
    // A QLabel has no clicked signal, so its mouse release is picked up in eventFilter.
    Lbl_capture_folder->installEventFilter(this);

    Frame_event_name = new QGroupBox("Event name", client_);
    Frame_event_name->setGeometry(twips(120, 840, 5775, 855));
    Text_Event_name = new QLineEdit(Frame_event_name);
    Text_Event_name->setGeometry(twips(120, 240, 5415, 420));
    Text_Event_name->setFont(sans_serif(12, true));
    // editingFinished comes on Enter or when the box loses the focus, so the name is saved once
    // per edit and not at every key.
    connect(Text_Event_name, &QLineEdit::editingFinished, this, [this] { save_event(); });
    // The box shows the event name in use, the one the next New file takes, also when the
    // viewer's or the live window's "Give event name" or an export changed it.
    Module_canoe::Follow_Event_Name(*this, [this](const std::string& name) {
        const QString shown = QString::fromStdString(name);
        // Setting the text anew would move the cursor and drop the selection, so an equal name is
        // left alone. setText does not raise editingFinished, so following a change does not save
        // it again.
        if (Text_Event_name->text() != shown) Text_Event_name->setText(shown);
    });

    Frame_PC_time = new QGroupBox("PC time", client_);
    Frame_PC_time->setGeometry(twips(7200, 960, 1455, 735));
    Label_PC_Time = new QLabel(Frame_PC_time);
    Label_PC_Time->setGeometry(twips(240, 240, 855, 420));
    Label_PC_Time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label_PC_Time->setFont(sans_serif(13.5, true));
    Set_Text_Colour(*Label_PC_Time, Capture_Blue());

    Frame_camera_monitor = new QGroupBox("Camera monitor", client_);
    Frame_camera_monitor->setGeometry(twips(8880, 120, 1935, 1575));
    Picture_DV_arm = new Picture_Box(Frame_camera_monitor);
    Picture_DV_arm->setGeometry(twips(360, 360, 1215, 1095));

    Command_Capture = Big_Button(client_, "Capture", nullptr);
    Command_Capture->setGeometry(twips(11040, 120, 1575, 495));
    // Held from the mouse button's press on it to that button's release, wherever the
    // pointer is then (the button's own released signal comes when the pointer leaves).
    Command_Capture->installEventFilter(this);

    Shape_circle = new Circle_Shape(QColor(255, 0, 0), client_);
    Shape_circle->setGeometry(twips(6120, 1200, 375, 255));
    // Stays hidden until Form_Load decides by b_Compiled.
    Shape_circle->hide();

    Label_emergency = Bordered(new QLabel(client_));
    Label_emergency->setGeometry(twips(120, 1740, 12495, 480));
    Label_emergency->setFont(sans_serif(12, true));
    Label_emergency->setAlignment(Qt::AlignCenter);
    Set_Back_Colour(*Label_emergency, QColor(255, 0, 0));
    Set_Text_Colour(*Label_emergency, Qt::white);
    Label_emergency->hide();

    Label_frames_lost = new QLabel(client_);
    Label_frames_lost->setGeometry(twips(120, 8340, 12495, 285));
    Set_Text_Colour(*Label_frames_lost, QColor(192, 0, 0));
    Label_frames_lost->hide();

    // Only created here; Form_Load starts it and closeEvent stops it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(5000);
    // The clock may lag by up to 5 seconds. The same tick brings the notice in line with
    // b_Emergency_Stop when the flag changed without this window being told.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Update_PC_Time();
        Show_Emergency_State();
    });

    for (int16_t row = 0; row < Rows; ++row) make_row(row);
    make_test_panel();
}

// Builds one heat row. Everything in it is a child or grandchild of Frame_capture[r], which is
// what row_of relies on to find the row of a control.
void Form_capture_multi_file::make_row(int16_t row) {
    const auto r = static_cast<std::size_t>(row);
    // The rows are 2040 apart and 1935 high, which leaves a gap of 105. The last one ends at 6360
    // + 1935 = 8295, above the frames-lost line at 8340. A change of Rows needs a top for each row
    // here.
    const int tops[Rows] = {2280, 4320, 6360};
    auto* frame = new QGroupBox(client_);
    Frame_capture[r] = frame;
    frame->setGeometry(twips(120, tops[r], 12495, 1935));
    frame->setFont(sans_serif(12, true));
    // Labels and group boxes leave their background unpainted by default; with this a background
    // colour in the palette shows. The same goes for the captions and the active labels below.
    frame->setAutoFillBackground(true);

    Lbl_file_name[r] = new QLabel("File name", frame);
    Lbl_file_name[r]->setGeometry(twips(240, 340, 1575, 255));
    Label_filename[r] = Bordered(new QLabel(frame));
    Label_filename[r]->setGeometry(twips(240, 600, 10455, 400));
    Label_filename[r]->setFont(sans_serif(12, true));
    Label_filename[r]->setToolTip("The generated file name for this heat");
    Lbl_heat_ID[r] = new QLabel("Heat ID", frame);
    Lbl_heat_ID[r]->setGeometry(twips(360, 1080, 975, 255));
    Text_Heat_ID[r] = new QLineEdit(frame);
    Text_Heat_ID[r]->setGeometry(twips(240, 1320, 2055, 375));
    Text_Heat_ID[r]->setFont(sans_serif(12, true));
    Text_Heat_ID[r]->setToolTip("Enter Heat ID");
    Command_newFile[r] = Big_Button(frame, "New file", "Initiate a new file for this heat");
    Command_newFile[r]->setGeometry(twips(2400, 1320, 1335, 375));
    Command_start[r] = Big_Button(frame, "Start", "Manual start for this heat");
    Command_start[r]->setGeometry(twips(3840, 1320, 975, 375));
    Command_abort[r] = Big_Button(frame, "Abort", "Manual abort for this heat");
    Command_abort[r]->setGeometry(twips(4920, 1320, 975, 375));
    Lbl_file_size[r] = new QLabel("File size", frame);
    Lbl_file_size[r]->setGeometry(twips(6120, 1050, 1335, 255));
    Label_file_size[r] = Blue_Box(frame, "Indicates captured file size");
    Label_file_size[r]->setGeometry(twips(6120, 1320, 1215, 375));
    Lbl_elapsed_time[r] = new QLabel("Elapsed time", frame);
    Lbl_elapsed_time[r]->setGeometry(twips(7560, 1050, 1455, 255));
    Label_heat_time[r] = Blue_Box(frame, "Elapsed heat time");
    Label_heat_time[r]->setGeometry(twips(7560, 1320, 1335, 375));
    Lbl_start_time[r] = new QLabel("Start time", frame);
    Lbl_start_time[r]->setGeometry(twips(9600, 1050, 1215, 250));
    Label_start_time[r] = Blue_Box(frame, "Heat start time");
    Label_start_time[r]->setGeometry(twips(9000, 1320, 1695, 375));
    // A group box inside the row's frame, so its two labels are two levels below Frame_capture[r].
    Frame_active[r] = new QGroupBox("Active", frame);
    Frame_active[r]->setGeometry(twips(10800, 240, 1575, 1095));
    Frame_active[r]->setAutoFillBackground(true);
    Label_active_start[r] = Bordered(new QLabel("Start", Frame_active[r]));
    Label_active_start[r]->setGeometry(twips(240, 360, 1095, 300));
    Label_active_start[r]->setAlignment(Qt::AlignCenter);
    Label_active_start[r]->setAutoFillBackground(true);
    Label_active_capture[r] = Bordered(new QLabel("Capture", Frame_active[r]));
    Label_active_capture[r]->setGeometry(twips(240, 720, 1095, 300));
    Label_active_capture[r]->setAlignment(Qt::AlignCenter);
    Label_active_capture[r]->setAutoFillBackground(true);
    Command_Finish[r] = Big_Button(frame, "Finish", "Indicate this heat finished");
    Command_Finish[r]->setGeometry(twips(10920, 1440, 1215, 375));
    for (QLabel* label : {Lbl_heat_ID[r], Lbl_file_size[r], Lbl_elapsed_time[r], Lbl_start_time[r],
                          Lbl_file_name[r]}) {
        label->setAutoFillBackground(true);
    }

    // A press on these makes the row the active heat before its own action runs.
    for (QWidget* control : std::initializer_list<QWidget*>{
             frame, Command_newFile[r], Command_start[r], Command_abort[r], Text_Heat_ID[r],
             Label_heat_time[r], Label_start_time[r], Label_file_size[r], Lbl_elapsed_time[r],
             Lbl_start_time[r], Lbl_heat_ID[r], Lbl_file_size[r], Label_filename[r],
             Label_active_capture[r], Label_active_start[r]}) {
        // Command_Finish is not in this list and a button keeps its mouse press to itself, so
        // pressing Finish leaves the active heat as it is.
        control->installEventFilter(this);
    }
    // The mouse press has passed eventFilter before clicked arrives, so the row is already the
    // active heat. A click made from the keyboard brings no mouse press; the row is therefore
    // passed along and not taken from Active_Heat.
    connect(Command_newFile[r], &QPushButton::clicked, this, [this, row] {
        Error_Trap(Location("Command_newFile_Click")).run_always([&] {
            Command_newFile_Click(row);
        });
    });
    connect(Command_start[r], &QPushButton::clicked, this,
            [this, row] { Handle_Start_Event(row); });
    connect(Command_abort[r], &QPushButton::clicked, this, [this, row] {
        mTrace::Trace("Command_abort_Click Index = ", row);
        Handle_Abort(row);
    });
    connect(Command_Finish[r], &QPushButton::clicked, this, [this, row] {
        mTrace::Trace("Command_Finish_Click Index = ", row);
        // Finish is handled by Clear_Heat, with the row of the button and not the active one.
        Error_Trap(Location("Command_Finish_Click")).run_always([&] { Clear_Heat(row); });
    });
}

// Builds the panel hidden; item_test_control_box_Click shows it and has it filled at that moment.
void Form_capture_multi_file::make_test_panel() {
    Frame_Control_box = new QGroupBox("Control Box validation", client_);
    Frame_Control_box->setGeometry(twips(2880, 8640, 7335, 1095));
    Frame_Control_box->hide();
    QWidget* p = Frame_Control_box;
    Label_cb_version = new QLabel("Control Box V1", p);
    Label_cb_version->setGeometry(twips(120, 240, 1800, 255));
    Label_attached = new QLabel("Box not attached", p);
    Label_attached->setGeometry(twips(120, 480, 1800, 255));
    Label_serial = new QLabel(p);
    Label_serial->setGeometry(twips(120, 720, 1800, 255));
    Label_remote = Bordered(new QLabel("Remote", p));
    Label_remote->setGeometry(twips(2040, 240, 855, 300));
    Label_remote->setAlignment(Qt::AlignCenter);
    Label_remote->setAutoFillBackground(true);
    Picture_LED = new Picture_Box(p);
    Picture_LED->setGeometry(twips(2040, 600, 495, 435));
    // The picture has to react to both press and release; eventFilter passes them to
    // Picture_LED_MouseDown and Picture_LED_MouseUp.
    Picture_LED->installEventFilter(this);
    // Two toggles side by side at 3120 and 3840, each with its "on" field above its "off" field.
    for (int i = 0; i < 2; ++i) {
        const auto t = static_cast<std::size_t>(i);
        Frame_toggle[t] = new QGroupBox(p);
        Frame_toggle[t]->setGeometry(twips(3120 + i * 720, 240, 615, 795));
        Shape_on[t] = Bordered(new QLabel("on", Frame_toggle[t]));
        Shape_on[t]->setGeometry(twips(120, 120, 375, 255));
        Shape_off[t] = Bordered(new QLabel("off", Frame_toggle[t]));
        Shape_off[t]->setGeometry(twips(120, 480, 375, 255));
    }
    Label_fig1 = new QLabel("1", p);
    Label_fig2 = new QLabel("2", p);
    Label_fig3 = new QLabel("3", p);
    const std::array<QLabel*, 3> figures{Label_fig1, Label_fig2, Label_fig3};
    // Three buttons at 4680, 5520 and 6360, each below its figure. The last figure ends at 6360 +
    // 840 = 7200, inside the panel's width of 7335.
    for (int i = 0; i < 3; ++i) {
        const auto b = static_cast<std::size_t>(i);
        figures[b]->setGeometry(twips(4680 + i * 840, 240, 840, 255));
        Shape_Button[b] = Bordered(new QLabel(p));
        Shape_Button[b]->setGeometry(twips(4680 + i * 840, 540, 495, 435));
        Shape_Button[b]->setAutoFillBackground(true);
    }
}

void Form_capture_multi_file::make_menus() {
    QMenuBar* bar = menuBar();
    // Adds an item and ties it to a member function without arguments. Qt toggles a checkable item
    // before it sends triggered, so a handler that reads isChecked() sees the new state. A later
    // setChecked() from code does not send triggered and so does not run the handler.
    const auto add = [this](QMenu* menu, const char* caption, QKeySequence keys,
                            void (Form_capture_multi_file::*handler)()) {
        QAction* item = menu->addAction(caption);
        // Items given {} get no shortcut.
        if (!keys.isEmpty()) item->setShortcut(keys);
        connect(item, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return item;
    };
    menu_form = bar->addMenu("Form");
    item_preview = add(menu_form, "Video preview", QKeySequence(Qt::CTRL | Qt::Key_V),
                       &Form_capture_multi_file::item_preview_Click);
    item_preview->setCheckable(true);
    item_test_control_box = add(menu_form, "Test Control Box", QKeySequence(Qt::CTRL | Qt::Key_B),
                                &Form_capture_multi_file::item_test_control_box_Click);
    item_test_control_box->setCheckable(true);
    item_Marathon = add(menu_form, "Marathon", {}, &Form_capture_multi_file::item_Marathon_Click);
    item_Marathon->setCheckable(true);
    item_view_recording =
        add(menu_form, "View recording", {}, &Form_capture_multi_file::item_view_recording_Click);
    // The item and its handler exist, but it does not appear in the menu.
    item_view_recording->setVisible(false);
    item_view_last = add(menu_form, "View last recording", QKeySequence(Qt::CTRL | Qt::Key_L),
                         &Form_capture_multi_file::item_view_last_Click);
    item_restart_camera =
        add(menu_form, "Restart camera", {}, &Form_capture_multi_file::item_restart_camera_Click);
    item_exit = add(menu_form, "Exit", QKeySequence(Qt::CTRL | Qt::Key_X),
                    &Form_capture_multi_file::item_exit_Click);
    // Qt menus do not show the tooltips of their items unless told to. Form_Load needs this for
    // the tip that explains a disabled Marathon item.
    menu_form->setToolTipsVisible(true);

    menu_specials = bar->addMenu("Specials");
    item_stop_camera =
        add(menu_specials, "Stop camera", {}, &Form_capture_multi_file::item_stop_camera_Click);
    item_timing_correction = add(menu_specials, "Timing correction", {},
                                 &Form_capture_multi_file::item_timing_correction_Click);
    menu_help = bar->addMenu("Help");
    item_about = add(menu_help, "About", {}, &Form_capture_multi_file::item_about_Click);
    Menu_debug = bar->addMenu("Debug");
    Item_playpop = add(Menu_debug, "Playpop", {}, &Form_capture_multi_file::Item_playpop_Click);
}

// Brings the window to life in a fixed order: box, place and folder, frame callback, camera, rows
// and texts, timer, then the active row and the notice.
void Form_capture_multi_file::Form_Load() {
    Error_Trap trap(Location("Form_Load"));
    trap.run_always([&] {
        // Marks the step reached. The mark stays when a step fails: a failure while counting the
        // cameras, for example, leaves 40.
        trap.line = 10;
        Menu_debug->menuAction()->setVisible(!Module_vek_Globals::b_Compiled);
        Shape_circle->setVisible(!Module_vek_Globals::b_Compiled);
        // When the program is already ending, the box, the camera and the timer are not started.
        if (Module_vek_Globals::b_Exiting) return;
        trap.line = 20;
        mTrace::Trace_String("Before Set obj_Phidget = New PhidgetInterfaceKit");
        // connect_box has an error trap of its own, apart from this one, so that the load can go
        // on without a box.
        connect_box();
        mTrace::Trace_String("After obj_Phidget.Open");
        trap.line = 30;
        Window_Position::Restore(*this);
        Load_capture_folder();
        Module_vek_Globals::g_DV_Extra_Offset = 12000;
        // Set before Start_Cam, so that the first frame already finds its receiver. closeEvent and
        // the destructor clear it again.
        Module_capture::Capture_Window_DV_event = [this] { DV_event(); };
        trap.line = 40;
        mTrace::Trace_String("*Calling Num_Video_Devices");
        Module_capture::g_DV_Source_Count = Module_Num_Video_Devices::Num_video_devices();
        mTrace::Trace_String("*After Num_Video_Devices");
        // Finding no camera is only reported; the load goes on, so the rows, the menus and Restart
        // camera are still set up.
        if (Module_capture::g_DV_Source_Count == 0)
            platform::prompts::message_box("No camera found!");
        trap.line = 50;
        Start_Cam();
        Module_canoe::b_Draw_Lanes = true;
        Module_canoe::b_Draw_Goalline = true;
        trap.line = 60;
        Arrange_frames();
        Load_Event_name();
        Update_PC_Time();
        Timer1->start();
        // Taken after the camera start and the message box above, so the time they needed does not
        // use up the quiet period of the box that counts from here.
        Load_Tick = Non_dependant::Get_Mill_Tick();
        trap.line = 70;
        menu_specials->menuAction()->setVisible(!Module_vek_Globals::b_Compiled);
        // The marathon window is another part of the program; without it the item waits.
        if (!Viewer_Neighbours::Has_Loader(Viewer_Neighbours::Marathon)) {
            item_Marathon->setEnabled(false);
            item_Marathon->setToolTip("The marathon window is not built yet");
        }
        // Row 0 is chosen once the rows are arranged, so the window opens with a definite active
        // heat.
        Set_Active_heat(0);
        // Shows a stop that was already in force before this window was loaded, without waiting
        // for the first timer tick.
        Show_Emergency_State();
    });
}

void Form_capture_multi_file::connect_box() {
    // The box is made once; a box library that cannot be loaded leaves the window
    // without a box and is reported, and every other function works.
    Error_Trap(Location("Form_Load")).run_always([&] {
        // A second call keeps the existing box and its connections; connecting again would deliver
        // each input twice.
        if (obj_phidget) return;
        obj_phidget = platform::control_box::create_interface_kit();
        using Kit = platform::control_box::Interface_Kit;
        connect(obj_phidget.get(), &Kit::attach, this, [this] { obj_phidget_OnAttach(); });
        connect(obj_phidget.get(), &Kit::detach, this, [this] { obj_phidget_OnDetach(); });
        connect(obj_phidget.get(), &Kit::input_change, this,
                [this](int32_t index, bool state) { obj_phidget_OnInputChange(index, state); });
        // Opened last: an attach reported during or right after the opening already finds its
        // handler connected.
        obj_phidget->open(0);
    });
}

// Runs from closeEvent once the window really closes, not when the close box merely asks for the
// exit.
void Form_capture_multi_file::Form_QueryUnload() {
    Error_Trap(Location("Form_QueryUnload")).run_always([&] { Window_Position::Store(*this); });
}

void Form_capture_multi_file::closeEvent(QCloseEvent* e) {
    // The close box (or Alt+F4) is Form > Exit: the question, then the whole program ends;
    // closing this window alone would leave the program running with no window shown.
    // The exit runs after this event, because it closes this window itself.
    if (e->spontaneous() && !Module_vek_Globals::b_Exiting) {
        // The window stays open for now. If the exit is called off, nothing here has been stopped
        // or stored yet.
        e->ignore();
        // With this window as context, the call is dropped if the window is destroyed before the
        // event loop gets to it.
        QTimer::singleShot(0, this, [] { Module_canoe::Kestrova_exit(); });
        return;
    }
    Form_QueryUnload();
    // Frames are cut off first, then the captures and the timer are stopped, so that nothing
    // starts new work while the files are being finished below.
    Module_capture::Capture_Window_DV_event = {};
    Module_canoe::Stop_all_captures();
    Timer1->stop();
    // The releases still being written and the heats still open go to the disk before the
    // window goes.
    Wait_For_Heat_Files();
    for (std::size_t r = 0; r < Heat_File_Initiated.size(); ++r) {
        // An initiated heat is one still open in its row. Its path is read from Label_filename, so
        // that label must keep the full path for as long as the flag is set.
        if (Heat_File_Initiated[r]) Make_Heat_File_Durable(Label_filename[r]->text().toStdString());
    }
    e->accept();
}

// Lets the marathon window follow this one: minimising hides it, restoring shows it again.
void Form_capture_multi_file::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // The event type is tested first for a reason: setting the font in the constructor already
    // sends a change event here, at a time when make_menus has not yet created item_Marathon.
    if (e->type() != QEvent::WindowStateChange || !item_Marathon->isChecked()) return;
    QWidget* marathon = Viewer_Neighbours::Find(Viewer_Neighbours::Marathon);
    // Find, not Load: minimising must not bring a marathon window into being.
    if (!marathon) return;
    if (isMinimized()) {
        marathon->hide();
    } else if (windowState() == Qt::WindowNoState) {
        marathon->show();
    }
}

// Climbs the parents until it meets a row frame. Label_active_start[1], for example, goes by
// Frame_active[1] to Frame_capture[1] and gives 1.
int16_t Form_capture_multi_file::row_of(QObject* control) const {
    for (QObject* o = control; o; o = o->parent()) {
        for (int16_t row = 0; row < Rows; ++row)
            if (o == Frame_capture[static_cast<std::size_t>(row)]) return row;
    }
    // The top of the parent chain was reached without a row frame, as for Lbl_capture_folder or
    // Picture_LED.
    return -1;
}

// Sees the mouse events of the watched controls before they do. Each path returns false, so the
// control still gets the event and buttons and text boxes work as usual; returning true would
// swallow it.
bool Form_capture_multi_file::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Command_Capture) {
        // Every event of this button is passed on, whatever its type; Capture_Button_Event picks
        // out what it needs.
        Capture_Button_Event(*e);
        return false;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == Picture_LED) {
            Picture_LED_MouseDown();
            return false;
        }
        const int16_t row = row_of(watched);
        // Presses on the capture folder label end here; that control acts on the release.
        if (row < 0) return false;
        const auto r = static_cast<std::size_t>(row);
        if (watched == Label_active_start[r]) {
            // Only with Ctrl held does a click choose the start row alone.
            if (Non_dependant::Ctrl_Down() ||
                (static_cast<QMouseEvent*>(e)->modifiers() & Qt::ControlModifier)) {
                Set_Active_Heat_start(row);
            }
            return false;
        }
        // A label does not accept the press, so Qt offers it to the parents too and it may come
        // here again for the row's frame. Set_Active_heat must therefore bear being called twice
        // with the same row.
        Set_Active_heat(row);
    } else if (e->type() == QEvent::MouseButtonRelease) {
        if (watched == Picture_LED) Picture_LED_MouseUp();
        // The folder click is taken on the release, and only for the left button; the rows react
        // to the press of any button.
        if (watched == Lbl_capture_folder &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            Lbl_capture_folder_Click();
    }
    return false;
}

// ---- Menu items ----

Frm_fullscreen& Form_capture_multi_file::live_window() {
    // A window that is already loaded is returned as it is. Connecting at each call would pile up
    // connections to the same signal.
    if (Frm_fullscreen* loaded = Window_Registry::Find<Frm_fullscreen>()) return *loaded;
    Frm_fullscreen& live = Window_Registry::Form<Frm_fullscreen>();
    // Closing the live window takes the check mark away. setChecked does not send triggered, so
    // item_preview_Click does not run again.
    connect(&live, &Frm_fullscreen::Preview_Unloaded, this,
            [this] { item_preview->setChecked(false); });
    return live;
}

void Form_capture_multi_file::item_preview_Click() {
    Error_Trap(Location("item_preview_Click")).run_always([&] {
        mTrace::Trace_String("item_preview_Click");
        if (item_preview->isChecked()) {
            do_Preview();
        } else if (Frm_fullscreen* live = Window_Registry::Find<Frm_fullscreen>()) {
            // Find, so that unchecking does not load the live window just to hide it.
            live->hide();
        }
    });
}

void Form_capture_multi_file::do_Preview() {
    Error_Trap(Location("do_Preview")).run_always([&] {
        if (item_preview->isChecked()) {
            Frm_fullscreen& live = live_window();
            live.show();
            // Keeps the horizontal place and moves the window to the top edge.
            live.move(live.x(), 0);
            live.item_full_preview->setChecked(true);
            Module_vek_Globals::g_Run_Mode = 1;
        } else {
            Module_vek_Globals::g_Run_Mode = 0;
            if (Frm_fullscreen* live = Window_Registry::Find<Frm_fullscreen>()) live->hide();
        }
    });
}

void Form_capture_multi_file::item_test_control_box_Click() {
    Error_Trap(Location("item_test_control_box_Click")).run_always([&] {
        if (item_test_control_box->isChecked()) {
            Frame_Control_box->show();
            // The panel gets its current values when it appears, not only at the next event of the
            // box.
            Display_Control_Box();
        } else {
            Frame_Control_box->hide();
        }
    });
}

void Form_capture_multi_file::item_Marathon_Click() {
    Error_Trap(Location("item_Marathon_Click")).run_always([&] {
        mTrace::Trace_String("item_Marathon_Click");
        // Loaded for both states of the item. The result may be null, so both branches test it.
        QWidget* marathon = Viewer_Neighbours::Load(Viewer_Neighbours::Marathon);
        if (item_Marathon->isChecked()) {
            if (marathon) marathon->show();
            // The result window gives way to the marathon window, but is not loaded for that.
            if (QWidget* results = Viewer_Neighbours::Find(Viewer_Neighbours::Results))
                results->hide();
        } else if (marathon) {
            marathon->hide();
        }
    });
}

void Form_capture_multi_file::Marathon_Unloaded() {
    // setChecked does not send triggered; otherwise item_Marathon_Click would run and load the
    // window that is just unloading.
    item_Marathon->setChecked(false);
}

void Form_capture_multi_file::Show_Marathon_If_Checked() {
    if (!item_Marathon->isChecked()) return;
    if (QWidget* marathon = Viewer_Neighbours::Load(Viewer_Neighbours::Marathon)) marathon->show();
}

void Form_capture_multi_file::item_view_last_Click() {
    Error_Trap(Location("item_view_last_Click")).run_always([&] {
        mTrace::Trace_String("item_view_last_Click");
        // The order matters: first the captures stop, then the camera events still waiting are
        // dealt with, then the heat files are waited for. Only after that may the viewer open the
        // last recording, or it could meet a file still being written.
        Module_canoe::Stop_all_captures();
        Non_dependant::Flush_DV_events();
        Wait_For_Heat_Files();
        // The viewer is shown before this window hides, so the program does not go without a
        // visible window in between.
        Frm_kanot_2& viewer = Window_Registry::Show<Frm_kanot_2>();
        hide();
        // The side windows of the viewer's mode come with it, placed once this window is
        // gone: the result window, or the marathon windows when the viewer is in marathon
        // mode, also when the opening below is cancelled.
        viewer.Show_Side_Windows(Frm_kanot_2::Side_Place::Keep_Shown);
        viewer.Open_last_File();
    });
}

// Stops and waits as item_view_last_Click does, but opens no recording, and this window stays
// visible beside the viewer.
void Form_capture_multi_file::item_view_recording_Click() {
    Error_Trap(Location("item_view_recording_Click")).run_always([&] {
        Module_canoe::Stop_all_captures();
        Non_dependant::Flush_DV_events();
        Wait_For_Heat_Files();
        Window_Registry::Show<Frm_kanot_2>();
    });
}

void Form_capture_multi_file::item_restart_camera_Click() {
    mTrace::Trace_String("item_restart_camera_Click");
    // The emergency stop holds until the operator restarts the camera here.
    Module_vek_Globals::b_Emergency_Stop = false;
    // The stop flag is already cleared here, so the camera does not start with the emergency stop
    // still set.
    Start_Cam();
    // Takes the notice away at once; the timer would do so only at its next tick, up to 5 seconds
    // later.
    Show_Emergency_State();
}

void Form_capture_multi_file::item_exit_Click() {
    // The same exit as the close box takes, but called directly, since no close event is in
    // progress here.
    Error_Trap(Location("item_exit_Click")).run_always([] { Module_canoe::Kestrova_exit(); });
}

void Form_capture_multi_file::item_stop_camera_Click() {
    Module_canoe::Stop_all_captures();
}

void Form_capture_multi_file::item_timing_correction_Click() {
    Error_Trap(Location("item_timing_correction_Click")).run_always([&] {
        const std::optional<std::string> answer =
            platform::prompts::input_box("Enter new timing correction", "Kestrova timing",
                                         std::to_string(Module_canoe::g_Timing_Correction));
        // Cancelling gives no answer, and the present correction stays.
        if (!answer) return;
        // Only a whole number that fits 32 bits is taken; anything else changes nothing.
        int32_t value = 0;
        // stoll throws for text that does not start with a number and for one too large for long
        // long. The checks below throw as well, so all refusals end in the one message.
        try {
            std::size_t used = 0;
            const long long parsed = std::stoll(*answer, &used);
            // used must cover the whole text: "12ms" reads as 12 with 2 of 4 characters used and
            // is refused. "-15" is taken; 2147483648 is one above INT32_MAX and is refused.
            if (used != answer->size() || parsed < INT32_MIN || parsed > INT32_MAX) throw 0;
            value = static_cast<int32_t>(parsed);
        } catch (...) {
            platform::prompts::message_box(
                "The timing correction must be a whole number of "
                "milliseconds.");
            return;
        }
        // In force at once for the running program; the ini entry written next keeps it on disk.
        Module_canoe::g_Timing_Correction = value;
        Non_dependant::Write_Ini_Value("Settings", "timingcorrection", std::to_string(value),
                                       Module_vek_Globals::g_Ini_Path);
    });
}

void Form_capture_multi_file::item_about_Click() {
    Error_Trap(Location("item_about_Click")).run_always([] {
        mTrace::Trace_String("item_about_Click");
        Module_canoe::Show_About();
    });
}

void Form_capture_multi_file::Item_playpop_Click() {
    Module_canoe::Play_Start_Sound();
}
