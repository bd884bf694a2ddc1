/*
 * Shows the startup window, where the operator picks a mode, and opens that mode. The constructor
 * builds the controls and connects their signals last; Form_Load then initializes the program and
 * restores the choice from the ini file. Selecting an option writes it back at once, while the Go
 * button goes by the option checked at that moment. The button and menu handlers run inside a trap
 * that reports whatever escapes from them.
 */
#include "core/Form_Kestrova_Full_Startup.h"

#include <QLayout>
#include <QMenuBar>
#include <QPainter>

#include "core/Error_Trap.h"
#include "core/Form_Metrics.h"
#include "core/Kestrova_Initialization.h"
#include "core/Module_Codecs.h"
#include "core/Module_canoe_Show_About.h"
#include "core/Module_canoe_exit.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_ini.h"
#include "core/Program_Modes.h"
#include "core/mTrace.h"
#include "platform/prompts.h"

namespace {

// The client area: the window's outer 10320 x 5370 twips less its borders, title bar and
// menu bar.
constexpr int Client_Width = 10200;
// The height gives up 765 of the outer 5370 twips to the title bar, menu bar and borders; the
// width gives up 120 of 10320.
constexpr int Client_Height = 4605;

QFont option_font() {
    return sans_serif(12, true);
}

// `parent` owns the new button and deletes it, and `place` is measured from the parent's corner,
// not the window's.
QRadioButton* option(const char* caption, QWidget* parent, QRect place) {
    auto* control = new QRadioButton(caption, parent);
    control->setFont(option_font());
    control->setGeometry(place);
    return control;
}

// Handlers leave their failures to the procedures they call; anything that still
// escapes goes to the error report under the handler's name.
template <class Body>
void trapped(const char* procedure, Body&& body) {
    Error_Trap(procedure, "Form", "Form_Kestrova_Full_Startup")
        .run_always(std::forward<Body>(body));
}

}  // namespace

Circle_Shape::Circle_Shape(QColor fill, QWidget* parent) : QWidget(parent), fill_(fill) {}

void Circle_Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(fill_);
    // One pixel is held back for the outline. In a widget of 25 x 17 pixels the circle is 16
    // across and starts at (4, 0).
    const int diameter = std::min(width(), height()) - 1;
    painter.drawEllipse((width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter);
}

Form_Kestrova_Full_Startup::Form_Kestrova_Full_Startup() : client_(new QWidget(this)) {
    setWindowTitle("Kestrova Startup");
    setCentralWidget(client_);
    client_->setFixedSize(Client_Width / Twips_Per_Pixel, Client_Height / Twips_Per_Pixel);
    // The window takes its size from its layout, so the fixed client area and the menu bar decide
    // it and the operator cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Label1 = new QLabel("Welcome to Kestrova", client_);
    QFont welcome;
    welcome.setFamilies({"Trebuchet MS", "Liberation Sans"});
    welcome.setStyleHint(QFont::SansSerif);
    welcome.setPointSize(36);
    welcome.setBold(true);
    Label1->setFont(welcome);
    Label1->setGeometry(twips(960, 360, 8535, 1215));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Frame_capture_options = new QGroupBox("Program  option", client_);
    Frame_capture_options->setFont(option_font());
    Frame_capture_options->setGeometry(twips(2520, 1560, 4335, 1575));
    Option_capture_type[Option_Capture] =
        option("Capture files", Frame_capture_options, twips(360, 360, 3855, 495));
    Option_capture_type[Option_View] =
        option("View recordings", Frame_capture_options, twips(360, 840, 3855, 495));
    Option_capture_type[Option_Single] = option("Single file (original Kestrova)",
                                                Frame_capture_options, twips(240, 1200, 2295, 615));
    Option_capture_type[Option_Single]->setVisible(false);
    Option_capture_type[Option_Single]->setEnabled(false);
    // Checked before the signals are connected below, so this starting choice is not written to
    // the ini file. It also means that one option is selected from the start, though the operator
    // cannot see it.
    Option_capture_type[Option_Single]->setChecked(true);
    Option_capture_group = new QButtonGroup(this);
    for (int index = 0; index < 3; ++index) {
        // The button ids equal the array positions, so checkedId and idToggled give values that
        // can be compared with the Option_ constants.
        Option_capture_group->addButton(Option_capture_type[index], index);
    }

    Shape_circle = new Circle_Shape(QColor(255, 0, 0), Frame_capture_options);
    Shape_circle->setGeometry(twips(3360, 480, 375, 255));
    Shape_circle->setVisible(false);

    Command_go = new QPushButton("Go", client_);
    Command_go->setFont(sans_serif(18, true));
    Command_go->setGeometry(twips(3720, 3840, 2655, 735));

    menu_form = menuBar()->addMenu("Form");
    item_exit = menu_form->addAction("Exit");
    item_exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    menu_help = menuBar()->addMenu("Help");
    item_about = menu_help->addAction("About");

    // A member that becomes selected is a click, whether the operator or the load chose it.
    connect(Option_capture_group, &QButtonGroup::idToggled, this, [this](int index, bool on) {
        // Changing the choice toggles two buttons, one off and one on. Without this test the
        // option being left would be stored as well.
        if (on) Option_capture_type_Click(index);
    });
    connect(Command_go, &QPushButton::clicked, this, &Form_Kestrova_Full_Startup::Command_go_Click);
    connect(item_exit, &QAction::triggered, this, &Form_Kestrova_Full_Startup::item_exit_Click);
    connect(item_about, &QAction::triggered, this, &Form_Kestrova_Full_Startup::item_about_Click);
}

