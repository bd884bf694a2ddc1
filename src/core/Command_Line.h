#pragma once
// The command line: the path of a recording to open, as the file manager's "open with"
// or the operator's shell hands it over. The viewer opens it once it has loaded.
#include <string>
#include <string_view>

namespace Module_canoe {

// The program's arguments after its own name, joined by single blanks, as one text.
std::string Command_Line_Text(int argc, const char* const* argv);

// The recording path the command-line text names: the text without its first and last
// character when both are double quotes, otherwise the text as it is.
std::string Recording_Path(std::string_view command_line);

}  // namespace Module_canoe
