#pragma once
// The result window of the heat open in the viewer: the event name, the heat ID and 12
// ranked rows (place, lane, race time, gap to the winner); a click on a row's place moves
// the viewer to that finisher's goal field. It also carries the frames of the start-time
// correction, the print choice and the result export, the print commands, Clear all
// results and Exit. A single instance, loaded on first use; the viewer shows and hides it
// and keeps it against its own right edge.
//
// Places of controls are given in twips; the window's client area holds them below its
// menu bar.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Registered_Window.h"
#include "core/Screen_Fit.h"

class Picture_Box;
class Preview_Page;

class Frm_results : public Registered_Window<QMainWindow>, public Screen_Fit::Room_Sized {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "Frm_results";
    static constexpr int Row_Count = 12;

    Frm_results();
    ~Frm_results() override;

    // ---- Window events ----
    // Caption, place beside the viewer, size, the 12 rows filled from the open heat, the
    // print choice, the Debug menu (shown in a development run or with Ctrl held).
    void Form_Load();
    // Stores the window's left and top under its name (width and height 0).
    void Form_QueryUnload();
    // The program's pointer returns to the default shape.
    void Form_MouseMove();
    // The window's size: the design's, with less margin under the export frame where the
    // screen is too short for the window's frame. Run at the load, at every showing and
    // whenever the screen keeper fits the window (its frame known by then).
    void Fit_To_Room() override;

    // ---- Operations other windows call ----
    // Shows the goal field of place Index + 1 (rows count from 0) in the viewer: its play
    // slider takes that field (0 when none is stored) and the field is drawn. Traps nothing.
    void GoTo_Field(int16_t Index);
    // Empties place, lane, time and gap of every row, then the capture-time label.
    void Clear_Results();
    // Empties the heat label and sets the start correction and both start times to 0.
    void Clear_Heat_Data();
    // Creates rows 1 to 11 below row 0 (once).
    void Create_Result_Objects();
    void Set_Index(int16_t index) { m_Index = index; }
    void Set_Heat_Letter(std::string letter) { m_Result_Heat_Letter = std::move(letter); }
    // The text followed by blanks up to Length characters; unchanged when it is that long.
    static std::string Pad_left(std::string_view in_string, int16_t Length);

    // ---- Handlers ----
    // A press on a row's place: with a recording open and a real time at that place, the
    // viewer shows the finisher's goal field and its slider gets the focus.
    void Lbl_result_rank_MouseDown(int16_t Index);
    // Over a row's place with a real time the pointer shows the frame; else the default.
    void Lbl_result_rank_MouseMove(int16_t Index);
    void item_clear_all_results_Click();
    void item_exit_Click();
    void item_hide_Click();
    void item_load_results_Click();
    // Debug: the network path and the share name of the export folder, in two messages.
    void item_maped_drive_Click();

    // ---- Printing (Frm_results_printing.cpp) ----
    // A click on either print choice: b_Print_Preview follows "Preview", then
    // Handle_Preview.
    void Opt_printer_Click(int16_t Index);
    // g_Print_Target := the preview page, or the printer when the printer is chosen and
    // one is there.
    void Handle_Preview();
    // Draws the page header on g_Print_Target and sets g_Header_Bottom; False when it
    // failed ("Printer error" for a printer that fails, else the error report).
    bool Print_Static_Content();
    // The result sheet as one print job; with pictures also the picture series.
    void Print_Results(bool pictures);
    void item_print_results_Click();
    void item_print_Click();
    void item_print_series_Click();
    // Debug: a page with the header alone.
    void item_printer_test_Click();
    // Debug: the window's left edge to the viewer's right edge.
    void item_test_position_Click();

    // ---- Results export (the "Results export" block) ----
    // Export: with Alt held asks for an alternative CSV file name first; then, when the
    // export folder exists, writes the CSV or the course XML file by the chosen format and
    // shows its path.
    void Cmd_export_Click();
    // True when g_Export_Folder exists; otherwise "Result export folder not found!".
    bool Check_Export_Folder();
    // The lane table always has its bounds.
    bool lane_all_heats_array_Dimensioned() const { return true; }
    void Export_CSV_file();
    void Export_New_XML_File();
    // "Exported results to file:" and g_Export_File in the message frame, shown.
    void Show_Export_Mess();
    void Cmd_result_export_OK_Click();
    // Chooses the export folder; the drive kind is shown again afterwards in every case.
    void Lbl_export_folder_Click();
    // g_Export_Folder from the settings, shown with its drive kind.
    void Load_Export_Folder();
    // The drive kind of the folder shown, in Text_remote.
    void Update_capture_folder_Remote();
    // Stores the chosen format (1 CSV, 2 XML); Load_Export_format chooses the stored one.
    void Opt_exp_format_Click(int16_t Index);
    void Load_Export_format();

