#pragma once
// The photo-finish viewer, the station's main window in viewing mode: the video field of
// the open recording in a large picture, and beside it a column of frames with the
// recording's DV data, the display options, the event logo, the heat's times and the
// field slider. The window exists once for the whole run; the start-up window shows it
// (viewing mode) or loads it hidden (capture mode).
//
// This class holds the window's frame: its controls, menus and layout, the load that also
// prepares program-wide values (print margins, version stamp, overlay colour, the offset
// of the capture record in a DV frame), the window events, and the commands that belong
// to the window itself (Exit, About, the hidden Specials menu, the keep-awake timer, the
// intro animation, the command line). The window's other parts (opening, navigation,
// overlay, lane marks, logo, service and debug commands) connect to its controls and
// menu items and do their work in classes beneath the window.
//
// The window's own left, top, width and height are twips (its outer size); the places of
// its controls are pixels of its client area.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Registered_Window.h"

class Circle_Shape;
class Picture_Box;

class Frm_kanot_2 : public Registered_Window<QMainWindow> {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "Frm_kanot_2";

    // The keep-awake interval: a simulated key press every minute.
    static constexpr int Keep_Awake_Interval_ms = 60000;
    // The window's design size in twips.
    static constexpr int Design_Width_Twips = 14460;
    static constexpr int Design_Height_Twips = 9765;

    Frm_kanot_2();
    ~Frm_kanot_2() override;

    // ---- Window events ----
    // The load sequence: program initialisation when still needed, the printer page and
    // margins, the print preview, the settings file (created on request), the position
    // at the screen's corner, the codec and single-instance checks, the lane marks and
    // goal line, the menus, the logo, and the recording named on the command line.
    void Form_Load();
    // Gives the field slider the focus; marks the window as activated.
    void Form_Activate();
    // Minimised: hides the result and marathon windows and gives the taskbar back.
    // Normal: Show_Side_Windows, the result window glued to the viewer.
    void Form_Resize();
    // Where Show_Side_Windows puts a result window that is shown already: against the
    // viewer's right edge (a resize), or where it is (an opening).
    enum class Side_Place { Glue, Keep_Shown };
    // The side windows of the viewer's mode: the result window, a hidden one glued to the
    // viewer's right edge, or, in marathon mode, the two marathon windows instead. Also run
    // by every opening of a heat, so that a side window closed from its title bar comes
    // back with the heat. Nothing while the viewer is hidden (capture mode) or minimised.
    void Show_Side_Windows(Side_Place place);
    // Hides the result window and the two marathon windows with the viewer (minimised, or
    // handed over to capture); the mode stays, so Show_Side_Windows brings them back.
    void Hide_Side_Windows();
    // Stops the captures, closes the recording and stores the window's place.
    void Form_QueryUnload();
    void Form_Click();
    // The program's pointer returns to the default shape.
    void Form_MouseMove();

    // ---- Layout ----
    // Arrange_Picture, then Arrange_frames; both follow m_Rotated (the argument is not
    // read).
    void Arrange_layout(bool rotated);
    void Arrange_Picture();
    void Arrange_frames();
    void Check_Screen_Height();

    // ---- Commands of the window ----
    // Opens the recording that the command line names, when that file exists.
    void Start_Association();
    // The intro: the program's name grows from the window's centre, then the slogan is
    // typed letter by letter. Nothing else runs meanwhile.
    void Run_Intro();
    void Run_Intro_Loop();
    // Sets "Show lane markers", "Flip lane markers" and "Show goalline" from the
    // settings ("Checked" ticks a box). Nothing calls it.
    void Load_Options_from_ini();
    // Makes the Specials menu visible for the rest of the run.
    void Show_Specials_Menu();
    // The same from outside the viewer (the about window's Ctrl-click): loads the viewer
    // hidden when it is not loaded yet, so the menu is there when it is shown.
    static void Reveal_Specials_Menu();
    // The print-footer text, once the version stamp is known.
    void Make_Print_footer();
    // Empty procedures the window carries.
    void Get_stored_length() {}
    void Check_commandline() {}
    void do_Heat_Start() {}
    void Uncheck_result_form();

    // ---- Opening and closing recordings (Viewer_Open, Viewer_Modes) ----
    // Closes the shown recording; nothing when none is open.
    void Close_File();
    // Opens the recording the capture window made last (its "View last recording").
    void Open_last_File();
    // Asks for the event name (also the live set-up window's command).
    void Enter_Event_name();

    // ---- What the frame calls of the window's other parts ----
    // Traces the path, then opens the recording (Viewer_Open); an empty path asks with the
    // open dialog.
    void Handle_Open_File(const std::string& path);
    // The caption: the program's name, and the recording's path while one is open.
    void Update_Form_Caption();
    // The event logo beside the picture, from the settings (Event_Logo).
    void Load_logo();
    // The field slider gets the keyboard focus when it is visible; failures ignored.
    void SliderPlay_Focus();
    // As SliderPlay_Focus, once the window has been activated.
    void Set_Focus();

