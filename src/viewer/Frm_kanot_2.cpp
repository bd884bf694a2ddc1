/*
 * Builds the viewer's window in code. Small factory functions make a widget with its font, look
 * and place inside its parent, and make_controls calls them frame by frame, filling the public
 * pointers through which the window is worked. The constructor then adds menus, connects commands
 * and sizes the window. The frames get a size here but no place, which is left to the layout
 * methods. Later size changes given in twips go through set_outer_size_twips.
 */
#include "viewer/Frm_kanot_2.h"

#include <QLayout>
#include <QMenuBar>

#include "core/Form_Kestrova_Full_Startup.h"
#include "core/Form_Metrics.h"
#include "core/Readout_Label.h"
#include "core/Screen_Fit.h"
#include "core/Widget_Colours.h"
#include "viewer/Field_Slider.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Picture_Box.h"

namespace {

// Value labels show their texts in blue.
constexpr QRgb Readout_Blue = 0xFF0000FF;
// The values in the remarks are ordered blue, green, red, while QRgb is alpha, red, green, blue.
// So the outer bytes change places: 40 40 80 becomes 80 40 40, with FF in front for opaque.
constexpr QRgb Start_Time_Colour = 0xFF804040;  // &H00404080
constexpr QRgb Delta_Time_Colour = 0xFF8080FF;  // &H00FF8080
constexpr QRgb Heat_Time_Back_Colour = 0xFFFFFFC0;
constexpr QRgb Marker_Red = 0xFFFF0000;

// Inner places of the frames' controls, pixels.
constexpr int Frame_Inner_Left = 6;
// At 15 twips a pixel a frame of 1815 twips is 121 pixels wide, so 6 + 109 leaves 6 pixels free on
// the right as well.
constexpr int Frame_Inner_Width = 109;

QFont viewer_control_font() {
    return sans_serif(8.25);
}

// Readouts whose text changes at every step of the picture are Readout_Labels: a new text
// repaints the label alone, not the frame behind it.
template <class Label = QLabel>
QLabel* make_caption_label(const char* caption, QWidget* parent, QRect place) {
    auto* label = new Label(caption, parent);
    label->setFont(viewer_control_font());
    // Keeps a text with angle brackets from being taken as markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    return label;
}

// A readout: bordered, blue text, a tool tip telling what it shows.
template <class Label = QLabel>
QLabel* make_value_label(const char* caption, QWidget* parent, QRect place, const char* tip) {
    QLabel* label = make_caption_label<Label>(caption, parent, place);
    Bordered(label);
    Set_Text_Colour(*label, QColor::fromRgb(Readout_Blue));
    if (tip) label->setToolTip(tip);
    return label;
}

// The size is in twips, unlike the places inside the frame, which are pixels. The box stays at its
// parent's origin until the layout moves it.
QGroupBox* make_frame(const char* caption, QWidget* parent, QSize size_twips) {
    auto* box = new QGroupBox(caption, parent);
    box->setFont(viewer_control_font());
    box->resize(Twips_To_Pixels(size_twips.width()), Twips_To_Pixels(size_twips.height()));
    return box;
}

QCheckBox* make_check_box(const char* caption, QWidget* parent, int top, bool ticked) {
    auto* box = new QCheckBox(caption, parent);
    box->setFont(viewer_control_font());
    box->setGeometry(Frame_Inner_Left, top, Frame_Inner_Width, 20);
    // The constructor connects the toggled signals after the boxes are made, so this first tick
    // runs no click method.
    box->setChecked(ticked);
    return box;
}

}  // namespace