    // ---- Start-time correction (Frm_results_correction.cpp) ----
    // The heat's start time in the "Original start time" fields.
    void Display_Original_Start_Time();
    // The correction in its fields (red with "-" when negative), then the corrected start.
    void Display_Compensate_Mill();
    // Corrected_Start_Local_Time := start + correction, shown in its fields.
    void Display_Corrected_Start_Time();
    // Stores the correction as heat 1's start correction; the header is rewritten at once.
    void Update_File_With_Time_Correction();
    // No correction field chosen: every field plain, no step.
    void Deselect_Correction_Items();
    // The h, m, s and t components of a time, unformatted, into four labels.
    static void Display_Time_Components(const std::array<QLabel*, 4>& lbl_array, int32_t mill_time);
    // A click on a correction field chooses its step; a right press resets the correction.
    void Lbl_hms_correction_Click(int16_t Index);
    void Lbl_hms_correction_MouseDown(int16_t Index, int Button);
    // An arrow held: step, pause, events, shorter pause... until it is released.
    void Cmd_time_MouseDown(int16_t Index);
    // Released: the repeat ends; the correction is stored and the rows refilled.
    void Cmd_time_MouseUp(int16_t Index);

    // ---- Window variables ----
    int32_t orig_Start_Local_Time = 0;       // the heat's start, ms since local midnight
    int32_t Corrected_Start_Local_Time = 0;  // the start after the correction
    int16_t m_Index = 0;
    std::string m_Result_Heat_Letter;
    int16_t Y_Pos_After_Results = 0;  // twips on the printed page below the result table

    // ---- Controls ----
    QLabel* Lbl_event_name;
    QLabel* LBL_XID;
    QLabel* Lbl_heat;
    QLabel* lbl_result_header;
    // Rows: index 0 exists from the start, 1 to 11 from the load on.
    std::vector<QLabel*> Lbl_result_rank;
    std::vector<QLabel*> Lbl_result_lane;
    std::vector<QLabel*> Lbl_result_time;
    std::vector<QLabel*> Lbl_result_delta_time;
    QGroupBox* Frm_create_time;  // "Video file created at:", hidden
    QLabel* Lbl_capture_time;
    QGroupBox* Frm_printer;  // "Printer"
    std::array<QRadioButton*, 2> Opt_printer;
    QGroupBox* Frm_time_select;  // "Start correction"
    QLabel* Lbl_time;
    QGroupBox* Frm_orig_time;        // "Original start time"
    QGroupBox* Frm_correction;       // "Correction"
    QGroupBox* Frm_Corrected_time;   // "Corr. start time"
    std::array<QLabel*, 4> Lbl_hms;  // hours, minutes, seconds, hundredths
    std::array<QLabel*, 4> Lbl_hms_correction;
    std::array<QLabel*, 4> Lbl_hms_corrected;
    QLabel* Lbl_Minus;
    std::array<QPushButton*, 2> Cmd_time;  // up, down
    QGroupBox* Frm_export;                 // "Results export"
    QGroupBox* Frm_export_format;          // "Export format"
    // Index 1 "CSV", 2 "XML"; index 0 is not used.
    std::array<QRadioButton*, 3> Opt_exp_format{};
    QGroupBox* Frm_export_folder;  // "Export folder"
    QLabel* Lbl_export_folder;     // the folder, also its tool tip; a click chooses one
    QPlainTextEdit* Text_remote;   // drive kind or network share of the folder
    QPushButton* Cmd_export;       // "Export"
    QGroupBox* Frm_export_mess;    // hidden
    QPlainTextEdit* Text_export_mess;
    QPushButton* Cmd_result_export_OK;
    std::string m_Alt_Export_Name;  // the next CSV file's name, asked for with Alt held
    Picture_Box* Picture_preview;   // hidden
    Picture_Box* Pict_temp;         // hidden
    QLineEdit* Text_temp;           // hidden

    // ---- Menus ----
    QMenu* menu_form;  // "Form"
    QAction* item_print_results;
    QAction* item_print;
    QAction* item_print_series;
    QAction* item_export_results;
    QAction* item_hide;
    QAction* item_clear_all_results;
    QAction* item_exit;
    QMenu* menu_debug;  // "Debug"
    QAction* item_do_preview;
    QAction* item_printer_test;
    QAction* item_maped_drive;
    QAction* item_test_position;
    QAction* item_load_results;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    // The location text of the window's failure reports.
    static std::string Location(std::string_view procedure) {
        return std::string(procedure) + " of Form Frm_results";
    }
    void make_controls();
    void make_export_controls();
    void make_menus();
    void make_correction_controls();
    // Mouse events of the correction block's labels and frames; true when handled.
    bool correction_event(QObject* watched, QEvent* e);

    int32_t m_Repeat_Delay = 0;
    int32_t m_Correction_Step = 0;
    bool m_Time_Button_Down = false;
    QLabel* make_row_label(int16_t row, int left, int width, QColor text, const char* design);
    void add_row();

    QWidget* client_;
    std::unique_ptr<Preview_Page> preview_page_;  // the print surface over Picture_preview
};
