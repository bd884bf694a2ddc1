// The live set-up window's frame: its controls, menus, connections and layout.
#include "capture/Frm_fullscreen.h"

#include <QMenuBar>
#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

#include "capture/Live_Frame_Display.h"
#include "capture/Live_Picture_Box.h"
#include "core/Error_Trap.h"
#include "core/Screen_Fit.h"
#include "core/Twips.h"
#include "core/Widget_Colours.h"
#include "viewer/Module_canoe_overlay.h"

namespace {

// Design places of the controls that the layout does not move, pixels.
constexpr int Options_Width = 200;
// Has to hold the lowest control in the frame: "Save options" starts at 286 and is 30 high, so it
// ends at 316.
constexpr int Options_Height = 330;
// The lowest label in this frame starts at 76 and is 20 high, ending at 96.
constexpr int DV_Data_Height = 110;
constexpr int Gap = 20;
// The window's margin beyond its right and bottom controls, twips.
constexpr int Window_Margin_Twips = 1000;

// The width leaves 12 pixels free on either side: 200 - 24 = 176. The tick is set before
// connect_handlers runs, so these starting values call no handler.
QCheckBox* Option_Box(const char* caption, QWidget* parent, int top, bool ticked) {
    auto* box = new QCheckBox(caption, parent);
    box->setGeometry(12, top, Options_Width - 24, 22);
    box->setChecked(ticked);
    return box;
}

QLabel* Frame_Label(const char* caption, QWidget* parent, int left, int top, int width) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(left, top, width, 20);
    return label;
}

}  // namespace

// An arrow steps the value when pressed, while Mouse_Up is raised on release. A listener to
// Mouse_Up therefore reads the value after the step has been made.
Up_Down_Control::Up_Down_Control(QWidget* parent)
    : QWidget(parent), Up(new QToolButton(this)), Down(new QToolButton(this)) {
    Up->setArrowType(Qt::UpArrow);
    Down->setArrowType(Qt::DownArrow);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Up);
    column->addWidget(Down);
    // Set_Value limits the result, so pressing an arrow at the end of the range leaves the value
    // where it is, though the release still raises Mouse_Up.
    connect(Up, &QToolButton::pressed, this, [this] { Set_Value(value_ + 1); });
    connect(Down, &QToolButton::pressed, this, [this] { Set_Value(value_ - 1); });
    connect(Up, &QToolButton::released, this, &Up_Down_Control::Mouse_Up);
    connect(Down, &QToolButton::released, this, &Up_Down_Control::Mouse_Up);
}

// A maximum below the minimum is raised to it, because std::clamp requires ordered limits:
// Set_Range(5, 3) gives the range 5 to 5. The present value is then brought into the new range.
void Up_Down_Control::Set_Range(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    Set_Value(value_);
}

// Changes the value silently, without a signal, so code that shows the value elsewhere has to
// update that text itself.
void Up_Down_Control::Set_Value(int value) {
    value_ = std::clamp(value, min_, max_);
}

Frm_fullscreen::Frm_fullscreen() : frame_display_(std::make_unique<Live_Frame_Display>()) {
    setWindowTitle("Kestrova live preview");
    // The upright picture's layout is taller than a 768-pixel screen: the window scrolls.
    client_ = new QWidget(this);
    Screen_Fit::Scroll_Content(*this, client_);
    // The controls are created as children of client_, so it must exist by now. The handlers are
    // connected last, because connecting needs the controls and menu items, and because the
    // starting ticks must not set off handlers.
    make_controls();
    make_menus();
    connect_handlers();
}

// Defined here rather than in the header, where Live_Frame_Display is only declared: the
// unique_ptr needs the complete type to delete it.
Frm_fullscreen::~Frm_fullscreen() = default;

std::string Frm_fullscreen::Location(std::string_view procedure) {
    return std::string(procedure) + " of Form Frm_fullscreen";
}

