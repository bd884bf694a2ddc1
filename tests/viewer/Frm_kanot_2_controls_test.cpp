// The viewer's controls and menu tree as the operator meets them.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTimer>

#include "core/Form_Kestrova_Full_Startup.h"
#include "viewer/Picture_Box.h"
#include "viewer/viewer_test_support.h"

namespace {

using namespace viewer_test;
using Controls_Test = Viewer_Test;

// A menu entry's caption as shown ("&&" shows a single "&").
std::string caption(const QAction* action) {
    // text() returns a copy, so the replacement leaves the action itself alone. A single "&",
    // which Qt takes as the mark of an access key, stays in the result and would make a comparison
    // fail.
    return action->text().replace("&&", "&").toStdString();
}

std::vector<std::string> captions(const QMenu* menu) {
    std::vector<std::string> list;
    // actions() gives the entries in menu order and includes hidden ones, so the lists compared
    // below fix both the order and the full contents of a menu.
    for (const QAction* action : menu->actions()) list.push_back(caption(action));
    return list;
}

// WindowText is the palette role a label draws its text with. rgb() sets full opacity, which makes
// the result comparable with qRgb.
QRgb text_colour(const QWidget* control) {
    return control->palette().color(QPalette::WindowText).rgb();
}

TEST_F(Controls_Test, FramesWithTheirCaptionsAndDesignSizes) {
    Frm_kanot_2& form = load();
    struct Frame_Case {
        QGroupBox* frame;
        const char* title;
        QSize size;  // the design size in twips, at 15 twips a pixel
    };
    // Sizes are compared in pixels: a width of 121 stands for 121 * 15 = 1815 twips. The four
    // frames share that width and differ in height.
    for (const auto& [frame, title, size] : {Frame_Case{form.frm_DV_AUX, "DV data", {121, 169}},
                                             Frame_Case{form.Frm_options, "Options", {121, 113}},
                                             Frame_Case{form.Frm_time, "Time", {121, 252}},
                                             Frame_Case{form.Frm_play, "Video Play", {121, 89}}}) {
        EXPECT_EQ(frame->title().toStdString(), title);
        EXPECT_EQ(frame->size(), size) << title;
    }
    EXPECT_EQ(form.Frame1->title(), "Scroll");
    // The slider sits in Frame1 and Frame1 in Frm_play, so hiding or moving the play frame takes
    // the slider with it.
    EXPECT_EQ(form.Frame1->parentWidget(), form.Frm_play);
    EXPECT_EQ(form.Slider_PLAY->parentWidget(), form.Frame1);
    EXPECT_EQ(form.Cmd_play->text(), "Play");
    // As wide as the four frames above.
    EXPECT_EQ(form.Picture_logo->size(), QSize(121, 50));
}

TEST_F(Controls_Test, CaptionsAndToolTipsOfTheReadouts) {
    Frm_kanot_2& form = load();
    struct Label_Case {
        QLabel* label;
        const char* text;
        const char* tip;
        QWidget* frame;
    };
    // An empty text means that the readout shows nothing until a recording fills it. Lbl_heatID
    // and Label_heatID are two different labels whose texts differ by one space, so they are
    // easily mixed up. The parent is checked too, since a label in the wrong frame would still
    // have the right text.
    for (const auto& [label, text, tip, frame] :
         {Label_Case{form.Label3, "Shutter", "", form.frm_DV_AUX},
          Label_Case{form.Label2, "Camera time", "", form.frm_DV_AUX},
          Label_Case{form.Label1, "Capture time", "", form.frm_DV_AUX},
          Label_Case{form.Label7, "File size", "", form.frm_DV_AUX},
          Label_Case{form.Lbl_exp_time, "", "Indicates camera shutter speed", form.frm_DV_AUX},
          Label_Case{form.Lbl_cam_time, "", "Indicates camera real-time clock", form.frm_DV_AUX},
          Label_Case{form.Lbl_capture_time, "", "PC time for capture", form.frm_DV_AUX},
          Label_Case{form.Lbl_filesize, "", "Size of the current file", form.frm_DV_AUX},
          Label_Case{form.Lbl_heatID, "Heat ID", "", form.Frm_time},
          Label_Case{form.Label_heatID, "HeatID", "", form.Frm_time},
          Label_Case{form.lbl_starttime, "Start time", "", form.Frm_time},
          Label_Case{form.Label5, "Elapsed time", "", form.Frm_time},
          Label_Case{form.Lbl_elapsed_time, "00:00,00", "Display absolute heat time",
                     form.Frm_time},
          Label_Case{form.Label6, "Delta time", "", form.Frm_time},
          Label_Case{form.Lbl_delta_time, "00:00,00", "Displays delta time", form.Frm_time},
          Label_Case{form.Label4, "Video field", "", form.Frm_time},
          Label_Case{form.Lbl_frameno, "0", "Displays video field number", form.Frm_time}}) {
        EXPECT_EQ(label->text().toStdString(), text);
        EXPECT_EQ(label->toolTip().toStdString(), tip) << text;
        EXPECT_EQ(label->parentWidget(), frame) << text;
    }
}

TEST_F(Controls_Test, ColoursAndFontsOfTheTimeReadouts) {
    Frm_kanot_2& form = load();
    EXPECT_EQ(text_colour(form.Lbl_exp_time), qRgb(0, 0, 255));
    EXPECT_EQ(text_colour(form.Lbl_filesize), qRgb(0, 0, 255));
    EXPECT_EQ(form.Lbl_exp_time->frameShape(), QFrame::Box);

    EXPECT_EQ(text_colour(form.Label_heatID), qRgb(0, 0, 255));
    // Sizes are read as floating point because one of the fonts below is 14.25 points, which the
    // whole-number pointSize() could not tell exactly.
    EXPECT_EQ(form.Label_heatID->font().pointSizeF(), 12);
    EXPECT_TRUE(form.Label_heatID->font().bold());
    EXPECT_EQ(text_colour(form.Label_start_time), qRgb(128, 64, 64));
    EXPECT_EQ(text_colour(form.Lbl_elapsed_time), qRgb(0, 0, 255));
    EXPECT_EQ(form.Lbl_elapsed_time->font().pointSizeF(), 18);
    EXPECT_TRUE(form.Lbl_elapsed_time->font().bold());
    // families() names the fonts that were asked for, so this holds on a machine without Arial,
    // where Qt draws with a substitute.
    EXPECT_EQ(form.Lbl_elapsed_time->font().families().front(), "Arial");
    EXPECT_EQ(text_colour(form.Lbl_delta_time), qRgb(128, 128, 255));
    EXPECT_EQ(form.Lbl_delta_time->font().pointSizeF(), 14.25);
    // The race time fits its box whole in its large font.
    const QFontMetrics metrics(form.Lbl_elapsed_time->font());
    // Measured with the font the machine really uses and with the text the label starts with, so a
    // wide substitute font would show up here.
    EXPECT_LE(metrics.horizontalAdvance(form.Lbl_elapsed_time->text()),
              form.Lbl_elapsed_time->width());
}

TEST_F(Controls_Test, OptionBoxesAndHiddenControls) {
    // The form is shown and not just loaded, because isVisible() is false for any child of a
    // window that is not on screen.
    Frm_kanot_2& form = show();
    struct Box_Case {
        QCheckBox* box;
        const char* text;
        bool ticked;
        bool visible;
    };
    // Chk_reverse_lanes exists with its caption but is hidden, so the operator sees four boxes and
    // not five.
    for (const auto& [box, text, ticked, visible] :
         {Box_Case{form.Chk_Show_lanemarks, "Show lane markers", true, true},
          Box_Case{form.Chk_Flip_Lanemarks, "Flip lane markers", false, true},
          Box_Case{form.Chk_reverse_lanes, "Reverse lanes", false, false},
          Box_Case{form.Chk_Show_Goalline, "Show goalline", true, true},
          Box_Case{form.Chk_invert_goalline, "Invert goalline", false, true}}) {
        EXPECT_EQ(box->text().toStdString(), text);
        EXPECT_EQ(box->isChecked(), ticked) << text;
        EXPECT_EQ(box->isVisible(), visible) << text;
        EXPECT_EQ(box->parentWidget(), form.Frm_options) << text;
    }
    EXPECT_TRUE(form.Picture_large->isVisible());
    // A braced list in a loop needs one element type, hence the casts to QWidget*.
    // Picture_Controlbox goes without a cast as it already has that type.
    for (QWidget* hidden :
         {static_cast<QWidget*>(form.Pict_lane_result), static_cast<QWidget*>(form.Lbl_DVevents),
          static_cast<QWidget*>(form.Label_cnt), static_cast<QWidget*>(form.Picture_intro),
          static_cast<QWidget*>(form.Picture_intro_2), static_cast<QWidget*>(form.Pict_heat_time),
          static_cast<QWidget*>(form.Pict_temp), form.Picture_Controlbox,
          static_cast<QWidget*>(form.Shape_circle)}) {
        EXPECT_FALSE(hidden->isVisible()) << hidden->metaObject()->className();
    }
    // Both are children of the large picture, so their positions count from its corner and they
    // disappear along with it.
    EXPECT_EQ(form.Pict_lane_result->parentWidget(), form.Picture_large);
    EXPECT_EQ(form.Lbl_DVevents->parentWidget(), form.Picture_large);
}

TEST_F(Controls_Test, HeatTimeBoxFitsTheRaceTimeText) {
    Frm_kanot_2& form = load();
    const QFont font = form.Pict_heat_time->font();
    // The box size below is worked out from this font, so the font is settled first.
    EXPECT_EQ(font.pointSize(), 48);
    EXPECT_EQ(font.families().front(), "Times New Roman");
    const QFontMetrics metrics(font);
    // The sample text sets the width: a minus sign, three pairs of digits and two points. The
    // expected size is computed and not written as a number, because text measures differ with the
    // fonts installed.
    EXPECT_EQ(form.Pict_heat_time->width(), metrics.horizontalAdvance("-11.22.33"));
    // The box is lower than the full line height. With a line height of 72, for example, 0.85 * 72
    // = 61.2 and the box is 61 pixels high.
    EXPECT_EQ(form.Pict_heat_time->height(), std::lround(0.85 * metrics.height()));
    EXPECT_EQ(form.Pict_heat_time->Back_Color(), QColor(255, 255, 192));
}

TEST_F(Controls_Test, KeepAwakeTimerRunsEveryMinute) {
    Frm_kanot_2& form = load();
    // The interval is in milliseconds: 60000 make one minute.
    EXPECT_EQ(form.Timer_keyb_event->interval(), 60000);
    // A single-shot timer would fire once and then stay quiet, so the repeat has to be checked as
    // well as the interval.
    EXPECT_FALSE(form.Timer_keyb_event->isSingleShot());
    // Also while the viewer is hidden (capture mode).
    EXPECT_FALSE(form.isVisible());
    // load() alone has to start the timer; if showing the window started it, this check would
    // fail.
    EXPECT_TRUE(form.Timer_keyb_event->isActive());
}

TEST_F(Controls_Test, MenuBarAndFileAndSettingsMenus) {
    Frm_kanot_2& form = load();
    std::vector<std::string> bar;
    // The bar's own entries are the actions that open the menus, so their captions are the menu
    // titles from left to right.
    for (const QAction* menu : form.menuBar()->actions()) bar.push_back(caption(menu));
    EXPECT_EQ(
        bar, (std::vector<std::string>{"File", "Settings", "Debug", "Help", "Specials", "Result"}));

    EXPECT_EQ(captions(form.menu_form),
              (std::vector<std::string>{"Open File", "Open Newest File", "Open last captured heat",
                                        "Close File", "Zoom", "Play", "Marathon", "Video Capture",
                                        "Exit"}));
    // After load() alone the submenu holds four entries that read "-".
    EXPECT_EQ(captions(form.item_Open_Newest_Root), (std::vector<std::string>{"-", "-", "-", "-"}));
    EXPECT_EQ(captions(form.menu_settings),
              (std::vector<std::string>{"Give event name", "Select Logo file"}));
    EXPECT_EQ(captions(form.menu_help), std::vector<std::string>{"About"});

    struct Shortcut_Case {
        QAction* item;
        QKeySequence keys;
    };
    // Ctrl+Z and Ctrl+X are zoom and exit in this window, not undo and cut as in most programs; a
    // text field added to the viewer would have to reckon with that.
    for (const auto& [item, keys] :
         {Shortcut_Case{form.item_open, QKeySequence(Qt::CTRL | Qt::Key_O)},
          Shortcut_Case{form.item_open_last, QKeySequence(Qt::CTRL | Qt::Key_L)},
          Shortcut_Case{form.item_close, QKeySequence(Qt::CTRL | Qt::Key_F4)},
          Shortcut_Case{form.item_zoom, QKeySequence(Qt::CTRL | Qt::Key_Z)},
          Shortcut_Case{form.item_play, QKeySequence(Qt::CTRL | Qt::Key_P)},
          Shortcut_Case{form.item_video_capture, QKeySequence(Qt::CTRL | Qt::Key_K)},
          Shortcut_Case{form.item_exit, QKeySequence(Qt::CTRL | Qt::Key_X)},
          Shortcut_Case{form.item_about, QKeySequence(Qt::CTRL | Qt::Key_A)}}) {
        EXPECT_EQ(item->shortcut(), keys) << caption(item);
    }
    // Both entries can carry a tick. The starting state is checked for Marathon alone, so this
    // test says nothing about whether zoom starts ticked.
    EXPECT_TRUE(form.item_zoom->isCheckable());
    EXPECT_TRUE(form.item_Marathon->isCheckable());
    EXPECT_FALSE(form.item_Marathon->isChecked());
}

TEST_F(Controls_Test, DebugSpecialsAndResultMenus) {
    Frm_kanot_2& form = load();
    // The list is compared whole and in order, so an entry that is added, moved or renamed in the
    // menu has to be changed here too.
    EXPECT_EQ(captions(form.menu_debug), (std::vector<std::string>{"Show flexgrid",
                                                                   "Run intro",
                                                                   "Test tracing",
                                                                   "Rotated",
                                                                   "Load new result form",
                                                                   "Test Direct write",
                                                                   "Analyze file",
                                                                   "Taskbar",
                                                                   "Debug_Stop",
                                                                   "DV_extra_len",
                                                                   "Display positions",
                                                                   "Test Objects",
                                                                   "Test Copy",
                                                                   "Export form",
                                                                   "Test XML",
                                                                   "Set rotated",
                                                                   "Update event name",
                                                                   "Play deinterlaced",
                                                                   "Assert False",
                                                                   "Show frame",
                                                                   "Hide large_picture",
                                                                   "Rename File",
                                                                   "Test_lane",
                                                                   "plarge",
                                                                   "Display X,Y",
                                                                   "Step forward",
                                                                   "Rewrite_DV_header",
                                                                   "Read lanemarks",
                                                                   "Clear ranks",
                                                                   "Load ranks",
                                                                   "Test array",
                                                                   "Refresh",
                                                                   "Fullscreen",
                                                                   "Save JPEG",
                                                                   "Browse for folder",
                                                                   "DV Rotate test"}));
    // A submenu appears in its parent's list as a single entry, so its own entries are read from
    // its own menu object.
    EXPECT_EQ(captions(form.item_set_rotated), (std::vector<std::string>{"True", "False"}));
    // "Clear heats B&C" shows why caption() is needed: the ampersand is meant to be seen, so the
    // action's text must hold it doubled.
    EXPECT_EQ(captions(form.menu_specials),
              (std::vector<std::string>{"Rename ini file",     "printer test",
                                        "Misbehave (trapped)", "Misbehave (untrapped)",
                                        "Convert file",        "Toggle Showgoalline",
                                        "Toggle rotated",      "Toggle Flip Lanemarks",
                                        "Toggle Lanes locked", "Set lanenums",
                                        "Save lanes",          "Set Local heat start",
                                        "Set Heat start",      "Set heat ID",
                                        "Set event",           "File properties",
                                        "Calibrate clock",     "Timer test",
                                        "Display DV metadata", "Clear goal camera",
                                        "Set event name",      "Delete file",
                                        "Update File Header",  "Clear heats B&C",
                                        "Associate_ve2",       "Disk performance"}));
    EXPECT_EQ(captions(form.menu_Result),
              (std::vector<std::string>{"Set time", "Disqualified", "Did not finish",
                                        "Did not start", "Set time + 1/100", "Clear this lane"}));
    // trigger() on a checkable action also flips its tick. Since these start without one, the
    // first use of an entry ticks it and the second clears it again.
    for (QAction* ticked :
         {form.item_rotated, form.item_taskbar, form.item_export_form, form.item_disp_xy,
          form.item_fullscreen, form.item_Toggle_lanes_locked}) {
        EXPECT_TRUE(ticked->isCheckable()) << caption(ticked);
        EXPECT_FALSE(ticked->isChecked()) << caption(ticked);
    }
}

TEST_F(Controls_Test, PictureBoxKeepsItsDrawingAndTakesAPicturesSize) {
    // The box stands alone, without a parent or a form, and is never shown: size and drawing have
    // to work without a paint event.
    Picture_Box box;
    box.resize(40, 30);
    box.Set_Back_Color(Qt::black);
    // Image() hands out the box's own picture, so a pixel set through it is part of the drawing;
    // the reads after the resize depend on that.
    box.Image().setPixelColor(5, 5, Qt::red);
    box.resize(60, 50);
    // The picture grows with the box from 40 by 30 to 60 by 50. Pixel (5, 5) lies in the old part
    // and must survive, while (55, 45) lies in the new part and must have the back colour.
    EXPECT_EQ(box.Image().size(), QSize(60, 50));
    EXPECT_EQ(box.Image().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(box.Image().pixelColor(55, 45), QColor(Qt::black));

    QImage picture(20, 10, QImage::Format_RGB888);
    picture.fill(Qt::green);
    box.Set_Picture(picture);
    EXPECT_EQ(box.size(), QSize(60, 50));  // no auto size: the box keeps its size
    box.Set_Auto_Size(true);
    // The picture is set a second time because its size is taken over in Set_Picture when auto
    // size is on. Whether switching the flag alone would resize the box is not tested.
    box.Set_Picture(picture);
    EXPECT_EQ(box.size(), QSize(20, 10));
    box.Image().setPixelColor(1, 1, Qt::blue);
    // Cls goes back to the picture that was set and not to the back colour: the blue pixel turns
    // green, where an empty box would turn black.
    box.Cls();
    EXPECT_EQ(box.Image().pixelColor(1, 1), QColor(Qt::green));
}

}  // namespace
