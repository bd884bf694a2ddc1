// The result window's frame: its controls, menus, load and closing.
#include "results/Frm_results.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <algorithm>

#include "core/Error_Trap.h"
#include "core/Form_Metrics.h"
#include "core/Module_canoe_exit.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_keys.h"
#include "core/Non_dependant_windows.h"
#include "core/Screen_Fit.h"
#include "core/Widget_Colours.h"
#include "core/Window_Position.h"
#include "core/Window_Registry.h"
#include "core/mTrace.h"
#include "platform/printer.h"
#include "results/Module_canoe_print_globals.h"
#include "results/Module_canoe_result_globals.h"
#include "results/Print_Surface.h"
#include "results/Viewer_Result_List.h"
#include "results/Viewer_Results.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Module_canoe_printer.h"
#include "viewer/Picture_Box.h"

namespace {

constexpr int Row_Top = 2400;
constexpr int Row_Height = 375;

QColor Row_Blue() {
    return QColor(0, 0, 255);
}

}  // namespace

Frm_results::Frm_results() : client_(new QWidget(this)) {
    // Fixed border, no minimise, maximise or close box, no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCentralWidget(client_);
    client_->setMouseTracking(true);
    setMouseTracking(true);
    setFont(sans_serif(12));
    make_controls();
    make_menus();
}

void Frm_results::make_controls() {
    Lbl_event_name = new QLabel(client_);
    Lbl_event_name->setGeometry(twips(0, 120, 2295, 975));
    {
        QFont serif;
        serif.setFamilies({"MS Serif", "Liberation Serif"});
        serif.setStyleHint(QFont::Serif);
        serif.setPointSizeF(12);
        serif.setBold(true);
        Lbl_event_name->setFont(serif);
    }
    Lbl_event_name->setWordWrap(true);
    Lbl_event_name->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    LBL_XID = new QLabel("Heat ID:", client_);
    LBL_XID->setGeometry(twips(0, 1080, 1335, 255));

    Lbl_heat = Bordered(new QLabel(client_));
    Lbl_heat->setGeometry(twips(0, 1440, 2055, 495));
    Lbl_heat->setFont(sans_serif(24));
    Set_Text_Colour(*Lbl_heat, Row_Blue());

    lbl_result_header = new QLabel("      Lane           Time        Delta", client_);
    lbl_result_header->setGeometry(twips(0, 2040, 3855, 375));
    {
        QFont heads = sans_serif(12, true);
        heads.setUnderline(true);
        lbl_result_header->setFont(heads);
    }

    Lbl_result_rank.push_back(
        make_row_label(0, 0, 375, palette().color(QPalette::WindowText), "Label1"));
    Lbl_result_rank[0]->installEventFilter(this);
    Lbl_result_lane.push_back(make_row_label(0, 480, 495, Row_Blue(), "Label2"));
    Lbl_result_time.push_back(make_row_label(0, 1080, 1335, Row_Blue(), "Label3"));
    Lbl_result_delta_time.push_back(make_row_label(0, 2520, 1170, QColor(192, 0, 0), "+1.00.00"));

    Frm_create_time = new QGroupBox("Video file created at:", client_);
    Frm_create_time->setGeometry(twips(3720, 5520, 4695, 855));
    Frm_create_time->hide();
    Lbl_capture_time = Bordered(new QLabel(Frm_create_time));
    Lbl_capture_time->setGeometry(twips(120, 300, 4455, 375));
    Set_Text_Colour(*Lbl_capture_time, Row_Blue());

    Frm_printer = new QGroupBox("Printer", client_);
    Frm_printer->setGeometry(twips(2400, 0, 1935, 1815));
    Opt_printer[0] = new QRadioButton("Preview", Frm_printer);
    Opt_printer[0]->setGeometry(twips(120, 360, 1695, 375));
    Opt_printer[1] = new QRadioButton("Printer", Frm_printer);
    Opt_printer[1]->setGeometry(twips(120, 840, 1695, 855));
    Opt_printer[0]->setChecked(true);

    Frm_time_select = new QGroupBox("Start correction", client_);
    Frm_time_select->setGeometry(twips(0, 7080, 2295, 3135));
    make_correction_controls();

    make_export_controls();

    Picture_preview = new Picture_Box(client_);
    Picture_preview->hide();
    Pict_temp = new Picture_Box(client_);
    Pict_temp->Set_Auto_Size(true);
    Pict_temp->hide();
    Text_temp = new QLineEdit("Text1", client_);
    Text_temp->hide();
}

QLabel* Frm_results::make_row_label(int16_t row, int left, int width, QColor text,
                                    const char* design) {
    QLabel* label = Bordered(new QLabel(design, client_));
    label->setGeometry(twips(left, Row_Top + Row_Height * row, width, Row_Height));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(sans_serif(12, true));
    label->setMouseTracking(true);
    Set_Text_Colour(*label, text);
    return label;
}