// Creates the controls with their sizes and starting states. The two outer frames and the close
// button get only a size here, since their place depends on the picture's width; Set_Size moves
// them. Qt's parent relation owns the objects, so the raw pointers need no delete.
void Frm_fullscreen::make_controls() {
    QWidget* client = client_;
    Picture_preview = new Live_Picture_Box(client);
    Picture_preview->move(0, 0);
    // A child of the picture, so it lies on top of it and its position counts from the picture's
    // corner.
    Lbl_lanes_locked = new QLabel("Lanes locked!", Picture_preview);
    Lbl_lanes_locked->setGeometry(12, 12, 160, 24);
    Set_Text_Colour(*Lbl_lanes_locked, QColor(255, 255, 0));
    Lbl_lanes_locked->hide();

    Frm_options = new QGroupBox("Options", client);
    Frm_options->resize(Options_Width, Options_Height);
    Chk_Show_lanemarks = Option_Box("Show lane markers", Frm_options, 24, true);
    Chk_Flip_Lanemarks = Option_Box("Flip lane markers", Frm_options, 48, false);
    Chk_Show_Goalline = Option_Box("Show goalline", Frm_options, 72, true);
    Chk_rotate = Option_Box("Rotate", Frm_options, 96, true);

    Frm_lanes = new QGroupBox("Number of lanes", Frm_options);
    Frm_lanes->setGeometry(12, 126, Options_Width - 24, 64);
    Lbl_num_lanes = Frame_Label("2", Frm_lanes, 16, 30, 40);
    UpDown_Lanes = new Up_Down_Control(Frm_lanes);
    UpDown_Lanes->setGeometry(64, 20, 24, 40);
    // The range comes first, since Set_Value limits to the range in force. It lifts the initial 0
    // to 1, and the next line then sets 2, matching the caption given to Lbl_num_lanes above.
    UpDown_Lanes->Set_Range(Min_Lanes, Max_Lanes);
    UpDown_Lanes->Set_Value(2);

    // Radio buttons with the same parent exclude each other, so this frame keeps one of the two
    // chosen. The array index equals the lane number in the caption, and connect_handlers passes
    // that index on.
    Frame_ln_start = new QGroupBox("First lane", Frm_options);
    Frame_ln_start->setGeometry(12, 198, Options_Width - 24, 76);
    Option_first_lane[0] = new QRadioButton("Lane 0", Frame_ln_start);
    Option_first_lane[0]->setGeometry(12, 22, 140, 22);
    Option_first_lane[0]->setToolTip("Indicate number of the first lane");
    Option_first_lane[1] = new QRadioButton("Lane 1", Frame_ln_start);
    Option_first_lane[1]->setGeometry(12, 46, 140, 22);
    Option_first_lane[1]->setChecked(true);

    Cmd_save_options = new QPushButton("Save options", Frm_options);
    Cmd_save_options->setGeometry(12, 286, Options_Width - 24, 30);
    Cmd_save_options->setToolTip("Saves options, lanes & goalline");

    Frm_DV_data = new QGroupBox("DV data", client);
    Frm_DV_data->resize(Options_Width, DV_Data_Height);
    Lbl_shutterx = Frame_Label("Shutter", Frm_DV_data, 12, 24, 80);
    Lbl_Shutter = Frame_Label("", Frm_DV_data, 96, 24, 96);
    Lbk_ct = Frame_Label("Camera time", Frm_DV_data, 12, 52, 180);
    Lbk_camera_time = Frame_Label("", Frm_DV_data, 12, 76, 180);

    Command_close = new QPushButton("Close", client);
    Command_close->resize(100, 30);
    Command_close->setToolTip("Closes this form");
}

void Frm_fullscreen::make_menus() {
    menu_form = menuBar()->addMenu("Form");
    item_full_preview = menu_form->addAction("Full preview");
    item_full_preview->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    item_full_preview->setCheckable(true);
    item_full_preview->setChecked(true);
    item_display_metadata = menu_form->addAction("Display DV metadata");
    item_display_metadata->setCheckable(true);
    item_reset_positions = menu_form->addAction("Reset lane positions");
    item_reset_goal_line = menu_form->addAction("Reset Goal line");
    item_close = menu_form->addAction("Close ");

    menu_settings = menuBar()->addMenu("Settings");
    // Hides the menu's title in the menu bar; the menu and its item still exist and are connected
    // like the others.
    menu_settings->menuAction()->setVisible(false);
    item_event_name = menu_settings->addAction("Give event name");
}

