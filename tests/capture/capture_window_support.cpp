/*
 * Builds the capture window on top of the plain capture fixture, with a fake sound device and a
 * simulated control box in place of real ones, and takes it all down again. Tests open the window,
 * then drive it through its own controls and the box's inputs, letting the event loop run so that
 * signals arrive. Heat files are written in the background, so reading one back first waits for
 * the window's writer.
 */
#include "capture_window_support.h"

#include <QTest>

#include "app/Program_Installation.h"
#include "capture/Module_capture_globals.h"
#include "core/End_Program.h"
#include "core/Module_canoe_globals.h"
#include "core/Module_vek_Globals.h"
#include "core/Program_Modes.h"
#include "core/Window_Registry.h"
#include "platform/clock.h"
#include "platform/control_box_simulated.h"
#include "platform/single_instance.h"
#include "platform/sound_output.h"
#include "recording/obj_AVI.h"
#include "support/temp_home.h"
#include "viewer/Module_canoe_lane_globals.h"
#include "viewer/Module_canoe_printer.h"
#include "viewer/Module_canoe_viewer_globals.h"
#include "viewer/Viewer_Neighbours.h"

namespace capture_window_test {

namespace box = platform::control_box::simulated;

void Capture_Window_Test::SetUp() {
    Capture_Test::SetUp();
    platform::single_instance::release();
    Module_canoe::Reset_Viewer_Globals();
    Module_canoe::Reset_Printer_Globals();
    Module_canoe::Reset_Lane_Globals();
    Module_vek_Globals::b_Compiled = true;
    Set_End_Program_Hook([this](int) { ++program_ends; });
    std::filesystem::create_directories(folder());
    // The folder and the settings naming it are in place, and the box is plugged in, before the
    // program is installed and a window can open.
    test_support::write_file(
        data_home() / "Kestrova" / "Kestrova.ini",
        "[Canoe]\nevent_name=Regatta\nsave_folder1=" + folder().string() + "\n");
    sound = test_support::Fake_Sound_Device::install();
    box::plug_in();
    Program_Installation::Install();
}

void Capture_Window_Test::TearDown() {
    // Windows go first, while the capture object, the recording and the sound device they may use
    // still exist.
    Window_Registry::Discard_All();
    Viewer_Neighbours::Remove_All_Loaders();
    Module_canoe::obj_Capture.reset();
    Module_recording::Release_obj_AVI();
    // Playing must have ended before the real device is put back, or a sound begun in this test
    // could run on into the exchange.
    platform::sound_output::wait_until_idle();
    test_support::use_real_sound_device();
    platform::single_instance::release();
    Module_canoe::Reset_Viewer_Globals();
    Module_canoe::Reset_Printer_Globals();
    Module_canoe::Reset_Lane_Globals();
    Module_vek_Globals::b_Exiting = false;
    Capture_Test::TearDown();
}

Form_capture_multi_file& Capture_Window_Test::open_window() {
    EXPECT_TRUE(Program_Modes::Open(Program_Modes::Mode::Capture_Files));
    auto* window = Window_Registry::Find<Form_capture_multi_file>();
    EXPECT_NE(window, nullptr);
    // The order matters: the attach arrives through the event loop, and only then does the clock
    // jump over the quiet time. Advancing first would leave the quiet time that follows the attach
    // still to run.
    settle();  // the box's attach
    platform::clock::advance(Form_capture_multi_file::Box_Quiet_ms);
    return *window;
}

void Capture_Window_Test::box_input(int index, bool state) {
    box::set_input(index, state);
    settle();
}

std::string Capture_Window_Test::new_file(int16_t row, const std::string& heat_id) {
    auto& window = Window_Registry::Form<Form_capture_multi_file>();
    const auto r = static_cast<std::size_t>(row);
    window.Text_Heat_ID[r]->setText(QString::fromStdString(heat_id));
    QTest::mouseClick(window.Command_newFile[r], Qt::LeftButton);
    // The name is read from the row's label after the click, so it is the one the window chose.
    // The file's contents may still be on their way to disk; opened and frames_in do the waiting.
    return window.Label_filename[r]->text().toStdString();
}

std::unique_ptr<cls_AVI_handler> Capture_Window_Test::opened(const std::string& path) {
    // Without this wait the file could be read before the pieces handed to the writer are in it.
    // When no capture window is loaded, the file is opened straight away.
    if (auto* window = Window_Registry::Find<Form_capture_multi_file>())
        window->Wait_For_Heat_Files();
    auto file = std::make_unique<cls_AVI_handler>();
    EXPECT_TRUE(file->Open_File(path));
    return file;
}

}  // namespace capture_window_test