    // ---- Values kept by the window ----
    bool m_Rotated = false;      // laid out portrait (576 x 720)
    std::string m_Command_Line;  // as received at load
    std::string m_Viewer_File;   // the open recording's path; empty when none
    int16_t m_Stream = 0;        // the video stream shown
    int32_t m_Intro_X = 0;       // centre of the intro animation, pixels
    int32_t m_Intro_Y = 0;

    int32_t m_Delta_Reference = 0;  // race time (ms) the delta readout counts from
    bool m_Zoom_On = false;         // zoom mode, following the check mark of "Zoom"

    // ---- Values of field navigation, play and zoom (Viewer_Field, Viewer_Play,
    // Viewer_Zoom) ----
    // The other field of the frame shown and the next frame are to be made ready once the
    // waiting events ran.
    bool m_Idle_Preparation_Asked = false;

    bool m_Scroll_Busy = false;     // a field redraw runs; a second one is dropped
    int32_t m_Play_Start_Tick = 0;  // millisecond tick at which play started
    bool m_Zoom_Busy = false;       // a magnifier is being drawn
    int16_t m_Zoom_Left = 0;        // the magnifier rectangle on the picture
    int16_t m_Zoom_Top = 0;
    int16_t m_Zoom_Width = 0;
    int16_t m_Zoom_Height = 0;
    int16_t m_Zoom_Src_Width = 0;  // the strip of the picture it enlarges
    int16_t m_Zoom_Src_Height = 0;
    float m_Last_Mouse_X = 0;  // where the magnifier was placed last
    float m_Last_Mouse_Y = 0;
    float m_xZoom_Last_X = 0;  // the point of the variant magnifier's last call
    float m_xZoom_Last_Y = 0;
    int32_t m_Run_Start_Tick = 0;  // never set: Run_time gives the tick itself
    int32_t m_Waiting_Arm_Angle = 0;

    // ---- Members of the picture and the display boxes (Frm_kanot_2_picture.cpp) ----
    // The display boxes' mouse-up: with zoom on the picture is refreshed (field, overlay,
    // magnifier), else the whole overlay is redrawn with the field.
    void Chk_MouseUp();
    // Debug "Test_lane": eight test marks drawn on an emptied picture.
    void item_test_lane_Click();
    // The set-up goal line back to (100, 100)-(400, 400), redrawn. No menu item raises it.
    void item_reset_goalline_Click();
    // Stream Index + 1 is shown. No control raises it.
    void Pict_thumbnail_Click(int16_t Index);
    // The full redraw and the focus. No control raises it.
    void Chk_vertical_Mouseup();
    // Enables or disables a frame and every control inside it (frames within it too);
    // menus are left alone and failures ignored. Nothing calls it.
    void EnableFrame(QWidget* InFrame, bool Flag);
    // Blanks the shutter and camera-time readouts. Nothing calls it.
    void Clear_DV_Data();
    // A message in large letters over an emptied picture. Nothing calls it.
    void Flag_Record(const std::string& message, int32_t colour);
    // The millisecond tick less a run start that nothing sets. Nothing calls it.
    int32_t Run_time() const;
    // A time as the desktop writes an interval ("1 min 14 sec"), to the given number of
    // significant digits. Nothing calls it.
    std::string GetFormattedTime(int32_t milliseconds, int32_t digits) const;
    // One step of a turning arm in the picture box. Nothing calls it.
    void Draw_waiting_arm(Picture_Box* box);
    void MouseWheel(int /*MouseKeys*/, int /*Rotation*/, int /*Xpos*/, int /*Ypos*/) {}

    // The window's fore colour (yellow) for drawing on it, dashed.
    static constexpr QRgb ForeColor = 0xFFFFFF00;

    // ---- Controls ----
    Picture_Box* Picture_large;
    Picture_Box* Pict_lane_result;  // inside Picture_large, hidden
    QLabel* Lbl_DVevents;           // inside Picture_large, hidden
    QLabel* Label_cnt;              // inside Picture_large, hidden

    QGroupBox* frm_DV_AUX;  // "DV data"
    QLabel* Label3;
    QLabel* Label2;
    QLabel* Label1;
    QLabel* Label7;
    QLabel* Lbl_exp_time;
    QLabel* Lbl_cam_time;
    QLabel* Lbl_capture_time;
    QLabel* Lbl_filesize;

    QGroupBox* Frm_options;  // "Options"
    QCheckBox* Chk_Show_lanemarks;
    QCheckBox* Chk_Flip_Lanemarks;
    QCheckBox* Chk_reverse_lanes;
    QCheckBox* Chk_Show_Goalline;
    QCheckBox* Chk_invert_goalline;

    Picture_Box* Picture_logo;

    QGroupBox* Frm_time;  // "Time"
    QLabel* Lbl_heatID;
    QLabel* Label_heatID;
    QLabel* lbl_starttime;
    QLabel* Label_start_time;
    QLabel* Label5;
    QLabel* Lbl_elapsed_time;
    QLabel* Label6;
    QLabel* Lbl_delta_time;
    QLabel* Label4;
    QLabel* Lbl_frameno;

