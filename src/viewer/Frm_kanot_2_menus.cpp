// The viewer's menu tree. The frame connects the commands that belong to the window
// itself (Exit, About, the Help menu's Specials reveal, Run intro); the other items are
// connected by the parts of the viewer that own their commands.
#include <QMenuBar>

#include "viewer/Frm_kanot_2.h"
#include "viewer/Viewer_Menu_Commands.h"

namespace {

// An empty shortcut leaves the action without a key. The menu is the parent and owner of the new
// action, so the returned pointer is there to connect and change the item, and the frame must not
// delete it.
QAction* add_item(QMenu* menu, const char* caption, QKeySequence shortcut = {}) {
    QAction* action = menu->addAction(caption);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

// Qt flips the check mark of a checkable action before it emits triggered, so a handler finds the
// new state already set. A command that keeps its own state has to put the mark right itself, as
// the zoom item's handler does in connect_picture_commands.
QAction* add_check_item(QMenu* menu, const char* caption, QKeySequence shortcut = {}) {
    QAction* action = add_item(menu, caption, shortcut);
    action->setCheckable(true);
    return action;
}

}  // namespace

// Creates the menus and items in the order in which they appear on screen and keeps each pointer
// in a member of the frame. connect_open_commands and connect_picture_commands connect to these
// same members, so this method has to run before them.
void Frm_kanot_2::make_menus() {
    QMenuBar* bar = menuBar();

    menu_form = bar->addMenu("File");
    item_open = add_item(menu_form, "Open File", QKeySequence(Qt::CTRL | Qt::Key_O));
    // addMenu gives a QMenu, not an action, so the frame listens to its aboutToShow signal, which
    // comes before the submenu is displayed.
    item_Open_Newest_Root = menu_form->addMenu("Open Newest File");
    // The loop variable is a reference to the array element, so the new pointer lands in
    // item_Open_Newest itself; a copy would leave the array unfilled. The "-" only holds the place
    // of an entry: Update_Recent_Files runs each time the submenu is about to open.
    for (QAction*& entry : item_Open_Newest) entry = add_item(item_Open_Newest_Root, "-");
    item_open_last =
        add_item(menu_form, "Open last captured heat", QKeySequence(Qt::CTRL | Qt::Key_L));
    item_close = add_item(menu_form, "Close File", QKeySequence(Qt::CTRL | Qt::Key_F4));
    item_zoom = add_check_item(menu_form, "Zoom", QKeySequence(Qt::CTRL | Qt::Key_Z));
    item_play = add_item(menu_form, "Play", QKeySequence(Qt::CTRL | Qt::Key_P));
    item_Marathon = add_check_item(menu_form, "Marathon");
    // While this item is hidden Qt keeps its Ctrl+K inactive as well, so showing the item is also
    // what brings the key to life.
    item_video_capture = add_item(menu_form, "Video Capture", QKeySequence(Qt::CTRL | Qt::Key_K));
    // Shown by the load.
    item_video_capture->setVisible(false);
    item_exit = add_item(menu_form, "Exit", QKeySequence(Qt::CTRL | Qt::Key_X));

    menu_settings = bar->addMenu("Settings");
    item_ange_match = add_item(menu_settings, "Give event name");
    item_select_logo_file = add_item(menu_settings, "Select Logo file");

    menu_debug = bar->addMenu("Debug");
    item_flexgrid = add_item(menu_debug, "Show flexgrid");
    item_run_intro = add_item(menu_debug, "Run intro");
    item_test_trace = add_item(menu_debug, "Test tracing");
    item_rotated = add_check_item(menu_debug, "Rotated");
    item_load_new_result = add_item(menu_debug, "Load new result form");
    item_test_direct_write = add_item(menu_debug, "Test Direct write");
    item_analyze_file = add_item(menu_debug, "Analyze file");
    item_taskbar = add_check_item(menu_debug, "Taskbar");
    item_debug_stop = add_item(menu_debug, "Debug_Stop");
    item_dv_extra_len = add_item(menu_debug, "DV_extra_len");
    item_display_positions = add_item(menu_debug, "Display positions");
    item_test_objects = add_item(menu_debug, "Test Objects");
    item_test_copy = add_item(menu_debug, "Test Copy");
    item_export_form = add_check_item(menu_debug, "Export form");
    item_test_XML = add_item(menu_debug, "Test XML");
    // Two plain actions in a submenu set the value outright, whereas item_rotated above is a
    // single checkable item. Neither of the two carries a check mark.
    item_set_rotated = menu_debug->addMenu("Set rotated");
    item_rot_true = add_item(item_set_rotated, "True");
    item_rot_false = add_item(item_set_rotated, "False");
    item_update_event = add_item(menu_debug, "Update event name");
    item_play_deinterlaced = add_item(menu_debug, "Play deinterlaced");
    item_assert_false = add_item(menu_debug, "Assert False");
    item_show_frame = add_item(menu_debug, "Show frame");
    item_hide_large_icture = add_item(menu_debug, "Hide large_picture");
    item_rename_file = add_item(menu_debug, "Rename File");
    item_test_lane = add_item(menu_debug, "Test_lane");
    item_large = add_item(menu_debug, "plarge");
    item_disp_xy = add_check_item(menu_debug, "Display X,Y");
    item_step_forward = add_item(menu_debug, "Step forward");
    item_rewrite = add_item(menu_debug, "Rewrite_DV_header");
    item_read_lanemarks = add_item(menu_debug, "Read lanemarks");
    item_clear_ranks = add_item(menu_debug, "Clear ranks");
    item_load_ranks = add_item(menu_debug, "Load ranks");
    item_test_array = add_item(menu_debug, "Test array");
    item_refresh = add_item(menu_debug, "Refresh");
    item_fullscreen = add_check_item(menu_debug, "Fullscreen");
    item_save_jpeg = add_item(menu_debug, "Save JPEG");
    item_browse_for_folder = add_item(menu_debug, "Browse for folder");
    item_rotate_test = add_item(menu_debug, "DV Rotate test");

    menu_help = bar->addMenu("Help");
    item_about = add_item(menu_help, "About", QKeySequence(Qt::CTRL | Qt::Key_A));

    menu_specials = bar->addMenu("Specials");
    item_rename_ini = add_item(menu_specials, "Rename ini file");
    item_printer_test = add_item(menu_specials, "printer test");
    item_misbehave = add_item(menu_specials, "Misbehave (trapped)");
    item_misbehave_uncaptured = add_item(menu_specials, "Misbehave (untrapped)");
    item_convert = add_item(menu_specials, "Convert file");
    item_toggle_showgoalline = add_item(menu_specials, "Toggle Showgoalline");
    item_toggle_rotated = add_item(menu_specials, "Toggle rotated");
    item_toggle_flip_lanemarks = add_item(menu_specials, "Toggle Flip Lanemarks");
    // The one checkable item of this menu; the other toggles here are plain actions and show no
    // state.
    item_Toggle_lanes_locked = add_check_item(menu_specials, "Toggle Lanes locked");
    item_set_lanenums = add_item(menu_specials, "Set lanenums");
    item_save_lanes = add_item(menu_specials, "Save lanes");
    itemLocalheatstart = add_item(menu_specials, "Set Local heat start");
    item_heat_start = add_item(menu_specials, "Set Heat start");
    item_set_heat_id = add_item(menu_specials, "Set heat ID");
    item_set_event = add_item(menu_specials, "Set event");
    item_file_properties = add_item(menu_specials, "File properties");
    item_calibrate = add_item(menu_specials, "Calibrate clock");
    item_timer_test = add_item(menu_specials, "Timer test");
    item_display_metadata = add_item(menu_specials, "Display DV metadata");
    item_clear_goal_camera = add_item(menu_specials, "Clear goal camera");
    item_set_event_name = add_item(menu_specials, "Set event name");
    item_Delete_File = add_item(menu_specials, "Delete file");
    item_update_FILEHEADER = add_item(menu_specials, "Update File Header");
    // Qt takes a single & in a caption as the mark of the underlined access key. Doubled, it is
    // displayed as one &, so the item reads "Clear heats B&C".
    item_clear_BC = add_item(menu_specials, "Clear heats B&&C");
    item_asssociate = add_item(menu_specials, "Associate_ve2");
    item_disk_perf = add_item(menu_specials, "Disk performance");

    // The handlers of these items are told a number from 0 to 5, which comes from the result_items
    // array in connect_picture_commands and not from the place in this menu. Moving a line here
    // changes only what the user sees.
    menu_Result = bar->addMenu("Result");
    item_set_time = add_item(menu_Result, "Set time");
    item_set_disq = add_item(menu_Result, "Disqualified");
    item_set_did_not_finish = add_item(menu_Result, "Did not finish");
    item_set_did_not_start = add_item(menu_Result, "Did not start");
    item_set_time_plus = add_item(menu_Result, "Set time + 1/100");
    item_clear_lane = add_item(menu_Result, "Clear this lane");

    // The connections come after all the menus because connect needs existing objects; an item
    // still null at this point would get no connection, only a warning at run time.
    connect(item_exit, &QAction::triggered, this, &Frm_kanot_2::item_exit_Click);
    connect(item_about, &QAction::triggered, this, &Frm_kanot_2::item_about_Click);
    // aboutToShow is emitted before Help is displayed, so the handler runs on each opening of the
    // menu, without an item being chosen.
    connect(menu_help, &QMenu::aboutToShow, this, &Frm_kanot_2::menu_help_Click);
    connect(item_select_logo_file, &QAction::triggered, this,
            &Frm_kanot_2::item_select_logo_file_Click);
    // The lambda drops the checked flag that triggered carries, so Run_Intro is called without an
    // argument.
    connect(item_run_intro, &QAction::triggered, this, [this] { Run_Intro(); });
    // Comes last because it receives the whole frame and connects further items, which must have
    // been created by then.
    Viewer_Menu_Commands::Connect_Service_And_Debug(*this);
}
