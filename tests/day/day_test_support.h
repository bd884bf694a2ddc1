#pragma once
// A regatta day as the program runs it: the program's own installation and start-up
// window (main()'s steps) in a temporary home, the DV-file camera named by
// KESTROVA_DV_FILE_CAMERA replaying a short recorded finish on the manual pump, the fake
// clock, and the control box driven through its local socket as an outside contact
// adapter drives it. The capture half of the day is one helper, so that the later parts of
// the day work on heats the test has just recorded.
#include <gtest/gtest.h>

#include <QPoint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "capture/Form_capture_multi_file.h"
#include "core/Error_Report_Call.h"
#include "core/Form_Kestrova_Full_Startup.h"
#include "support/control_box_client.h"
#include "support/scoped_locale.h"
#include "support/temp_home.h"

namespace day_test {

// The fake clock at the start of the day: tick 100,000 at 10:00:00.000 on 1 June 2026.
inline constexpr int32_t Start_Tick = 100'000;
inline constexpr int32_t Start_Local = 10 * 3'600'000;
// Frames of the recorded finish the DV-file camera replays.
inline constexpr int Finish_Frames = 25;
// Lanes of the live set-up; lane n's mark stands at mark(n).
inline constexpr int Lanes = 5;
QPoint mark(int lane);

// What the capture half of the day leaves for the rest of it.
struct Heat {
    std::string id;
    std::string path;
    int32_t start_tick = 0;   // PC tick of the start contact
    int32_t start_local = 0;  // local time of day of the start, ms
    // PC ticks at which the kept frames arrived, in file order.
    std::vector<int32_t> frame_ticks;
};

class Day_Test : public test_support::Temp_Home_Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path captures() const { return home() / "captures"; }
    std::filesystem::path exports() const { return home() / "exports"; }
    std::filesystem::path data_folder() const { return home() / "Kestrova_Data"; }

    // main()'s steps after the installation: the single-instance check, then the start-up
    // window shown.
    Form_Kestrova_Full_Startup& start_program();
    // The program started anew after it ended: what a new process starts from (no
    // windows, no recording or capture object, the globals at their start), then
    // main()'s installation again.
    void restart_program();
    // Chooses an option of the start-up window with a click on its caption and presses Go.
    static void go(Form_Kestrova_Full_Startup& startup, int option);
    // Connects to the box's socket, plugs the box in through it, arms the start contact and
    // lets the window's quiet time pass.
    void plug_in_box();
    // Sends one line to the box's socket; the answer.
    std::string box(const std::string& line);
    // The camera delivers `frames` frames, the clock 40 ms on before each.
    static void frames(int count);

    // The start-up window, then "Capture files" + Go: the capture window, its texts checked.
    Form_capture_multi_file* open_capture_window();
    // Types the heat ID into the row and presses New file; the row's recording.
    std::string new_file(Form_capture_multi_file& window, int16_t row, const std::string& id);
    // Captures into the row's heat twice (the box's capture input for four frames, then
    // the Capture button for three) and presses Finish; the kept frames' ticks go into
    // `heat`.
    void capture_and_finish(Form_capture_multi_file& window, int16_t row, Heat& heat);
    // A whole heat in the row: New file, the start contact, capture_and_finish.
    Heat record_heat(Form_capture_multi_file& window, int16_t row, const std::string& id);

    // The capture half of the day: "Capture files" + Go, heats A1 and A2 in rows A and
    // B, each made by New file, started by the start contact, captured twice (the box's
    // capture input, then the Capture button) and finished. Checks the window's texts at
    // each step.
    std::vector<Heat> capture_two_heats();

    std::vector<Error_Report_Call> reports;
    int last_unloads = 0;
    // File sizes are checked as a decimal-comma user sees them.
    test_support::Scoped_Locale locale{test_support::Scoped_Locale::comma()};

  private:
    std::optional<test_support::Control_Box_Client> box_;
};

// The text of a label, a button or a line edit.
template <class Control>
std::string text(const Control* control) {
    return control->text().toStdString();
}

// The value of an XPath expression on a file as xmllint gives it, without the line end.
std::string xpath(const std::filesystem::path& file, const std::string& expression);

// The bytes of a heat recording before its first frame, and of a frame.
inline constexpr int64_t Header_Bytes = 100005;
inline constexpr int64_t Frame_Bytes = 144000;

}  // namespace day_test