    QGroupBox* Frm_play;  // "Video Play"
    QGroupBox* Frame1;    // "Scroll"
    QSlider* Slider_PLAY;
    QPushButton* Cmd_play;

    Picture_Box* Picture_intro;
    Picture_Box* Picture_intro_2;
    Picture_Box* Pict_heat_time;
    Picture_Box* Pict_temp;
    QWidget* Picture_Controlbox;
    Circle_Shape* Shape_circle;
    QTimer* Timer_keyb_event;

    // ---- Menus ----
    QMenu* menu_form;  // "File"
    QAction* item_open;
    QMenu* item_Open_Newest_Root;
    std::array<QAction*, 4> item_Open_Newest;
    QAction* item_open_last;
    QAction* item_close;
    QAction* item_zoom;
    QAction* item_play;
    QAction* item_Marathon;
    QAction* item_video_capture;
    QAction* item_exit;

    QMenu* menu_settings;  // "Settings"
    QAction* item_ange_match;
    QAction* item_select_logo_file;

    QMenu* menu_debug;  // "Debug"
    QAction* item_flexgrid;
    QAction* item_run_intro;
    QAction* item_test_trace;
    QAction* item_rotated;
    QAction* item_load_new_result;
    QAction* item_test_direct_write;
    QAction* item_analyze_file;
    QAction* item_taskbar;
    QAction* item_debug_stop;
    QAction* item_dv_extra_len;
    QAction* item_display_positions;
    QAction* item_test_objects;
    QAction* item_test_copy;
    QAction* item_export_form;
    QAction* item_test_XML;
    QMenu* item_set_rotated;
    QAction* item_rot_true;
    QAction* item_rot_false;
    QAction* item_update_event;
    QAction* item_play_deinterlaced;
    QAction* item_assert_false;
    QAction* item_show_frame;
    QAction* item_hide_large_icture;
    QAction* item_rename_file;
    QAction* item_test_lane;
    QAction* item_large;
    QAction* item_disp_xy;
    QAction* item_step_forward;
    QAction* item_rewrite;
    QAction* item_read_lanemarks;
    QAction* item_clear_ranks;
    QAction* item_load_ranks;
    QAction* item_test_array;
    QAction* item_refresh;
    QAction* item_fullscreen;
    QAction* item_save_jpeg;
    QAction* item_browse_for_folder;
    QAction* item_rotate_test;

    QMenu* menu_help;  // "Help"
    QAction* item_about;

    QMenu* menu_specials;  // "Specials"
    QAction* item_rename_ini;
    QAction* item_printer_test;
    QAction* item_misbehave;
    QAction* item_misbehave_uncaptured;
    QAction* item_convert;
    QAction* item_toggle_showgoalline;
    QAction* item_toggle_rotated;
    QAction* item_toggle_flip_lanemarks;
    QAction* item_Toggle_lanes_locked;
    QAction* item_set_lanenums;
    QAction* item_save_lanes;
    QAction* itemLocalheatstart;
    QAction* item_heat_start;
    QAction* item_set_heat_id;
    QAction* item_set_event;
    QAction* item_file_properties;
    QAction* item_calibrate;
    QAction* item_timer_test;
    QAction* item_display_metadata;
    QAction* item_clear_goal_camera;
    QAction* item_set_event_name;
    QAction* item_Delete_File;
    QAction* item_update_FILEHEADER;
    QAction* item_clear_BC;
    QAction* item_asssociate;
    QAction* item_disk_perf;

    QMenu* menu_Result;  // "Result": the lane pop-up menu, never on the menu bar
    QAction* item_set_time;
    QAction* item_set_disq;
    QAction* item_set_did_not_finish;
    QAction* item_set_did_not_start;
    QAction* item_set_time_plus;
    QAction* item_clear_lane;

  public slots:
    // The File and Settings commands of opening, closing and the working modes.
    void item_open_Click();
    void item_Open_Newest_Root_Click();
    void item_Open_Newest_Click(int index);
    void item_open_last_Click();
    void item_close_Click();
    void item_Marathon_Click();
    void item_video_capture_Click();
    void item_ange_match_Click();

    void item_exit_Click();
    void item_about_Click();
    void menu_help_Click();
    // Settings > "Select Logo file": the operator chooses the event logo (Event_Logo).
    void item_select_logo_file_Click();
    void Timer_keyb_event_Timer();
    void Picture_intro_Click();
    // The display boxes: each switch follows its box, also when code changes the box.
    void Chk_Show_lanemarks_Click();
    void Chk_Show_Goalline_Click();
    void Chk_invert_goalline_Click();

  protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void make_controls();
    void make_menus();
    void connect_open_commands();
    // The slider, Play, the picture's mouse, the readout labels, the display boxes' redraw
    // and the Zoom, Play and field-navigation Debug items.
    void connect_picture_commands();
    // Sets the window's outer width and/or height, given in twips.
    void set_outer_size_twips(std::optional<int> width, std::optional<int> height);
    void size_heat_time_box();

    QWidget* client_;
    bool shown_once_ = false;
};
