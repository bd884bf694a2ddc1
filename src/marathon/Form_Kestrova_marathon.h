#pragma once
// The marathon window: the start list of a marathon race in a table of 30 heats (heat
// number, heat name, start time of day, elapsed time), the race name, the PC clock, the
// Start button, the front-office folder and the menus "Form" and "Debug". It holds the
// marathon file (Marathon_File) for as long as it exists and is the table that file fills.
//
// The operator selects rows by clicking their heat-number boxes (Ctrl adds a row); the
// selected rows are the heats the next start starts, and the row handled last
// (last_Selected_Heat) is the heat the set-time window and the viewer's marathon readout
// use. A row counts as selected while its heat-number box is light green.
//
// The start (Start button, or the capture window's start signal in marathon mode), the
// running toggle (Ctrl-click on a start box) and the 1-second clock live in
// Form_Kestrova_marathon_start.cpp; the front-office folder and its copy in
// Form_Kestrova_marathon_front_office.cpp. A single instance, loaded on first use; its
// close command is removed, so only the program's exit unloads it.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Registered_Window.h"
#include "marathon/Marathon_File.h"
#include "marathon/Marathon_Selected_Heat.h"
#include "marathon/Marathon_Table.h"

class Circle_Shape;

class Form_Kestrova_marathon : public Registered_Window<QMainWindow>, public Marathon_Table {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "Form_Kestrova_marathon";
    static constexpr int16_t Row_Count = Marathon_File::Heat_Count;

    Form_Kestrova_marathon();
    ~Form_Kestrova_marathon() override;

    // ---- Window events ----
    // Place from the settings, the data folder, the marathon file into the table, row 1
    // selected, the Debug menu in a development run, the front-office folder, row 0 clicked.
    void Form_Load();
    void Form_Activate();
    // Stores the window's left and top; tells the capture window (its Marathon item).
    void Form_QueryUnload();
    // Clicks on the window's background, the Classes frame or the column heading clear
    // the selection.
    void Form_Click();
    void Frame_classes_Click();
    void Label_heats_Click();

    // ---- Used by other windows ----
    // The start signal: the selected heats get the time of day now as their start.
    void Cmd_start_Click();
    // Stores the latest start time as heat `heat`'s (1 to 30) start.
    void Start_Heat(int16_t heat);
    // The stop of the hidden Stop button: row `row` (0 to 29) shown as not running.
    void Stop_Heat(int16_t row);
    // Creates the data folder when it is missing, and says so.
    void Check_Marathon_Folder();
    void Deselect_all_Heats();
    void Select_Heat(int16_t heat, bool selected);
    // The copy of the front office's marathon file over the local one.
    void Copy_XML_file();
    void Create_Marathon_file();
    void Save_Marathon_File();
    void Load_Marathon_file();
    // Reads the front-office folder from the settings and shows it.
    void load_FO_data_folder();
    void Load_Form_Data();
    void Create_Kestrova_Marathon_File();
    // Shows the kind and readiness of the front-office folder's drive.
    void Update_FOD_folder_Remote();
    // The heat (1 to 30) of the row handled last; 0 after a click that cleared the
    // selection.
    int16_t last_Selected_Heat = 0;

    // The heat selected last, as the set-time window and the viewer's readout take it.
    Marathon_Selected_Heat::Heat Selected_Heat() const;
    // Every row's heat-number box, row 0 first.
    std::array<std::string, Row_Count> Heat_Numbers() const;
    // The set-time window follows the heat selected last (its number, name and start, and
    // the times of the field on show); nothing changes while no heat is selected.
    void Show_Selected_Heat_In_Settime();

    // ---- Handlers ----
    void Text_heat_Click(int16_t Index);
    void Text_heat_Change(int16_t Index);
    void Text_heat_LostFocus(int16_t Index);
    void Text_heat_name_Change(int16_t Index);
    void Text_heat_name_LostFocus(int16_t Index);
    void Text_racename_Change();
    void Text_start_Change(int16_t Index);
    // With Ctrl held: the heat is marked running or not running (upright or italic).
    void Text_start_MouseDown(int16_t Index);
    void Cmd_stop_Click();
    // The clock: PC time and every running heat's elapsed time, each second.
    void Timer1_Timer();
    void Label_fodf_Click();
    void Label_fodf_status_Click();
    void item_copy_xml_Click();
    void item_create_marathon_file_Click();
    void item_rename_result_file_Click();
    void item_dump_xml_Click();
    void item_end_Click();

    // ---- State shown by the controls ----
    bool Row_Selected(int16_t row) const;
    bool Start_Italic(int16_t row) const;
    Marathon_File& File() { return file_; }
    // The front-office folder; its file name "marathon.xml" is appended directly.
    std::string FO_data_folder;
    // The latest start signal's time of day.
    std::string Start_Time_Text;

    // ---- The table as the marathon file fills it (not an edit: no change handler runs) ----
    std::size_t box_capacity() const override;
    std::string race_name() const override;
    void set_race_name(const std::string& text) override;
    void set_heat_number(int16_t row, const std::string& text) override;
    void set_heat_name(int16_t row, const std::string& text) override;
    void set_start(int16_t row, const std::string& text) override;
    void set_start_italic(int16_t row, bool italic) override;
    void table_filled() override;

    // ---- Controls ----
    QLineEdit* Text_racename;
    QLabel* Label_PC_time;
    QPushButton* Cmd_start;
    QPushButton* Cmd_stop;  // never shown
    QGroupBox* Frame_Kestrova_data;
    QLabel* Label_fodf;
    QLabel* Label_fodf_status;
    QLabel* Label_lastmodified;
    QGroupBox* Frame_classes;
    QLabel* Label_heats;
    std::array<QLineEdit*, Row_Count> Text_heat{};
    std::array<QLineEdit*, Row_Count> Text_heat_name{};
    std::array<QLineEdit*, Row_Count> Text_start{};
    std::array<QLabel*, Row_Count> Label_heat_elapsed{};
    Circle_Shape* Shape_circle;
    QTimer* Timer1;

    // ---- Menus ----
    QMenu* menu_form;  // "Form"
    QAction* item_create_marathon_file;
    QAction* item_rename_result_file;  // never shown
    QAction* item_copy_xml;
    QMenu* menu_debug;  // "Debug"
    QAction* item_dump_xml;
    QAction* item_end;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void make_controls();
    void make_menus();
    void connect_rows();
    // The row of a row box, or -1.
    int16_t row_of(const std::array<QLineEdit*, Row_Count>& column, const QObject* box) const;
    void set_box(QLineEdit& box, const std::string& text);
    void Check_Marathon();
    // What the operator is told when a selected row has no heat ID of its own (none, or
    // another row's), one line a row; empty when every selected row can be started.
    std::optional<std::string> Start_Refusal() const;
    // After a fill of the table or an edit of the selected row: the set-time window, when
    // loaded, follows the selected heat, or shows none while no heat is selected, so that
    // it never shows one heat while "Set time" stores another.
    void Settime_Follows_Table();

    QWidget* client_;
    Marathon_File file_;
};