// The client widget is created before anything else because every frame and box is parented to it,
// directly or through another control. Moving one to the window itself would take it out of the
// scrolled content.
Frm_kanot_2::Frm_kanot_2() : client_(new QWidget(this)) {
    // Sizable, with minimise and close but no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // On a screen lower than the upright picture's layout the window scrolls its content.
    Screen_Fit::Scroll_Content(*this, client_);
    // Must come first: the control pointers have no initial value, and the event filters and
    // connections below use them.
    make_controls();
    make_menus();
    connect_open_commands();
    connect_picture_commands();
    Screen_Fit::Resize_Within_Screen(
        *this, {Twips_To_Pixels(Design_Width_Twips), Twips_To_Pixels(Design_Height_Twips)});

    // Mouse moves over the window and over two of its frames put the pointer back.
    for (QWidget* watched :
         {client_, static_cast<QWidget*>(frm_DV_AUX), static_cast<QWidget*>(Frm_options)}) {
        // Both calls are needed: tracking makes moves arrive with no button held, and the filter
        // lets the window see events that go to these widgets.
        watched->setMouseTracking(true);
        watched->installEventFilter(this);
    }
    connect(Picture_intro, &Picture_Box::Click, this, &Frm_kanot_2::Picture_intro_Click);
    // The signal is toggled, not clicked, because clicked stays silent when code changes a box.
    connect(Chk_Show_lanemarks, &QCheckBox::toggled, this, &Frm_kanot_2::Chk_Show_lanemarks_Click);
    connect(Chk_Show_Goalline, &QCheckBox::toggled, this, &Frm_kanot_2::Chk_Show_Goalline_Click);
    connect(Chk_invert_goalline, &QCheckBox::toggled, this,
            &Frm_kanot_2::Chk_invert_goalline_Click);
    connect(Timer_keyb_event, &QTimer::timeout, this, &Frm_kanot_2::Timer_keyb_event_Timer);
    // Runs from construction on, so it also ticks while the window is loaded but hidden.
    Timer_keyb_event->start();
}

// The controls are deleted by their Qt parents, so nothing is freed by hand.
Frm_kanot_2::~Frm_kanot_2() = default;