void Frm_fullscreen::connect_handlers() {
    // Every handler runs trapped, so that no failure leaves it, also in a development run.
    auto handler = [this](const char* name, void (Frm_fullscreen::*member)()) {
        // Name and member are copied into the returned lambda, because it runs long after this
        // call has ended. The name is only a pointer, so callers must pass text that lives on,
        // such as the literals below.
        return [this, name, member] {
            Error_Trap(Location(name)).run_always([&] { (this->*member)(); });
        };
    };
    // toggled also fires when code changes the tick, so setting an option box from the program
    // runs its handler too. The clicked signal used for the lane buttons comes only from a click.
    connect(Chk_Show_lanemarks, &QCheckBox::toggled, this,
            handler("Chk_Show_lanemarks_Click", &Frm_fullscreen::Chk_Show_lanemarks_Click));
    connect(Chk_Flip_Lanemarks, &QCheckBox::toggled, this,
            handler("Chk_Flip_Lanemarks_Click", &Frm_fullscreen::Chk_Flip_Lanemarks_Click));
    connect(Chk_Show_Goalline, &QCheckBox::toggled, this,
            handler("Chk_Show_Goalline_Click", &Frm_fullscreen::Chk_Show_Goalline_Click));
    connect(Chk_rotate, &QCheckBox::toggled, this,
            handler("Chk_rotate_Click", &Frm_fullscreen::Chk_rotate_Click));
    connect(Cmd_save_options, &QPushButton::clicked, this,
            handler("Cmd_save_options_Click", &Frm_fullscreen::Cmd_save_options_Click));
    connect(Command_close, &QPushButton::clicked, this,
            handler("Command_close_Click", &Frm_fullscreen::Command_close_Click));
    connect(UpDown_Lanes, &Up_Down_Control::Mouse_Up, this,
            handler("UpDown_Lanes_MouseUp", &Frm_fullscreen::UpDown_Lanes_MouseUp));
    // This handler takes an argument, which the helper above cannot pass, so the trap is written
    // out here. The index is captured by value, since the loop variable is gone when the button is
    // clicked.
    for (int index = 0; index < 2; ++index) {
        connect(Option_first_lane[static_cast<std::size_t>(index)], &QRadioButton::clicked, this,
                [this, index] {
                    Error_Trap(Location("Option_first_lane_Click")).run_always([&] {
                        Option_first_lane_Click(index);
                    });
                });
    }
    // A checkable item inverts its own check when chosen; its handler reads the new one.
    connect(item_full_preview, &QAction::triggered, this,
            handler("item_full_preview_Click", &Frm_fullscreen::item_full_preview_Click));
    connect(item_display_metadata, &QAction::triggered, this,
            handler("item_display_metadata_Click", &Frm_fullscreen::item_display_metadata_Click));
    connect(item_reset_positions, &QAction::triggered, this,
            handler("item_reset_positions_Click", &Frm_fullscreen::item_reset_positions_Click));
    connect(item_reset_goal_line, &QAction::triggered, this,
            handler("item_reset_goal_line_Click", &Frm_fullscreen::item_reset_goal_line_Click));
    connect(item_close, &QAction::triggered, this,
            handler("item_close_Click", &Frm_fullscreen::item_close_Click));
    connect(item_event_name, &QAction::triggered, this,
            handler("item_event_name_Click", &Frm_fullscreen::item_event_name_Click));

    connect(Picture_preview, &Live_Picture_Box::Mouse_Down, this,
            &Frm_fullscreen::Picture_preview_MouseDown);
    connect(Picture_preview, &Live_Picture_Box::Mouse_Move, this,
            &Frm_fullscreen::Picture_preview_MouseMove);
    connect(Picture_preview, &Live_Picture_Box::Mouse_Up, this,
            &Frm_fullscreen::Picture_preview_MouseUp);
}

// The steps build on each other: the picture's size decides the overlay's size and the column
// beside it, and the placed controls decide the window's size.
void Frm_fullscreen::Set_Size(bool rotated) {
    Error_Trap trap(Location("Set_Size"));
    trap.run([&] {
        trap.line = 10;
        if (rotated) {
            Picture_preview->Set_Picture_Size(576, 720);
        } else {
            Picture_preview->Set_Picture_Size(720, 576);
        }
        trap.line = 20;
        // The overlay takes its size from the picture box just resized, so a turn of the picture
        // must always be followed by this call.
        Module_canoe::obj_Overlay_DIB().Create(Picture_preview->Picture_Width(),
                                               Picture_preview->Picture_Height());
        trap.line = 30;
        // QRect's right() is the last pixel inside, hence the + 1. A box 576 wide at x = 0 has
        // right() 575, so the column starts at 576 + 20 = 596.
        const int left = Picture_preview->geometry().right() + 1 + Gap;
        Frm_options->move(left, Frm_options->y());
        // Each control hangs below the one before, so the order of the moves matters. With
        // Frm_options at y = 0, its bottom() is 329 and the DV frame goes to 350; that one ends at
        // 459, which puts the close button at 480.
        Frm_DV_data->move(left, Frm_options->geometry().bottom() + 1 + Gap);
        Command_close->move(left, Frm_DV_data->geometry().bottom() + 1 + Gap);
        trap.line = 40;
        // The margin is in twips, so the sum is made in twips and turned back into pixels for the
        // resize; 1000 twips are about 67 pixels at 96 dots an inch. The height follows the
        // picture alone and the width follows the options frame.
        const int height_twips =
            Pixels_To_Twips(Picture_preview->geometry().bottom() + 1) + Window_Margin_Twips;
        const int width_twips =
            Pixels_To_Twips(Frm_options->geometry().right() + 1) + Window_Margin_Twips;
        Screen_Fit::Keep_Content_Size(*client_);
        Screen_Fit::Resize_Within_Screen(
            *this, {Twips_To_Pixels(width_twips), Twips_To_Pixels(height_twips)});
    });
}

// Read from the box at each call, so the result follows a change of orientation made by Set_Size.
Live_Setup_Editing::Picture_Size Frm_fullscreen::Picture_Size() const {
    return {Picture_preview->Picture_Width(), Picture_preview->Picture_Height()};
}
