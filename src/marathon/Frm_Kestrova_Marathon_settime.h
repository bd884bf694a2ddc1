#pragma once
// The marathon set-time window: the operator picks the heat in the marathon window, moves
// the viewer to the field where a competitor crosses the line, types the competitor's
// number and presses "Set time". The entry (heat, competitor, elapsed time, recording and
// field) goes into the marathon result file, which is saved at once. A second entry for
// the same heat and competitor is not written: the duplicate-entry dialog opens instead.
// "Close result file" marks the file final, moves it to a name with the date and time and
// begins a new one.
//
// The labels follow the heat selected in the marathon window: its heat ID, name and start
// time at each heat click, fill of the marathon table and edit of the heat's row, the heat
// time and elapsed time by the viewer each time it shows a field in marathon mode. A time
// is set only for a heat that has a start time of day (Marathon_Selected_Heat).
//
// The result file lies in the data folder as "KestrovaMarathon_Temp.xml" while the race
// runs; the window continues it at its next load, so a race survives a restart.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Registered_Window.h"
#include "marathon/Marathon_Older_Writers.h"
#include "marathon/Marathon_Selected_Heat.h"
#include "results/Class_Kestrova_result_XML.h"

class Frm_Kestrova_Marathon_settime : public Registered_Window<QWidget> {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "Frm_Kestrova_Marathon_settime";

    Frm_Kestrova_Marathon_settime();
    ~Frm_Kestrova_Marathon_settime() override;

    // The temporary result file, and the name a closed file gets at that date and time
    // ("MarathonResults" + yymmddhhnnss + " .xml"), both in the data folder.
    static std::string Temp_File_Path();
    static std::string Closed_File_Path(int year, int month, int day, int hour, int minute,
                                        int second);

    // ---- Operations ----
    Class_Kestrova_result_XML obj_Marathon_Result;
    // Shows the position remembered by See_Previous again.
    void See_Current();
    // Remembers the position on show and shows the earlier entry's field.
    void See_Previous();
    void Update_Num_Entries();
    // Adds the entry of the field on show to the result file (not saved).
    void Add_Marathon_XML();
    // Shows the duplicate-entry dialog and returns when it is hidden or closed.
    void Handle_Duplicate_Entry();
    void Find_Previous_Entry() {}
    // Continues the temporary result file, or begins a new one.
    void Check_For_Existing_Result_File();
    void Initialize_Result_File();
    // Replaces the existing entry of the heat and competitor by the values on show.
    bool Override_Result();
    void Command_close_Click();
    // "Set time": the entry of the field on show for the competitor typed, unless no
    // competitor is typed, no heat is selected in the marathon window or the selected heat
    // has no start time of day (each says so).
    void Command_XML_Click();
    // The heat labels show the heat, and the time labels its start and the viewer's times
    // of the field on show (the viewer in marathon mode with a recording open), or no times
    // while the heat has no start time of day. No heat selected: every label is emptied.
    void Show_Heat(const Marathon_Selected_Heat::Heat& heat);
    void Form_Activate() {}
    // The older writers, which nothing calls: the entry of the marathon row selected last
    // as a line of the marathon CSV file, and as an element of the older XML result file.
    void Add_Marathon_CSV_Entry();
    void Add_Marathon_Result();
    void Form_Load();
    void Form_QueryUnload();

    // The earlier entry that "Set time" found last, and the position on show when it was
    // last called up.
    std::string m_Earlier_File;
    int32_t m_Earlier_Field = 0;
    std::string m_Current_File;
    int32_t m_Current_Field = 0;

    // ---- Controls ----
    QGroupBox* Frame_heatID;
    QLabel* Lbl_heatID;
    QGroupBox* Frame_heat_name;
    QLabel* Lbl_heatname;
    QGroupBox* Frame_start;
    QLabel* Label_starttime;
    QGroupBox* Frame_heattime;
    QLabel* Label_heattime;
    QPushButton* Command_XML;
    QGroupBox* Frame_elapsed;
    QLabel* Label_elapsed;
    QLabel* Label_num_competitors;
    QGroupBox* Frame_competitor;
    QLineEdit* Text_kanoe_num;
    QPushButton* Command_close;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void make_controls();
    // The entry the older writers take: heat from the marathon row selected last, field
    // from the play slider; none, after saying why, while no time can be set for that heat.
    std::optional<Marathon_Older_Writers::Entry> Older_Entry() const;
    Marathon_Older_Writers::Marathon_Results_XML older_xml_;
    // Shows the field of that recording in the viewer, as the set-time window does: the
    // recording object switches files directly, the slider takes the field.
    void Show_Field(const std::string& path, int32_t field);
};
