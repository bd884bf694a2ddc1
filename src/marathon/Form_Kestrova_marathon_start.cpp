// The marathon window's start and stop of heats, the running toggle of a start box and the
// 1-second clock of the PC time and the heats' elapsed times.
#include "core/Error_Trap.h"
#include "core/Non_dependant_keys.h"
#include "core/Play_Start_Sound.h"
#include "core/Widget_Colours.h"
#include "marathon/Form_Kestrova_marathon.h"
#include "marathon/Marathon_Clock.h"
#include "marathon/Marathon_Heat_Number.h"
#include "platform/prompts.h"

namespace {

std::string Start_Location(std::string_view procedure) {
    return std::string(procedure) + " of Form Form_Kestrova_marathon";
}

}  // namespace

void Form_Kestrova_marathon::Cmd_start_Click() {
    Error_Trap trap(Start_Location("Cmd_start_Click"));
    trap.run([&] {
        trap.line = 10;
        Start_Time_Text = Marathon_Clock::Time_Of_Day_Text();
        // A heat whose number names no heat of its own would share its competitors with
        // another in the result file: nothing starts, and the signal's time is told so that
        // the start can be typed in once the heat has its number.
        if (const auto refusal = File().m_Found_Marathon_file ? Start_Refusal() : std::nullopt) {
            platform::prompts::message_box(*refusal + "\r\nNothing was started (start signal at " +
                                           Start_Time_Text + ").");
            return;
        }
        trap.line = 20;
        Module_canoe::Play_Start_Sound();
        trap.line = 30;
        if (!File().m_Found_Marathon_file) return;
        trap.line = 40;
        for (int16_t row = 0; row < Row_Count; ++row) {
            if (Row_Selected(row)) Start_Heat(static_cast<int16_t>(row + 1));
        }
        trap.line = 50;
        Save_Marathon_File();
        trap.line = 60;
        Load_Form_Data();
    });
}

std::optional<std::string> Form_Kestrova_marathon::Start_Refusal() const {
    const auto numbers = Heat_Numbers();
    std::string refusals;
    for (int16_t row = 0; row < Row_Count; ++row) {
        if (!Row_Selected(row)) continue;
        const auto refusal = Marathon_Heat_Number::Refusal(
            row, numbers[row], Text_heat_name[row]->text().toStdString(),
            Marathon_Heat_Number::Rows_Sharing(numbers, row));
        if (refusal) refusals += (refusals.empty() ? "" : "\r\n") + *refusal;
    }
    if (refusals.empty()) return std::nullopt;
    return refusals;
}

void Form_Kestrova_marathon::Start_Heat(int16_t heat) {
    Error_Trap trap(Start_Location("Start_Heat"));
    trap.run([&] {
        trap.line = 10;
        File().set_heat_field(heat, Marathon_File::Heat_Field::heat_start, Start_Time_Text);
        trap.line = 20;
        set_start_italic(static_cast<int16_t>(heat - 1), false);
    });
}

void Form_Kestrova_marathon::Cmd_stop_Click() {
    Error_Trap trap(Start_Location("Cmd_stop_Click"));
    trap.run([&] {
        if (!File().m_Found_Marathon_file) return;
        Start_Time_Text = Marathon_Clock::Time_Of_Day_Text();
        for (int16_t row = 0; row < Row_Count; ++row) {
            if (Row_Selected(row)) Stop_Heat(row);
        }
        Save_Marathon_File();
        Load_Form_Data();
    });
}

void Form_Kestrova_marathon::Stop_Heat(int16_t row) {
    Error_Trap trap(Start_Location("Stop_Heat"));
    trap.run([&] { set_start_italic(row, true); });
}

void Form_Kestrova_marathon::Text_start_MouseDown(int16_t Index) {
    Error_Trap trap(Start_Location("Text_start_MouseDown"));
    trap.run([&] {
        trap.line = 10;
        if (!Non_dependant::Ctrl_Down()) return;
        trap.line = 20;
        const bool italic = !Start_Italic(Index);
        set_start_italic(Index, italic);
        trap.line = 30;
        File().set_heat_field(static_cast<int16_t>(Index + 1),
                              Marathon_File::Heat_Field::heat_running, italic ? "f" : "t");
        trap.line = 40;
        Save_Marathon_File();
        Load_Marathon_file();
    });
}

void Form_Kestrova_marathon::Timer1_Timer() {
    Error_Trap trap(Start_Location("Timer1_Timer"));
    trap.run_always([&] {
        trap.line = 10;
        if (!isVisible() || isMinimized()) return;
        trap.line = 20;
        const std::string now = Marathon_Clock::Time_Of_Day_Text();
        Label_PC_time->setText(QString::fromStdString(now));
        // Row by row from the file and the start boxes' styles; a row that cannot be shown
        // gets an empty label and the clock goes on with the next.
        for (int16_t row = 0; row < Row_Count; ++row) {
            QLabel& label = *Label_heat_elapsed[row];
            const auto start = File().heat_field(static_cast<int16_t>(row + 1),
                                                 Marathon_File::Heat_Field::heat_start);
            const auto elapsed = start && !start->empty() && !Start_Italic(row)
                                     ? Marathon_Clock::Elapsed_Since(*start, now)
                                     : std::nullopt;
            if (!elapsed) {
                label.setText(QString());
                continue;
            }
            Set_Text_Colour(label, elapsed->before_start ? QColor(255, 0, 0) : QColor(0, 0, 255));
            label.setText(QString::fromStdString(elapsed->text));
        }
    });
}
