#pragma once
// The live set-up window ("Kestrova live preview"): the camera's live picture at full
// size, on which the operator drags the lane marks and the goal-line ends to where the
// lanes and the finish line lie, with the options of the overlay (lanes and goal line
// shown, lane lines flipped, the picture turned upright), the number of lanes, the
// number of the first lane, and the camera's DV data. "Save options" stores everything
// in section "Canoe" of the settings file, where the viewer's loaders read it back.
//
// The capture window shows and hides this window and, while it is visible, hands it
// every camera frame through Paint_Preview, which paints every second one with the DV
// data and the overlay (lane marks, goal line and its grab boxes). The window tells when
// it unloads (Preview_Unloaded), so that the capture window can clear its "Video preview"
// item.
//
// The window is split by concern:
//   Frm_fullscreen.cpp          controls, menus, layout (Set_Size)
//   Frm_fullscreen_events.cpp   load, options, number of lanes, first lane, closing
//   Frm_fullscreen_editing.cpp  mouse editing, overlay drawing, resets, saving
//   Frm_fullscreen_preview.cpp  the live picture from the camera's frames
// The editing and the settings texts live beneath it in Live_Setup_Editing and
// Live_Setup_Settings.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "capture/Live_Setup_Editing.h"
#include "core/Registered_Window.h"

class Live_Frame_Display;
class Live_Picture_Box;
class cls_Capture;

// The up-down control beside the lane count: an up and a down arrow that step a value
// between a minimum and a maximum; a release of either arrow raises Mouse_Up.
class Up_Down_Control : public QWidget {
    Q_OBJECT

  public:
    explicit Up_Down_Control(QWidget* parent = nullptr);

    int Min() const { return min_; }
    int Max() const { return max_; }
    void Set_Range(int min, int max);
    int Value() const { return value_; }
    void Set_Value(int value);

    QToolButton* Up;
    QToolButton* Down;

  signals:
    void Mouse_Up();

  private:
    int min_ = 0;
    int max_ = 10;
    int value_ = 0;
};

class Frm_fullscreen : public Registered_Window<QMainWindow> {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "Frm_fullscreen";
    // The lane count the up-down control allows: one lane mark up to all 16.
    static constexpr int Min_Lanes = 1;
    static constexpr int Max_Lanes = 16;

    Frm_fullscreen();
    ~Frm_fullscreen() override;

    // ---- Window events and layout (Frm_fullscreen_events.cpp, Frm_fullscreen.cpp) ----
    // Lays out the picture upright, reads lanes, goal line and options from the
    // settings, sets the boxes, the lane count and the first lane.
    void Form_Load();
    // The set-up counts as unchanged from here on.
    void Form_Activate();
    // Before unloading: offers to save a changed set-up (OK saves, Cancel does not);
    // the window closes either way.
    void Form_QueryUnload();
    void Form_Unload();
    // Picture 576 × 720 when rotated, else 720 × 576; the overlay made anew at that
    // size; the frames beside it and the window sized to fit.
    void Set_Size(bool rotated);
    // The four option boxes from the option flags.
    void Set_Options();
    // Stores the lane count and redraws.
    void Set_Num_lanes(int16_t count);
    // Lets pending window events run.
    void Handle_events();
    // Repaints the picture from its kept image.
    void Preview_Refresh();

    // ---- Handlers ----
    void Chk_Show_lanemarks_Click();
    void Chk_Flip_Lanemarks_Click();
    void Chk_Show_Goalline_Click();
    void Chk_rotate_Click();
    void Cmd_save_options_Click();
    void Command_close_Click();
    void UpDown_Lanes_MouseUp();
    void Option_first_lane_Click(int index);
    void item_full_preview_Click();
    void item_display_metadata_Click();
    void item_reset_positions_Click();
    void item_reset_goal_line_Click();
    void item_close_Click();
    void item_event_name_Click();

    // ---- Editing (Frm_fullscreen_editing.cpp) ----
    void Picture_preview_MouseDown(int16_t button, int16_t shift, float x, float y);
    void Picture_preview_MouseMove(int16_t button, int16_t shift, float x, float y);
    void Picture_preview_MouseUp(int16_t button, int16_t shift, float x, float y);
    // Draws lane marks and goal line into the overlay and lays it over the picture.
    void Preview_Graphics();
    void Save_GoalLine();
    void Save_lanes();
    void Save_Options();
    void Reset_Goal_line();
    void Reset_lane_Positions();
    // The picture's size in pixels (inside its border).
    Live_Setup_Editing::Picture_Size Picture_Size() const;

    // ---- The live picture (Frm_fullscreen_preview.cpp) ----
    // Called by the capture window for every frame of its camera while this window is
    // visible: every second call paints the camera's newest frame, upright when b_Rotate,
    // fills the DV data labels, prints the DV metadata when asked, lays the overlay over
    // the picture and lets pending events run.
    void Paint_Preview(cls_Capture& capture);

    // lane marks or goal line changed since the last save or activation
    bool Setup_Changed = false;

    // ---- Controls ----
    Live_Picture_Box* Picture_preview;
    QLabel* Lbl_lanes_locked;  // "Lanes locked!", inside the picture, hidden

    QGroupBox* Frm_options;  // "Options"
    QCheckBox* Chk_Show_lanemarks;
    QCheckBox* Chk_Flip_Lanemarks;
    QCheckBox* Chk_Show_Goalline;
    QCheckBox* Chk_rotate;
    QGroupBox* Frm_lanes;  // "Number of lanes"
    QLabel* Lbl_num_lanes;
    Up_Down_Control* UpDown_Lanes;
    QGroupBox* Frame_ln_start;  // "First lane"
    std::array<QRadioButton*, 2> Option_first_lane;
    QPushButton* Cmd_save_options;

    QGroupBox* Frm_DV_data;  // "DV data"
    QLabel* Lbl_shutterx;
    QLabel* Lbl_Shutter;
    QLabel* Lbk_ct;
    QLabel* Lbk_camera_time;

    QPushButton* Command_close;

    // ---- Menus ----
    QMenu* menu_form;  // "Form"
    QAction* item_full_preview;
    QAction* item_display_metadata;
    QAction* item_reset_positions;
    QAction* item_reset_goal_line;
    QAction* item_close;
    QMenu* menu_settings;  // "Settings", hidden
    QAction* item_event_name;

  signals:
    // The window unloads: the capture window's "Video preview" item is to be unchecked.
    void Preview_Unloaded();

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void make_controls();
    void make_menus();
    void connect_handlers();
    static std::string Location(std::string_view procedure);
    // The painting of every second frame: 0 or 1, frames seen since the last painted one.
    int16_t preview_counter_ = 0;
    std::unique_ptr<Live_Frame_Display> frame_display_;
    // The controls' parent, inside the scroll area that is the central widget.
    QWidget* client_ = nullptr;
};
