#pragma once
// The capture window: up to three heats side by side (Heat A, B and C), each with its
// recording file made by New file, its start signal and abort, the frames of its finish
// appended while the capture control is held, and Finish. Above the rows: the capture
// folder, the event name, the PC clock, the camera's running-arm monitor and the Capture
// button. The window owns the camera, the control box and a recording object of its own
// through which every heat file is made, stamped, appended and checked, one operation at
// a time, each ending with the file closed.
//
// The window is split by concern over several files:
//   Form_capture_multi_file.cpp          controls, menus, load, unload, the menu items
//   Form_capture_multi_file_rows.cpp     active rows, file size, New file, Finish
//   Form_capture_multi_file_start.cpp    heat start, abort, elapsed times, DV_event
//   Form_capture_multi_file_append.cpp   capture press and release, the append
//   Form_capture_multi_file_camera.cpp   camera start, restart, the emergency-stop notice
//   Form_capture_multi_file_box.cpp      the control box's events and its test panel
//
// Places of controls are given in twips; the window's client area holds them below its
// menu bar. Everything runs on the GUI thread, but the writing of a release's frames and
// of a finished heat, which goes to the heat file writer's thread; frames, the box's events
// and the timer arrive between other window events, also inside message boxes.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "capture/Capture_Control_Hold.h"
#include "core/Registered_Window.h"

class CVideobuff;
class Frm_fullscreen;
class Heat_File_Writer;
class cls_AVI_handler;
class cls_Capture;
class Picture_Box;
namespace platform::control_box {
class Interface_Kit;
}

class Form_capture_multi_file : public Registered_Window<QMainWindow> {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "Form_capture_multi_file";
    static constexpr int16_t Rows = 3;
    // The control box ignores its inputs this long after the load and after an attach.
    static constexpr int32_t Box_Quiet_ms = 5000;

    Form_capture_multi_file();
    ~Form_capture_multi_file() override;

    // ---- Window events (Form_capture_multi_file.cpp) ----
    void Form_Load();
    // Stores the window's left and top under its name (width and height 0).
    void Form_QueryUnload();

    // ---- Rows (Form_capture_multi_file_rows.cpp) ----
    void Set_Active_heat(int16_t row);
    void Set_Active_Heat_start(int16_t row);
    void Update_File_size(int16_t row);
    void Arrange_frames();
    void Load_Event_name();
    void save_event();
    void Load_capture_folder();
    void Update_PC_Time();
    void Command_newFile_Click(int16_t row);
    // Finish.
    void Clear_Heat(int16_t row);
    // Waits until the releases' background syncs of the heat's recording are done and the
    // file is on the disk; says so when that fails.
    void Make_Heat_File_Durable(const std::string& path);
    void Lbl_capture_folder_Click();

    // ---- Start, abort, frames (Form_capture_multi_file_start.cpp) ----
    void Handle_Start_Event(int16_t row);
    void Handle_Abort(int16_t row);
    void Update_Heat_Times();
    // Once per frame of the camera.
    void DV_event();

    // ---- Capture press and release (Form_capture_multi_file_append.cpp) ----
    void Handle_Capture_Start(int16_t row);
    void Handle_Capture_End(int16_t row);
    // Appends the kept frames in order to the recording open in `file` (on the heat file
    // writer's thread); the number appended.
    int32_t Append_Frames_from_Object(cls_AVI_handler& file,
                                      const std::vector<std::shared_ptr<const CVideobuff>>& frames);
    // A release's frames are in its recording (or as many as could be): what it says to
    // the operator, the file size, the frames the camera lost during the capture, the
    // emergency stop when the counts differ.
    void Release_Written(int16_t row, const std::string& path, int32_t kept, int64_t lost,
                         int32_t appended, bool counts_match);
    // Waits until the releases and finished heats handed to the heat file writer are on
    // their recordings, and shows what the writing said.
    void Wait_For_Heat_Files();
    // True while a release or a finished heat is still being written.
    bool Heat_Files_Pending() const;
    // The Capture button and the box's capture input go down or up.
    void Capture_Control_Down(Capture_Control_Hold::Control control);
    void Capture_Control_Up(Capture_Control_Hold::Control control);
    // The kept frames reached Store_Limit_Frames: the capture ends as a release would and
    // the window says so.
    void Store_Limit_Reached();
    // Frames of the capture just released that the camera lost (dropped while the window
    // fell behind, or delivered incomplete): shown under the rows and written to the error
    // log; a release that lost none takes the notice away.
    void Report_Frames_Lost(int16_t row, const std::string& path, int64_t lost, int32_t appended);

    // ---- Camera (Form_capture_multi_file_camera.cpp) ----
    void Start_Cam();
    void Restart_Camera();
    void Start_Capture();
    // Shows or hides the emergency-stop notice as b_Emergency_Stop stands.
    void Show_Emergency_State();
    // Moves the keyboard focus to the camera monitor; a failure is ignored.
    void Loose_focus();

    // ---- Control box (Form_capture_multi_file_box.cpp) ----
    void obj_phidget_OnAttach();
    void obj_phidget_OnDetach();
    void obj_phidget_OnInputChange(int32_t Index, bool NewState);
    void Display_Control_Box();
    void Draw_LED();
    void Update_Control_Box_Led();
    void Set_Phidget_State(int16_t Index, bool State);
    void Picture_LED_MouseDown();
    void Picture_LED_MouseUp();
    void Handle_start_mouseup(int16_t) {}