void Frm_results::make_menus() {
    menu_form = menuBar()->addMenu("Form");
    item_print_results = menu_form->addAction("Print results");
    item_print = menu_form->addAction("Print single picture");
    item_print_series = menu_form->addAction("Print picture series");
    item_export_results = menu_form->addAction("Export Results");
    item_export_results->setVisible(false);
    item_hide = menu_form->addAction("Hide");
    item_hide->setVisible(false);
    item_clear_all_results = menu_form->addAction("Clear all results");
    item_exit = menu_form->addAction("Exit");
    item_exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

    menu_debug = menuBar()->addMenu("Debug");
    item_do_preview = menu_debug->addAction("Preview");
    // Every preview job opens the preview itself; this item has nothing of its own to do.
    item_do_preview->setEnabled(false);
    item_do_preview->setToolTip("The preview opens at the end of every print job");
    menu_debug->setToolTipsVisible(true);
    item_printer_test = menu_debug->addAction("Printer test");
    item_maped_drive = menu_debug->addAction("Get mapped drive");
    item_test_position = menu_debug->addAction("Test position");
    item_load_results = menu_debug->addAction("Load results");

    connect(item_print_results, &QAction::triggered, this, [this] { item_print_results_Click(); });
    connect(item_print, &QAction::triggered, this, [this] { item_print_Click(); });
    connect(item_print_series, &QAction::triggered, this, [this] { item_print_series_Click(); });
    connect(item_printer_test, &QAction::triggered, this, [this] { item_printer_test_Click(); });
    connect(item_test_position, &QAction::triggered, this, [this] { item_test_position_Click(); });
    for (int16_t index = 0; index < 2; ++index) {
        connect(Opt_printer[index], &QRadioButton::clicked, this,
                [this, index] { Opt_printer_Click(index); });
    }
    connect(item_hide, &QAction::triggered, this, [this] { item_hide_Click(); });
    connect(item_clear_all_results, &QAction::triggered, this,
            [this] { item_clear_all_results_Click(); });
    connect(item_exit, &QAction::triggered, this, [this] { item_exit_Click(); });
    connect(item_load_results, &QAction::triggered, this, [this] { item_load_results_Click(); });
    connect(item_maped_drive, &QAction::triggered, this, [this] { item_maped_drive_Click(); });
}

void Frm_results::Form_Load() {
    mTrace::Trace("*Frm_results, Form_Load, begin");
    if (Module_vek_Globals::b_Exiting) {
        mTrace::Trace("*Frm_results, Form_Load, ending = true");
        return;
    }
    Error_Trap trap(Location("Form_Load"));
    trap.run([&] {
        trap.line = 10;
        Module_canoe::Check_Printer();
        trap.line = 20;
        setWindowTitle("Kestrova Results");
        trap.line = 30;
        Fit_To_Room();
        // Beside the viewer, when the viewer is there; it moves the window again whenever
        // it is shown. The place is the frame's corner (set after the size, so that the
        // title bar, not the window's inside, lies at the top of the screen).
        const Frm_kanot_2* viewer = Window_Registry::Find<Frm_kanot_2>();
        move(viewer ? viewer->frameGeometry().right() + 1 : 0, 0);
        trap.line = 40;
        Create_Result_Objects();
        Clear_Results();
        Viewer_Result_List::Fill_Results();
        trap.line = 50;
        menu_debug->menuAction()->setVisible(!Module_vek_Globals::b_Compiled ||
                                             Non_dependant::Ctrl_Down());
        trap.line = 55;
        Load_Export_format();
        Load_Export_Folder();
        trap.line = 60;
        if (Module_canoe::g_Printer_Count != 0) {
            const auto printer = platform::printer::default_printer();
            const QString name = printer ? printer->printerName() : QString();
            Opt_printer[1]->setText(name.isEmpty() ? QString("Printer") : name);
            Opt_printer[1]->setToolTip({});
            Opt_printer[1]->setEnabled(true);
        } else {
            Opt_printer[1]->setText("No printer");
            Opt_printer[1]->setEnabled(false);
            Opt_printer[0]->setChecked(true);
            Opt_printer[1]->setToolTip("No printer is installed: print jobs go to the preview");
        }
        Module_canoe::b_Print_Preview = Opt_printer[0]->isChecked();
        Handle_Preview();
        trap.line = 70;
        Picture_preview->resize(Twips_To_Pixels(Module_canoe::g_Page_Width),
                                Twips_To_Pixels(Module_canoe::g_Page_Height));
        trap.line = 80;
        const int window_width = Pixels_To_Twips(width());
        Frm_export_mess->setGeometry(twips(50, 3480, window_width - 200, 3015));
        Cmd_result_export_OK->move(Frm_export_mess->width() / 2 - Cmd_result_export_OK->width() / 2,
                                   Cmd_result_export_OK->y());
        Text_export_mess->resize(Twips_To_Pixels(Pixels_To_Twips(Frm_export_mess->width()) - 200),
                                 Text_export_mess->height());
        mTrace::Trace("*Frm_results, Form_Load, end");
    });
}

