/*
 * Runs the marathon and set-time windows under the program's own installation for tests. `SetUp`
 * sets the global paths and the clock, installs, and then puts the collecting error reporter in
 * place. A test writes its marathon file before it first calls `marathon()`, because that call
 * loads the window, and then works the window with sent focus and mouse events. `TearDown` lets go
 * of the process-wide recording, key and instance state.
 */
#include "marathon_window_test_support.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include "app/Program_Installation.h"
#include "core/Error_Report_Call.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "marathon_test_support.h"
#include "platform/clock.h"
#include "platform/key_state.h"
#include "platform/single_instance.h"
#include "recording/obj_AVI.h"
#include "support/temp_home.h"
#include "viewer/Viewer_Neighbours.h"

namespace marathon_window_test {

void lose_focus(QWidget& box) {
    // The event is sent, not posted: the box's handlers have run when this returns, so the event
    // may live on the stack. The real keyboard focus does not move.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &out);
}

void Marathon_Window_Test::SetUp() {
    Recording_Test::SetUp();
    // The claim is process-wide, so it is released here as well as in `TearDown`, and one left
    // over cannot reach this test.
    platform::single_instance::release();
    Module_canoe::g_Data_Folder = data_folder().string();
    Module_canoe::g_Marathon_File = marathon_path().string();
    Module_canoe::g_Marathon_Results_CSV = (data_folder() / "marathon_results.csv").string();
    Module_canoe::g_Marathon_Results_XML = (data_folder() / "marathon_results.xml").string();
    Module_vek_Globals::g_Ini_Path = (data_home() / "Kestrova" / "Kestrova.ini").string();
    Module_vek_Globals::g_Computer_Name = "FINISH-PC";
    Module_vek_Globals::Program_version = "3.0.25";
    test_support::write_file(Module_vek_Globals::g_Ini_Path, "[Canoe]\n");
    std::filesystem::create_directories(data_folder());
    platform::clock::use_fake(1000, {2024, 5, 1, 10, 15, 0, 0});
    Program_Installation::Install();
    // The installation reports failures in the error window; the tests collect them.
    Set_Error_Reporter([this](const Error_Report_Call& c) { reports.push_back(c); });
}

void Marathon_Window_Test::TearDown() {
    // The derived state goes first and the base class last, the reverse of `SetUp`.
    Module_recording::obj_AVI().Close_File();
    Module_recording::Release_obj_AVI();
    platform::key_state::clear();
    platform::single_instance::release();
    Recording_Test::TearDown();
}

void Marathon_Window_Test::write_marathon_file(const std::filesystem::path& path) const {
    std::string bytes = marathon_test::new_file_bytes("Vltava 42");
    // Heat ids count from 1 and the window's boxes from 0, so heat 7 shows in Text_heat[6].
    bytes = marathon_test::with_field(bytes, 7, "heat_num", "17");
    bytes = marathon_test::with_field(bytes, 7, "heat_name", "C2 Mixed");
    bytes = marathon_test::with_field(bytes, 7, "heat_start", "10:00:00");
    bytes = marathon_test::with_field(bytes, 9, "heat_running", "f");
    test_support::write_file(path, bytes);
}

Form_Kestrova_marathon& Marathon_Window_Test::marathon() {
    // Calling this again must give the window already loaded: `click_heat` comes through here on
    // each click while the test still holds its earlier reference.
    QWidget* window = Viewer_Neighbours::Load(Viewer_Neighbours::Marathon);
    EXPECT_NE(window, nullptr);
    // The cast is unchecked and relies on the loader's key belonging to this window class.
    return *static_cast<Form_Kestrova_marathon*>(window);
}

Frm_Kestrova_Marathon_settime& Marathon_Window_Test::settime() {
    QWidget* window = Viewer_Neighbours::Load(Viewer_Neighbours::Marathon_Settime);
    EXPECT_NE(window, nullptr);
    return *static_cast<Frm_Kestrova_Marathon_settime*>(window);
}

void Marathon_Window_Test::click_heat(int row, bool ctrl) {
    QTest::mouseClick(marathon().Text_heat[row], Qt::LeftButton,
                      ctrl ? Qt::ControlModifier : Qt::NoModifier);
}

std::string Marathon_Window_Test::xpath(const std::filesystem::path& file,
                                        const std::string& expression) {
    return marathon_test::xmllint_value(file, expression);
}

}  // namespace marathon_window_test
