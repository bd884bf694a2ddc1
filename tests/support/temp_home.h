#pragma once
// A test fixture that gives each test a fresh temporary home: HOME, XDG_DATA_HOME and
// XDG_RUNTIME_DIR point into a new folder, the globals and the trace search are reset,
// the clock is real, the simulated control box is back at its start state, and prompts
// are answered by a fresh script. End_Program, links handed to the desktop and printing
// are stood in for (an unexpected call fails the test; there is no printer); sounds go to
// ALSA's null device, so no test is heard; every window still loaded is destroyed
// afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/scripted_prompts.h"

namespace test_support {

class Temp_Home_Test : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& home() const { return home_; }
    std::filesystem::path data_home() const { return home_ / ".local" / "share"; }
    std::filesystem::path runtime_dir() const { return home_ / "run"; }

    Scripted_Prompts* prompts = nullptr;

  private:
    std::filesystem::path home_;
};

// Writes bytes to a file, creating its folders.
void write_file(const std::filesystem::path& path, std::string_view bytes);
// Reads a whole file as bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace test_support
