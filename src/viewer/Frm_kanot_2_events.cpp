// The viewer's window events and the commands that belong to the window itself.
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include "core/Module_canoe_Show_About.h"
#include "core/Module_canoe_exit.h"
#include "core/Module_canoe_stop.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_IsLoaded.h"
#include "core/Non_dependant_conversions.h"
#include "core/Non_dependant_ini.h"
#include "core/Non_dependant_keys.h"
#include "core/Non_dependant_windows.h"
#include "core/Screen_Fit.h"
#include "core/Window_Position.h"
#include "core/Window_Registry.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_viewer_globals.h"
#include "viewer/Picture_Box.h"
#include "viewer/Screen_Pointer.h"
#include "viewer/Viewer_Lanes.h"
#include "viewer/Viewer_Neighbours.h"

namespace {

// Turns Qt's window events into the viewer's own handlers and keeps the side windows (results,
// marathon, set time) in step with the viewer. Show, resize and state-change events lead to
// Form_Resize, which hides the side windows when the viewer is minimized and, unless it is
// maximized, shows them through Show_Side_Windows. A close request from the window system becomes
// the exit command; a close from the program's own code, or one during the exit, runs
// Form_QueryUnload. A body passed to trapped or handled stops at its first failure, so the steps
// after that point are skipped.
void hide_if_shown(QWidget* window) {
    if (window && window->isVisible()) window->hide();
}

}  // namespace

void Frm_kanot_2::Form_Activate() {
    Frm_kanot_2_common::trapped("Form_Activate of Form frm_kanot_2", [&] {
        Set_Focus();
        Module_canoe::b_Viewer_Activated = true;
        // Comes after Set_Focus, so the focus it chooses is the one that stays.
        SliderPlay_Focus();
    });
}

void Frm_kanot_2::Form_Resize() {
    Frm_kanot_2_common::trapped("form_resize of Form Frm_kanot_2", [&] {
        namespace N = Viewer_Neighbours;
        // A minimized window still counts as visible in Qt, so the callers' isVisible checks let
        // this case through.
        if (isMinimized()) {
            Hide_Side_Windows();
            if (Module_vek_Globals::b_Taskbar_Hidden) Non_dependant::Show_Taskbar(-1);
            return;
        }
        // A maximized viewer leaves the side windows as they are, neither moved nor hidden.
        if (isMaximized()) return;
        // Glue puts the result window back beside the viewer at each resize, even if it was
        // already open.
        Show_Side_Windows(Side_Place::Glue);
        Check_Screen_Height();
    });
}

// Shows either the marathon pair or the result window, by the tick on item_Marathon. The place
// matters for the result window only: Keep_Shown leaves one that is already open where it stands,
// any other value moves it to the viewer's right edge.
void Frm_kanot_2::Show_Side_Windows(Side_Place place) {
    namespace N = Viewer_Neighbours;
    if (!isVisible() || isMinimized()) return;
    if (item_Marathon->isChecked()) {
        // The marathon window first, so that the set-time window opens clear of its
        // controls.
        hide_if_shown(N::Find(N::Results));
        if (QWidget* marathon = N::Load(N::Marathon)) marathon->show();
        if (QWidget* settime = N::Load(N::Marathon_Settime)) settime->show();
    } else if (QWidget* results = N::Load(N::Results)) {
        // Read before show(), which would make the answer true every time.
        const bool was_shown = results->isVisible();
        results->show();
        if (was_shown && place == Side_Place::Keep_Shown) return;
        // Beside the viewer's frame, at the result window's height; again as the window
        // manager frames the two.
        Screen_Fit::Place_Among_Frames(*results, [viewer = QPointer<QWidget>(this), results] {
            // The placing can run again later, when the viewer may be gone; the QPointer is null
            // by then and the move is skipped.
            if (!viewer) return;
            // The right edge of a QRect is its last column inside, hence the + 1: a viewer frame
            // 800 wide at x = 0 has right() 799, and the result frame starts at 800.
            Screen_Fit::Move_Frame_To(*results, {Screen_Fit::Frame_Of(*viewer).right() + 1,
                                                 Screen_Fit::Frame_Of(*results).top()});
        });
    }
}