// Needs the controls and connections the constructor made. It has no trap of its own, so a failure
// here that nothing below catches goes to the caller.
void Form_Kestrova_Full_Startup::Form_Load() {
    using namespace Module_vek_Globals;
    mTrace::Trace_String("Form_Load, begin");
    Module_canoe::Kestrova_Initialization();
    // The circle appears only in a development run; elsewhere it stays hidden as the constructor
    // left it.
    if (!b_Compiled) Shape_circle->setVisible(true);
    Module_Codecs::Eval_Codecs();
    const std::string capture_type =
        Non_dependant::Read_Ini_Value("Canoe", "capture_type", g_Ini_Path, "single");
    // Any stored text other than "single" selects the capture option. That selection fires the
    // toggle handler, which writes "multiple" to the ini file; with "single" the option is already
    // checked from construction, so no signal follows.
    Option_capture_type[capture_type != "single" ? Option_Capture : Option_Single]->setChecked(
        true);
    mTrace::Trace_String("Form_Load, begin");
}

// Gives -1 when no button is checked, a value that Command_go_Click handles in its default branch.
int Form_Kestrova_Full_Startup::Selected_Option() const {
    return Option_capture_group->checkedId();
}

void Form_Kestrova_Full_Startup::Option_capture_type_Click(int Index) {
    trapped("Option_capture_type_Click", [&] {
        // Viewing and capturing are both stored as "multiple", so the file does not tell them
        // apart: after a choice of "View recordings", the next load selects "Capture files".
        Non_dependant::Write_Ini_Value("Canoe", "capture_type",
                                       Index == Option_Single ? "single" : "multiple",
                                       Module_vek_Globals::g_Ini_Path);
    });
}

void Form_Kestrova_Full_Startup::Command_go_Click() {
    trapped("Command_go_Click", [&] {
        // This window goes once a mode's windows are open: it is hidden first, so that
        // they take their places as if it were not there, and comes back when none opens.
        bool opened = false;
        switch (Selected_Option()) {
            case Option_View:
                hide();
                opened = Program_Modes::Open(Program_Modes::Mode::View_Recordings);
                break;
            case Option_Capture:
                hide();
                opened = Program_Modes::Open(Program_Modes::Mode::Capture_Files);
                break;
            default:
                // Only the hidden single-file option is selected: there is no single-file
                // mode, so the operator is asked to choose one of the two.
                platform::prompts::message_box("Please choose a program option first!");
                break;
        }
        if (opened) {
            // `opened` can be true only after one of the two Open calls. Unloading is the last
            // step, and nothing of this window is used after it.
            Window_Registry::Unload(Form_Name);
        } else if (isHidden()) {
            // Reached when a mode was tried but did not open. After the message in the default
            // branch the window was never hidden, so it is left alone.
            show();
        }
    });
}

void Form_Kestrova_Full_Startup::item_exit_Click() {
    // The handler leaves the whole ending to Kestrova_exit and does not close this window itself.
    trapped("item_exit_Click", [] { Module_canoe::Kestrova_exit(); });
}

void Form_Kestrova_Full_Startup::item_about_Click() {
    trapped("item_about_Click", [] { Module_canoe::Show_About(); });
}
