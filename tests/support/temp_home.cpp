/*
 * Gives each test its own home folder and puts the program's global state back to a known start.
 * SetUp() and TearDown() make many of the same resets, so a test neither inherits state from the
 * one before nor leaves its own behind. The file helpers at the end work on raw bytes, with no
 * line-end conversion.
 */
#include "support/temp_home.h"

#include <fstream>
#include <iterator>
#include <random>

#include "core/End_Program.h"
#include "core/Error_Report_Call.h"
#include "core/Module_vek_Globals.h"
#include "core/Window_Registry.h"
#include "platform/clock.h"
#include "platform/control_box_simulated.h"
#include "platform/drive_type.h"
#include "platform/printer.h"
#include "platform/shell_open.h"
#include "platform/sound_output.h"
#include "platform/trace_channel.h"

namespace test_support {
namespace fs = std::filesystem;

void Temp_Home_Test::SetUp() {
    std::random_device rd;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name, cut short: the control box's socket lies inside the home, and a Unix
    // socket's path may not be longer than 107 bytes.
    const std::string name = std::string(info ? info->name() : "x").substr(0, 40);
    // Under /tmp, with a 40-character name and a ten-digit number, the home takes 70 bytes and
    // "/run" makes it 74, leaving 33 of the 107 for the socket's own name. The random number keeps
    // repeated or parallel runs apart.
    home_ = fs::temp_directory_path() / ("kestrova-test-" + name + "-" + std::to_string(rd()));
    fs::create_directories(home_);
    fs::create_directories(runtime_dir());
    // setenv copies the text, so the temporary paths in the next calls may go away afterwards.
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_DATA_HOME", data_home().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_dir().c_str(), 1);
    Module_vek_Globals::Reset_Globals();
    platform::trace_channel::reset();
    platform::clock::use_real();
    platform::drive_type::use_real();
    platform::control_box::simulated::reset();
    prompts = &Scripted_Prompts::install();
    // Nothing a test does may end the test program, print on a real printer or start a
    // desktop program; tests that expect these install their own stand-ins.
    Set_End_Program_Hook([](int code) { ADD_FAILURE() << "End_Program(" << code << ") called"; });
    platform::shell_open::set_opener([](const std::string& url) {
        ADD_FAILURE() << "Unexpected link opened: " << url;
        return false;
    });
    platform::printer::use_none();
    platform::sound_output::use_alsa("null");
}

void Temp_Home_Test::TearDown() {
    // Must come before the backend is replaced, since prompts points into it. The pointer is still
    // null if SetUp() stopped early.
    if (prompts && !prompts->all_answers_used()) {
        ADD_FAILURE() << "Prompt answers were queued but never asked for";
    }
    Window_Registry::Discard_All();
    // SetUp() installs no reporter; this removes one the test may have set.
    Set_Error_Reporter({});
    platform::prompts::set_backend(nullptr);
    prompts = nullptr;
    Module_vek_Globals::Reset_Globals();
    platform::trace_channel::reset();
    platform::clock::use_real();
    platform::drive_type::use_real();
    platform::control_box::simulated::reset();
    Set_End_Program_Hook({});
    platform::shell_open::set_opener({});
    platform::printer::use_system();
    platform::sound_output::use_alsa();
    std::error_code ec;
    // With the error code, a folder that cannot be removed does not throw.
    fs::remove_all(home_, ec);
}

void write_file(const fs::path& path, std::string_view bytes) {
    // A bare file name has no parent folder to create.
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // These iterators keep blanks and line ends. An unopened file ends at once, so missing and
    // empty files look the same.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace test_support