    // ---- Menu items (Form_capture_multi_file.cpp) ----
    void item_preview_Click();
    // Shows or hides the live set-up window as the "Video preview" item stands.
    void do_Preview();
    void item_test_control_box_Click();
    void item_Marathon_Click();
    void item_view_last_Click();
    void item_view_recording_Click();
    void item_restart_camera_Click();
    void item_exit_Click();
    void item_stop_camera_Click();
    void item_timing_correction_Click();
    void item_about_Click();
    void Item_playpop_Click();
    // The marathon window unloads: the Marathon item is unchecked.
    void Marathon_Unloaded();
    // Shows the marathon window again when the Marathon item is checked (the capture
    // window handed back from the viewer, which hid it).
    void Show_Marathon_If_Checked();

    // ---- Window state ----
    std::unique_ptr<cls_AVI_handler> obj_Heat_AVI;
    // Appends the releases' frames and makes finished heats durable, in order, on a thread
    // of its own, so that the window thread goes on handing the camera's frames on.
    std::unique_ptr<Heat_File_Writer> Heat_Writer;
    std::unique_ptr<platform::control_box::Interface_Kit> obj_phidget;
    std::array<int32_t, Rows> Heat_Start_Tick{};
    std::array<bool, Rows> Heat_File_Initiated{};
    int16_t Active_Heat = 0;
    int16_t Active_Start_Heat = 0;
    bool b_Storing_Frames = false;
    int32_t Load_Tick = 0;
    int32_t Attach_Tick = 0;
    std::string Box_Serial;
    bool Armed_Level = false;
    bool LED_Pressed = false;
    // The capture control (button or box input) and the heat row of its press.
    Capture_Control_Hold Capture_Hold;
    // Frames one capture may keep before it is ended as a release would end it; set at
    // every accepted press from the memory available then.
    int32_t Store_Limit_Frames = 0;
    // The camera's count of lost frames at the accepted press.
    int64_t Frames_Lost_At_Press = 0;
    // Serial number of the second-generation box, which shows the V2 test panel.
    static constexpr int32_t V2_Box_Serial = 60241;

    // ---- Controls outside the rows ----
    QGroupBox* Frame1;  // "Capture folder"
    QLabel* Lbl_capture_folder;
    QGroupBox* Frame_event_name;  // "Event name"
    QLineEdit* Text_Event_name;
    QGroupBox* Frame_PC_time;  // "PC time"
    QLabel* Label_PC_Time;
    QGroupBox* Frame_camera_monitor;  // "Camera monitor"
    Picture_Box* Picture_DV_arm;
    QPushButton* Command_Capture;
    QWidget* Shape_circle;      // red circle, shown only in a development run
    QLabel* Label_emergency;    // the emergency stop, while it holds
    QLabel* Label_frames_lost;  // frames the last capture lost, when it lost any
    QTimer* Timer1;

    // ---- Row controls, index = row ----
    std::array<QGroupBox*, Rows> Frame_capture;
    std::array<QLabel*, Rows> Lbl_file_name;
    std::array<QLabel*, Rows> Label_filename;
    std::array<QLabel*, Rows> Lbl_heat_ID;
    std::array<QLineEdit*, Rows> Text_Heat_ID;
    std::array<QPushButton*, Rows> Command_newFile;
    std::array<QPushButton*, Rows> Command_start;
    std::array<QPushButton*, Rows> Command_abort;
    std::array<QLabel*, Rows> Lbl_file_size;
    std::array<QLabel*, Rows> Label_file_size;
    std::array<QLabel*, Rows> Lbl_elapsed_time;
    std::array<QLabel*, Rows> Label_heat_time;
    std::array<QLabel*, Rows> Lbl_start_time;
    std::array<QLabel*, Rows> Label_start_time;
    std::array<QGroupBox*, Rows> Frame_active;
    std::array<QLabel*, Rows> Label_active_start;
    std::array<QLabel*, Rows> Label_active_capture;
    std::array<QPushButton*, Rows> Command_Finish;

    // ---- The control box's test panel ----
    QGroupBox* Frame_Control_box;  // "Control Box validation"
    QLabel* Label_cb_version;
    QLabel* Label_attached;
    QLabel* Label_serial;
    QLabel* Label_remote;
    Picture_Box* Picture_LED;
    std::array<QGroupBox*, 2> Frame_toggle;
    std::array<QLabel*, 2> Shape_on;
    std::array<QLabel*, 2> Shape_off;
    std::array<QLabel*, 3> Shape_Button;
    QLabel* Label_fig1;
    QLabel* Label_fig2;
    QLabel* Label_fig3;

    // ---- Menus ----
    QMenu* menu_form;  // "Form"
    QAction* item_preview;
    QAction* item_test_control_box;
    QAction* item_Marathon;
    QAction* item_view_recording;
    QAction* item_view_last;
    QAction* item_restart_camera;
    QAction* item_exit;
    QMenu* menu_specials;  // "Specials"
    QAction* item_stop_camera;
    QAction* item_timing_correction;
    QMenu* menu_help;  // "Help"
    QAction* item_about;
    QMenu* Menu_debug;  // "Debug"
    QAction* Item_playpop;

    // The location text of the window's failure reports.
    static std::string Location(std::string_view procedure) {
        return std::string(procedure) + " of Form Form_capture_multi_file";
    }

  protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // The live set-up window, loaded (hidden) when it is not loaded yet.
    Frm_fullscreen& live_window();
    void make_controls();
    void make_row(int16_t row);
    void make_test_panel();
    void make_menus();
    void connect_box();
    // The row a control of the rows belongs to, or -1.
    int16_t row_of(QObject* control) const;
    bool box_quiet() const;
    // A mouse event of the Capture button: the left button's press holds the capture
    // control, its release lets go.
    void Capture_Button_Event(const QEvent& e);
    // The DV_event counter of the heat-time refresh.
    int16_t frame_counter_ = 0;
    // An abort's question or message is open: frames that come meanwhile (with Esc still
    // held) ask nothing more.
    bool abort_question_open_ = false;

    QWidget* client_;
};