void Frm_results::Create_Result_Objects() {
    Error_Trap trap(Location("Create_Result_Objects"));
    trap.run([&] {
        for (int16_t row = static_cast<int16_t>(Lbl_result_rank.size()); row < Row_Count; ++row) {
            trap.line = row;
            add_row();
        }
    });
}

void Frm_results::add_row() {
    // Each new element goes below the one before it in its own column.
    auto below = [&](std::vector<QLabel*>& column) {
        QLabel* above = column.back();
        QLabel* label = Bordered(new QLabel(above->text(), client_));
        label->setGeometry(above->x(), above->y() + above->height(), above->width(),
                           above->height());
        label->setAlignment(above->alignment());
        label->setFont(above->font());
        label->setPalette(above->palette());
        label->setMouseTracking(true);
        label->show();
        column.push_back(label);
        return label;
    };
    below(Lbl_result_lane);
    QLabel* rank = below(Lbl_result_rank);
    below(Lbl_result_time);
    below(Lbl_result_delta_time);
    rank->installEventFilter(this);
}

void Frm_results::Clear_Results() {
    Error_Trap trap(Location("Clear_Results"));
    trap.run([&] {
        for (std::size_t row = 0; row < Lbl_result_rank.size(); ++row) {
            // A blank row leads to no goal field, so it loses the pointer of one that does.
            Lbl_result_rank[row]->unsetCursor();
            Lbl_result_rank[row]->clear();
            Lbl_result_lane[row]->clear();
            Lbl_result_time[row]->clear();
            Lbl_result_delta_time[row]->clear();
        }
        Lbl_capture_time->clear();
    });
}

void Frm_results::Clear_Heat_Data() {
    Lbl_heat->clear();
    Module_canoe::g_Start_Correction = 0;
    Display_Compensate_Mill();
    orig_Start_Local_Time = 0;
    Corrected_Start_Local_Time = 0;
    Display_Original_Start_Time();
    Display_Corrected_Start_Time();
}

std::string Frm_results::Pad_left(std::string_view in_string, int16_t Length) {
    std::string padded(in_string);
    if (Length > 0 && padded.size() < static_cast<std::size_t>(Length))
        padded.append(static_cast<std::size_t>(Length) - padded.size(), ' ');
    return padded;
}

void Frm_results::Form_QueryUnload() {
    Error_Trap trap(Location("Form_QueryUnload"));
    trap.run([&] { Window_Position::Store(*this); });
}

void Frm_results::Fit_To_Room() {
    // The design size below the menu bar: to the export frame's right and bottom edges
    // with a margin; the menu bar and the title bar come on top of it.
    const int client_width =
        Twips_To_Pixels(Pixels_To_Twips(Frm_export->geometry().right() + 1) + 100);
    const int export_bottom = Frm_export->geometry().bottom() + 1;
    // On a short screen the margin under the export frame gives way, so that the window's
    // frame fits on the screen.
    const int room = Screen_Fit::Free_Area(*this).height() -
                     Screen_Fit::Frame_Size(*this).height() - menuBar()->sizeHint().height();
    const int client_height = std::max(
        export_bottom, std::min(Twips_To_Pixels(Pixels_To_Twips(export_bottom) + 100), room));
    client_->setFixedSize(client_width, client_height);
    setFixedSize(client_width, client_height + menuBar()->sizeHint().height());
}

void Frm_results::showEvent(QShowEvent* e) {
    // The frames of the windows shown by now tell the frame's size better than at the load.
    Fit_To_Room();
    QMainWindow::showEvent(e);
}

void Frm_results::closeEvent(QCloseEvent* e) {
    // The window asks for no close box, but a window manager may show one all the same
    // (openbox does): that close box (or Alt+F4) hides the window with the heat it shows,
    // and the viewer shows it again with the next heat or when marathon mode ends (left
    // in capture mode, once the viewer is shown again). It is not unloaded, so that it
    // comes back with the open heat's start and correction rather than blank.
    if (e->spontaneous() && !Module_vek_Globals::b_Exiting) {
        e->ignore();
        hide();
        return;
    }
    Form_QueryUnload();
    e->accept();
}

void Frm_results::item_exit_Click() {
    Error_Trap(Location("item_exit_Click")).run_always([] { Module_canoe::Kestrova_exit(); });
}

void Frm_results::item_hide_Click() {
    Window_Registry::Unload(Form_Name);
}

void Frm_results::item_load_results_Click() {
    Error_Trap(Location("item_load_results_Click")).run_always([] {
        Viewer_Results::Complete_Result_Array();
    });
}