// Takes the windows from Find rather than Load, and hide_if_shown passes over a null, so a side
// window that does not exist is skipped.
void Frm_kanot_2::Hide_Side_Windows() {
    namespace N = Viewer_Neighbours;
    hide_if_shown(N::Find(N::Results));
    hide_if_shown(N::Find(N::Marathon_Settime));
    hide_if_shown(N::Find(N::Marathon));
}

// Captures stop before the recording file is closed, and the position is stored last, so a failure
// in an earlier step leaves the position unstored.
void Frm_kanot_2::Form_QueryUnload() {
    Frm_kanot_2_common::trapped("Form_QueryUnload of Form frm_kanot_2", [&] {
        Module_canoe::Stop_all_captures();
        // Asks for the recording object only if one was made, so that closing the viewer does not
        // create one.
        if (cls_AVI_handler* recording = Module_recording::obj_AVI_if_made()) {
            recording->Close_File();
        }
        repaint();
        Window_Position::Store(*this);
    });
}

void Frm_kanot_2::Form_Click() {
    Frm_kanot_2_common::handled("Form_Click of Form frm_kanot_2", [&] { SliderPlay_Focus(); });
}

void Frm_kanot_2::Form_MouseMove() {
    Frm_kanot_2_common::handled("Form_MouseMove of Form frm_kanot_2",
                                [] { Screen_Pointer::Set_Default(); });
}

void Frm_kanot_2::Check_Screen_Height() {
    Frm_kanot_2_common::trapped("check_screen_height of Form Frm_kanot_2", [] {});
}

void Frm_kanot_2::Uncheck_result_form() {
    Frm_kanot_2_common::trapped("Uncheck_result_form of Form frm_kanot_2", [] {});
}

// Sets the three lane and goal line boxes from the "Canoe" section of the settings file. Lanes and
// goal line default to ticked, the flip to unticked.
void Frm_kanot_2::Load_Options_from_ini() {
    auto ticked = [](std::string_view key, std::string_view default_value) {
        return Non_dependant::Checked_to_Int(Non_dependant::Read_Ini_Value(
                   "Canoe", key, Module_vek_Globals::g_Ini_Path, default_value)) != 0;
    };
    // Stays true while the boxes are set, since setChecked signals a change just as a click does.
    // It is cleared outside the trapped body, so a failure trapped there still reaches the reset.
    Module_canoe::b_Loading_Options = true;
    Frm_kanot_2_common::trapped("Load_options of Form frm_kanot_2", [&] {
        Chk_Show_lanemarks->setChecked(ticked("ShowLanes", "Checked"));
        Chk_Flip_Lanemarks->setChecked(ticked("FlipLanes", "UnChecked"));
        Chk_Show_Goalline->setChecked(ticked("ShowGoalline", "Checked"));
    });
    Module_canoe::b_Loading_Options = false;
}

// The box's state is passed on as 1 or 0, as in the two handlers below.
void Frm_kanot_2::Chk_Show_lanemarks_Click() {
    Frm_kanot_2_common::handled("Chk_Show_lanemarks_Click of Form frm_kanot_2", [&] {
        Viewer_Lanes::Chk_Show_lanemarks_Click(Chk_Show_lanemarks->isChecked() ? 1 : 0);
    });
}

void Frm_kanot_2::Chk_Show_Goalline_Click() {
    Frm_kanot_2_common::handled("Chk_Show_Goalline_Click of Form frm_kanot_2", [&] {
        Viewer_Lanes::Chk_Show_Goalline_Click(Chk_Show_Goalline->isChecked() ? 1 : 0);
    });
}

void Frm_kanot_2::Chk_invert_goalline_Click() {
    Frm_kanot_2_common::trapped("Chk_invert_goalline_Click of Form frm_kanot_2", [&] {
        Viewer_Lanes::Chk_invert_goalline_Click(Chk_invert_goalline->isChecked() ? 1 : 0);
        // Gives the focus back to the play slider after the click, which the other two boxes do
        // not do.
        SliderPlay_Focus();
    });
}

