/*
 * Binds the Debug menu's actions to small handlers that act on the viewer window, the shared
 * recording object or other modules. Connect does the wiring once the window's actions exist, and
 * greys out the items without a command. Most handlers run inside handled or trapped, which
 * receive a text naming the handler. The counters and the last timer reading are kept in a child
 * object of the window, so each window has its own and they go when it goes.
 */
#include "viewer/Viewer_Debug_Menu.h"

#include <QObject>

#include "core/Module_callback.h"
#include "core/Module_canoe_fullscreen.h"
#include "core/Non_dependant_windows.h"
#include "core/Twips.h"
#include "core/Window_Registry.h"
#include "core/mTrace.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "recording/obj_AVI.h"
#include "viewer/Frm_export.h"
#include "viewer/Frm_kanot_2.h"
#include "viewer/Frm_kanot_2_common.h"
#include "viewer/Picture_Box.h"
#include "viewer/Viewer_Field.h"
#include "viewer/Viewer_Open_Hooks.h"
#include "viewer/Viewer_Save_Jpeg.h"
#include "viewer/Viewer_Service_Menu.h"

namespace Viewer_Debug_Menu {
namespace {

namespace prompts = platform::prompts;
using Frm_kanot_2_common::handled;
using Frm_kanot_2_common::qtext;
using Frm_kanot_2_common::trapped;

// The values the debug members keep, living as long as the window.
class Debug_State : public QObject {
  public:
    // The class has no Q_OBJECT, so findChild cannot tell it from other QObject children by type;
    // the object name is what identifies it, and it must match the one in state_of.
    explicit Debug_State(QObject* owner) : QObject(owner) { setObjectName("Viewer_Debug_State"); }
    std::array<int16_t, 2> camera_counters{};
    int32_t last_count = 0;
};

// Finds the window's state or creates it on first use. The parent pointer has to be non-const,
// hence the cast: even a read through a const window may add this child.
Debug_State& state_of(const Frm_kanot_2& form) {
    auto* state = form.findChild<Debug_State*>("Viewer_Debug_State", Qt::FindDirectChildrenOnly);
    if (!state) state = new Debug_State(const_cast<Frm_kanot_2*>(&form));
    return *state;
}

// Gives the text for a failure's origin, for example "item_rotated_Click of Form frm_kanot_2".
std::string at(const char* handler) {
    return std::string(handler) + " of Form frm_kanot_2";
}

cls_AVI_handler& recording() {
    return Module_recording::obj_AVI();
}

void item_rotated_Click(Frm_kanot_2& form, bool ticked) {
    handled(at("item_rotated_Click"), [&] {
        // Stored before the layout is arranged, so code that reads m_Rotated during the arranging
        // finds the new state.
        form.m_Rotated = ticked;
        form.Arrange_layout(ticked);
    });
}

void item_taskbar_Click(Frm_kanot_2& form, bool ticked) {
    trapped(at("item_taskbar_Click"), [&] { Non_dependant::Show_Taskbar(ticked ? 1 : 0, &form); });
}

void item_dv_extra_len_Click() {
    trapped(at("item_dv_extra_len_Click"), [] {
        // The capture record as written to a file, and as held in memory.
        constexpr int record_in_file = 190;
        constexpr int record_in_memory = 192;
        prompts::message_box("Len = " + std::to_string(record_in_file) +
                             " LenB = " + std::to_string(record_in_memory));
    });
}

void item_display_positions_Click(Frm_kanot_2& form) {
    handled(at("item_display_positions_Click"), [&] {
        // The frame's corner includes the title bar and borders, unlike the corner of geometry().
        // The caption shows it in twips, top before left.
        const QPoint corner = form.frameGeometry().topLeft();
        form.setWindowTitle(qtext("me.top: " + std::to_string(Pixels_To_Twips(corner.y())) +
                                  " me.left: " + std::to_string(Pixels_To_Twips(corner.x()))));
    });
}

void item_export_form_Click(bool ticked) {
    trapped(at("item_export_form_Click"), [&] {
        // Unticking only looks for an existing window, so none is created just to be hidden. The
        // window is hidden rather than closed here.
        if (ticked) {
            Window_Registry::Show<Frm_export>();
        } else if (Frm_export* window = Window_Registry::Find<Frm_export>()) {
            window->hide();
        }
    });
}

void item_update_event_Click() {
    trapped(at("item_update_event_Click"), [] {
        // Cancelling leaves the event name as it was.
        if (const auto answer = prompts::input_box("Give event name")) {
            recording().Event_name(*answer);
        }
    });
}

void item_hide_large_icture_Click(Frm_kanot_2& form) {
    // isHidden reports the picture's own setting. isVisible would also be false while a parent is
    // hidden, and the toggle would then go the wrong way.
    form.Picture_large->setHidden(!form.Picture_large->isHidden());
}

void item_rename_file_Click(Frm_kanot_2& form) {
    handled(at("item_rename_file_Click"), [&] {
        // The recording lets go of its file before the renaming, since Windows can refuse to
        // rename a file that is held open.
        recording().Close_File();
        Viewer_Service_Menu::rename_file(form, form.m_Viewer_File);
    });
}

void item_fullscreen_Click(Frm_kanot_2& form, bool ticked) {
    trapped(at("item_fullscreen_Click"), [&] {
        if (ticked) {
            Module_canoe::SetFormFullScreen(&form);
            // Leaves the lambda only; the rest is the way back from full screen.
            return;
        }
        // Takes away the frameless flag and adds the minimise and maximise buttons, keeping the
        // other flags. The normal state follows, and the frames are arranged last so that they are
        // laid out for the restored window.
        Non_dependant::detail::Set_Window_Flags(
            form, (form.windowFlags() & ~Qt::FramelessWindowHint) | Qt::WindowMinMaxButtonsHint);
        form.setWindowState(Qt::WindowNoState);
        form.Arrange_frames();
    });
}

void item_browse_for_folder_Click() {
    trapped(at("item_browse_for_folder_Click"), [] {
        prompts::File_Request request;
        request.title = "Example";
        request.folder = "/";
        // The probe only shows the browser; the folder chosen is not used.
        (void)prompts::choose_folder(request);
    });
}

void disable(QAction* item) {
    item->setEnabled(false);
    item->setToolTip(Viewer_Service_Menu::No_Function_Tip);
}

}  // namespace

void Connect(Frm_kanot_2& form) {
    Frm_kanot_2* f = &form;
    // The window is the context object of each connection, so Qt drops the connections when it is
    // destroyed and no handler runs with a dangling f. The signal carries the ticked state after
    // the click; handlers without a parameter simply do not receive it.
    auto on = [f](QAction* item, auto handler) {
        QObject::connect(item, &QAction::triggered, f, handler);
    };
    // Qt menus do not show the tool tips of their actions by default; without this the reason set
    // by disable would stay unseen.
    form.menu_debug->setToolTipsVisible(true);
    on(form.item_test_trace, [] {
        handled(at("item_test_trace_Click"),
                [] { mTrace::Trace(std::string("Test a trace ************")); });
    });
    on(form.item_rotated, [f](bool ticked) { item_rotated_Click(*f, ticked); });
    on(form.item_taskbar, [f](bool ticked) { item_taskbar_Click(*f, ticked); });
    on(form.item_dv_extra_len, [] { item_dv_extra_len_Click(); });
    on(form.item_display_positions, [f] { item_display_positions_Click(*f); });
    on(form.item_test_copy, [f] { Viewer_Service_Menu::File_Copy(*f); });
    on(form.item_export_form, [](bool ticked) { item_export_form_Click(ticked); });
    on(form.item_rot_true,
       [] { handled(at("item_rot_true_Click"), [] { recording().rotated(true); }); });
    on(form.item_rot_false,
       [] { handled(at("item_rot_false_Click"), [] { recording().rotated(false); }); });
    on(form.item_update_event, [] { item_update_event_Click(); });
    on(form.item_hide_large_icture, [f] { item_hide_large_icture_Click(*f); });
    on(form.item_rename_file, [f] { item_rename_file_Click(*f); });
    // The hook is looked up at the click and not here, so one installed after Connect is still
    // used.
    on(form.item_clear_ranks, [] {
        handled(at("item_clear_ranks_Click"),
                [] { Viewer_Open_Hooks::Call(Viewer_Open_Hooks::Current().Clear_All_Results); });
    });
    on(form.item_refresh, [f] { Viewer_Field::P_Large_refresh(*f); });
    on(form.item_fullscreen, [f](bool ticked) { item_fullscreen_Click(*f, ticked); });
    on(form.item_browse_for_folder, [] { item_browse_for_folder_Click(); });
    // These items get no connection above; disabling them shows that a click would do nothing.
    for (QAction* item :
         {form.item_flexgrid, form.item_load_new_result, form.item_test_direct_write,
          form.item_analyze_file, form.item_debug_stop, form.item_test_objects, form.item_test_XML,
          form.item_assert_false, form.item_large, form.item_rewrite, form.item_read_lanemarks,
          form.item_load_ranks, form.item_test_array, form.item_save_jpeg, form.item_rotate_test}) {
        disable(item);
    }
}

bool Save_Jpeg(Frm_kanot_2& form, const std::string& file_name) {
    return Viewer_Save_Jpeg::Save_Jpeg(form, file_name);
}

void Set_Camera_Counters_High(Frm_kanot_2& form) {
    state_of(form).camera_counters = {99, 99};
}

// Before the first Set_Camera_Counters_High of this window the result is {0, 0}. The array is
// returned by value, so changing it does not touch the window's state.
std::array<int16_t, 2> Camera_Counters(const Frm_kanot_2& form) {
    return state_of(form).camera_counters;
}

void Show_Goalline_On() {
    recording().Show_goalline(true);
}

void Completion_Noop() {
    Module_callback::Completion_Callback(0, 0, nullptr);
}

void item_test_box_Click() {
    trapped("item_test_box_Click of Form frm_kanot_2", [] {});
}

void wait_timer_Timer(Frm_kanot_2& form) {
    trapped("wait_timer_Timer of Form frm_kanot_2", [&] {
        Debug_State& state = state_of(form);
        // One reading serves both the label and the next run's starting point, so no time is lost
        // between runs: readings of 5000 and then 5250 show 250.
        const int32_t count = platform::clock::pc_milliseconds();
        form.Lbl_DVevents->setText(
            QString::number(platform::clock::tick_difference(count, state.last_count)));
        state.last_count = count;
    });
}

}  // namespace Viewer_Debug_Menu