void Frm_kanot_2::make_controls() {
    Picture_large = new Picture_Box(client_);
    Picture_large->Set_Back_Color(Qt::black);
    Picture_large->setGeometry(0, 0, 576, 720);
    Pict_lane_result = new Picture_Box(Picture_large);
    Pict_lane_result->setGeometry(8, 8, 60, 40);
    // A child hidden explicitly stays hidden when its parent is shown, so each helper box needs
    // its own hide.
    Pict_lane_result->hide();
    Lbl_DVevents = make_caption_label("", Picture_large, QRect(8, 56, 100, 16));
    Lbl_DVevents->hide();
    Label_cnt = make_caption_label("", Picture_large, QRect(8, 76, 100, 16));
    Label_cnt->hide();

    // Each caption is 14 pixels high with its 18-pixel value right below and 4 pixels free after
    // it: 16 + 14 = 30, then 30 + 18 + 4 = 52 for the next caption. Another pair takes 36 pixels
    // more, and the frame's height has to grow with it.
    frm_DV_AUX = make_frame("DV data", client_, {1815, 2535});
    Label3 =
        make_caption_label("Shutter", frm_DV_AUX, {Frame_Inner_Left, 16, Frame_Inner_Width, 14});
    Lbl_exp_time = make_value_label<Readout_Label>("", frm_DV_AUX,
                                                   {Frame_Inner_Left, 30, Frame_Inner_Width, 18},
                                                   "Indicates camera shutter speed");
    Label2 = make_caption_label("Camera time", frm_DV_AUX,
                                {Frame_Inner_Left, 52, Frame_Inner_Width, 14});
    Lbl_cam_time = make_value_label<Readout_Label>("", frm_DV_AUX,
                                                   {Frame_Inner_Left, 66, Frame_Inner_Width, 18},
                                                   "Indicates camera real-time clock");
    Label1 = make_caption_label("Capture time", frm_DV_AUX,
                                {Frame_Inner_Left, 88, Frame_Inner_Width, 14});
    Lbl_capture_time = make_value_label(
        "", frm_DV_AUX, {Frame_Inner_Left, 102, Frame_Inner_Width, 18}, "PC time for capture");
    Label7 =
        make_caption_label("File size", frm_DV_AUX, {Frame_Inner_Left, 124, Frame_Inner_Width, 14});
    // The size belongs to the file and not to the field shown, so a plain label is enough.
    Lbl_filesize = make_value_label("", frm_DV_AUX, {Frame_Inner_Left, 138, Frame_Inner_Width, 18},
                                    "Size of the current file");

    Frm_options = make_frame("Options", client_, {1815, 1695});
    Chk_Show_lanemarks = make_check_box("Show lane markers", Frm_options, 16, true);
    Chk_Flip_Lanemarks = make_check_box("Flip lane markers", Frm_options, 38, false);
    // Shares its place, top 60, with "Show goalline", which is made later and lies above it. To
    // show both, one has to move.
    Chk_reverse_lanes = make_check_box("Reverse lanes", Frm_options, 60, false);
    Chk_reverse_lanes->hide();
    Chk_Show_Goalline = make_check_box("Show goalline", Frm_options, 60, true);
    Chk_invert_goalline = make_check_box("Invert goalline", Frm_options, 82, false);

    // This size is the box the logo is fitted into. At 15 twips a pixel it is 121 x 50, so a
    // picture of 400 x 100 gets the smaller of 0.3025 and 0.5 and is painted 121 x 30.
    Picture_logo = new Picture_Box(client_);
    Picture_logo->resize(Twips_To_Pixels(1815), Twips_To_Pixels(750));

    Frm_time = make_frame("Time", client_, {1815, 3780});
    Lbl_heatID =
        make_caption_label("Heat ID", Frm_time, {Frame_Inner_Left, 16, Frame_Inner_Width, 14});
    Label_heatID =
        make_caption_label("HeatID", Frm_time, {Frame_Inner_Left, 30, Frame_Inner_Width, 22});
    Label_heatID->setFont(sans_serif(12, true));
    Set_Text_Colour(*Label_heatID, QColor::fromRgb(Readout_Blue));
    lbl_starttime =
        make_caption_label("Start time", Frm_time, {Frame_Inner_Left, 56, Frame_Inner_Width, 14});
    Label_start_time =
        make_caption_label("", Frm_time, {Frame_Inner_Left, 70, Frame_Inner_Width, 18});
    Set_Text_Colour(*Label_start_time, QColor::fromRgb(Start_Time_Colour));
    Label5 =
        make_caption_label("Elapsed time", Frm_time, {Frame_Inner_Left, 92, Frame_Inner_Width, 14});
    // The two large readouts leave the common column for more width: from 2, 117 wide, they end at
    // 119 of the frame's 121 pixels.
    Lbl_elapsed_time = make_caption_label<Readout_Label>("00:00,00", Frm_time, {2, 106, 117, 32});
    Lbl_elapsed_time->setFont(Frm_kanot_2_common::arial(18, true));
    Set_Text_Colour(*Lbl_elapsed_time, QColor::fromRgb(Readout_Blue));
    Lbl_elapsed_time->setToolTip("Display absolute heat time");
    Label6 =
        make_caption_label("Delta time", Frm_time, {Frame_Inner_Left, 142, Frame_Inner_Width, 14});
    Lbl_delta_time = make_caption_label<Readout_Label>("00:00,00", Frm_time, {2, 156, 117, 28});
    Lbl_delta_time->setFont(Frm_kanot_2_common::arial(14.25, true));
    Set_Text_Colour(*Lbl_delta_time, QColor::fromRgb(Delta_Time_Colour));
    Lbl_delta_time->setToolTip("Displays delta time");
    Label4 =
        make_caption_label("Video field", Frm_time, {Frame_Inner_Left, 190, Frame_Inner_Width, 14});
    Lbl_frameno = make_caption_label<Readout_Label>("0", Frm_time,
                                                    {Frame_Inner_Left, 204, Frame_Inner_Width, 18});
    Lbl_frameno->setToolTip("Displays video field number");

    Frm_play = make_frame("Video Play", client_, {1815, 1335});
    Frame1 = new QGroupBox("Scroll", Frm_play);
    Frame1->setFont(viewer_control_font());
    Frame1->setGeometry(Frame_Inner_Left, 14, Frame_Inner_Width, 42);
    // The member is declared as a plain QSlider, so connecting to Scroll or Key_Down needs a cast
    // back to Field_Slider.
    Slider_PLAY = new Field_Slider(Frame1);
    Slider_PLAY->setGeometry(4, 16, Frame_Inner_Width - 8, 22);
    Cmd_play = new QPushButton("Play", Frm_play);
    Cmd_play->setFont(viewer_control_font());
    Cmd_play->setGeometry(20, 60, 81, 24);

    Picture_intro = new Picture_Box(client_);
    Picture_intro->hide();
    Picture_intro_2 = new Picture_Box(client_);
    Picture_intro_2->Set_Auto_Size(true);
    Picture_intro_2->hide();
    Pict_heat_time = new Picture_Box(client_);
    Pict_heat_time->Set_Back_Color(QColor::fromRgb(Heat_Time_Back_Colour));
    Pict_heat_time->setFont(Frm_kanot_2_common::times_new_roman(48));
    Pict_heat_time->hide();
    // The logo is loaded through this box. Auto size has to stay on, as Event_Logo takes the
    // picture's size from the box's width and height.
    Pict_temp = new Picture_Box(client_);
    Pict_temp->Set_Auto_Size(true);
    Pict_temp->hide();

    Picture_Controlbox = new QWidget(client_);
    Picture_Controlbox->setGeometry(0, 0, 300, 60);
    make_caption_label("Video hold", Picture_Controlbox, {4, 4, 200, 16});
    make_caption_label("start               first boat             last boat", Picture_Controlbox,
                       {4, 24, 292, 16});
    for (int i = 0; i < 3; ++i) {
        // No pointer is kept; the marks belong to Picture_Controlbox and go with it.
        new Circle_Shape(QColor::fromRgb(Marker_Red), Picture_Controlbox);
    }
    Picture_Controlbox->hide();

    Shape_circle = new Circle_Shape(QColor::fromRgb(Marker_Red), frm_DV_AUX);
    // Sits in the caption strip at the right: it ends at 2 + 12 = 14, just above the first label
    // at 16.
    Shape_circle->setGeometry(Frame_Inner_Width - 12, 2, 16, 12);
    Shape_circle->hide();

    // Only prepared here; the constructor starts it after connecting its timeout.
    Timer_keyb_event = new QTimer(this);
    Timer_keyb_event->setInterval(Keep_Awake_Interval_ms);
}

// An empty width or height keeps the present one. With 15 twips a pixel and a frame taking 16
// pixels across, a width of 14460 twips is 964 pixels outside and 948 inside.
void Frm_kanot_2::set_outer_size_twips(std::optional<int> width, std::optional<int> height) {
    // The window's own size counts its frame; what the frame takes is the difference
    // between the outer and the inner size.
    const QRect outer = frameGeometry();
    // Until the window system has put its frame around the window, both sizes are equal, the
    // difference is 0 and the asked size becomes the inner size.
    const int frame_width = outer.width() - this->width();
    const int frame_height = outer.height() - this->height();
    const int new_width = width ? Twips_To_Pixels(*width) - frame_width : this->width();
    const int new_height = height ? Twips_To_Pixels(*height) - frame_height : this->height();
    // The content keeps room for every control; a screen smaller than the window gets a
    // window it can hold, with scroll bars.
    Screen_Fit::Keep_Content_Size(*client_);
    Screen_Fit::Resize_Within_Screen(*this, {new_width, new_height});
}