void Frm_kanot_2::Show_Specials_Menu() {
    menu_specials->menuAction()->setVisible(true);
}

// Works on the viewer held by the window registry, not on members of a particular window.
void Frm_kanot_2::Reveal_Specials_Menu() {
    Window_Registry::Form<Frm_kanot_2>().Show_Specials_Menu();
}

void Frm_kanot_2::item_exit_Click() {
    Frm_kanot_2_common::trapped("item_exit_click of Form Frm_kanot_2",
                                [] { Module_canoe::Kestrova_exit(); });
}

void Frm_kanot_2::item_about_Click() {
    Frm_kanot_2_common::handled("item_about_Click of Form frm_kanot_2",
                                [] { Module_canoe::Show_About(); });
}

void Frm_kanot_2::menu_help_Click() {
    Frm_kanot_2_common::handled("menu_help_Click of Form frm_kanot_2", [&] {
        // Form_Load hides the specials menu when b_Compiled is set; holding Ctrl while clicking
        // Help brings it back.
        if (Non_dependant::Ctrl_Down()) Show_Specials_Menu();
    });
}

void Frm_kanot_2::Timer_keyb_event_Timer() {
    Frm_kanot_2_common::trapped("timer_keyb of Form frm_kanot_2",
                                [] { Non_dependant::Press_Shift(); });
}

void Frm_kanot_2::Picture_intro_Click() {
    Frm_kanot_2_common::handled("Picture_intro_Click of Form frm_kanot_2",
                                [&] { Picture_intro->hide(); });
}

bool Frm_kanot_2::event(QEvent* e) {
    // Runs before the base class handles the activation, and the event is passed on in either
    // case.
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return Registered_Window<QMainWindow>::event(e);
}

void Frm_kanot_2::closeEvent(QCloseEvent* e) {
    // The window has no Close command of its own, but a window manager may show a close
    // box all the same (openbox does, whatever the window asks): that close box (or Alt+F4)
    // is File > Exit, the exit question and then the whole program, as the capture
    // window's. The exit runs after this event, because it closes this window itself.
    if (e->spontaneous() && !Module_vek_Globals::b_Exiting) {
        // Keeps the window open while the operator answers the exit question.
        e->ignore();
        // With this window as context, Qt drops the call if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { item_exit_Click(); });
        return;
    }
    Form_QueryUnload();
    e->accept();
}

void Frm_kanot_2::showEvent(QShowEvent* e) {
    Registered_Window<QMainWindow>::showEvent(e);
    // The first showing counts as a resize; later ones come with their own events.
    if (!e->spontaneous() && !shown_once_) {
        // Set before the call, so that a show event arriving during Form_Resize does not start it
        // a second time.
        shown_once_ = true;
        Form_Resize();
    }
}

void Frm_kanot_2::resizeEvent(QResizeEvent* e) {
    Registered_Window<QMainWindow>::resizeEvent(e);
    // Size changes while the window is hidden (the load's layout, capture mode) leave
    // the result and marathon windows alone.
    if (isVisible()) Form_Resize();
}

void Frm_kanot_2::changeEvent(QEvent* e) {
    Registered_Window<QMainWindow>::changeEvent(e);
    // Minimizing and restoring need not change the window's size, so resizeEvent alone could miss
    // them.
    if (e->type() == QEvent::WindowStateChange && isVisible()) Form_Resize();
}

// A left button released over client_ counts as a click on the form, and a mouse move over any
// watched object resets the pointer. The base class decides the result, so neither case swallows
// the event here.
bool Frm_kanot_2::eventFilter(QObject* watched, QEvent* e) {
    if (watched == client_ && e->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(e);
        if (mouse->button() == Qt::LeftButton) Form_Click();
    } else if (e->type() == QEvent::MouseMove) {
        Form_MouseMove();
    }
    return Registered_Window<QMainWindow>::eventFilter(watched, e);
}
