#pragma once
// Runs an outside program for a test (ffmpeg, ffprobe, xmllint, ...) without a shell and
// collects what it printed.
#include <string>
#include <vector>

namespace test_support {

struct Tool_Result {
    int exit_code = -1;  // -1 when the program could not be started or did not exit
    std::string out;     // standard output, as bytes
    std::string err;     // standard error

    bool ok() const { return exit_code == 0; }
};

// Runs argv[0], looked up on PATH, with the other entries as its arguments.
Tool_Result run_tool(const std::vector<std::string>& argv);

// True when the program is found on PATH.
bool tool_available(const std::string& name);

}  // namespace test_support
