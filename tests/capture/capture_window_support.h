#pragma once
// The capture window as the program builds it: the program's installation, "Capture
// files" opened, the test-pattern camera on the manual pump, the simulated control box
// plugged in and the capture folder and event name in the settings.
#include <QCoreApplication>

#include <filesystem>
#include <memory>
#include <string>

#include "capture/Form_capture_multi_file.h"
#include "capture_test_support.h"
#include "core/Window_Registry.h"
#include "header/Cls_XML_header.h"
#include "recording/cls_AVI_handler.h"
#include "support/fake_sound_device.h"

namespace capture_window_test {

// Bytes of a new heat recording (its header part) and of one frame.
inline constexpr int64_t Header_Bytes = 100005;
inline constexpr int64_t Frame_Bytes = 144000;

// The frames a heat recording holds after its header part, once the capture window's
// writer has written what was handed to it.
inline int64_t frames_in(const std::string& path) {
    if (auto* window = Window_Registry::Find<Form_capture_multi_file>())
        window->Wait_For_Heat_Files();
    return (static_cast<int64_t>(std::filesystem::file_size(path)) - Header_Bytes) / Frame_Bytes;
}

class Capture_Window_Test : public capture_test::Capture_Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // "Capture files" + Go: the capture window, its box quiet time over and the box
    // attached (past its own quiet time too).
    Form_capture_multi_file& open_window();
    // Lets pending events run (the box's signals arrive through the event loop).
    static void settle() { QCoreApplication::processEvents(); }
    // Switches an input of the simulated box and lets its signal arrive.
    static void box_input(int index, bool state);
    // The capture folder the settings name.
    std::filesystem::path folder() const { return home() / "captures"; }
    // Types the heat ID into the row and presses New file; the row's file.
    std::string new_file(int16_t row, const std::string& heat_id);
    // The header document of a heat file.
    static std::unique_ptr<cls_AVI_handler> opened(const std::string& path);

    std::shared_ptr<test_support::Fake_Sound_Device> sound;
    int program_ends = 0;
};

}  // namespace capture_window_test
