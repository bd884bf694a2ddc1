/*
 * Joins the program's arguments into one text and takes one enclosing pair of quotes off such a
 * text.
 */
#include "core/Command_Line.h"

namespace Module_canoe {

std::string Command_Line_Text(int argc, const char* const* argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) text += ' ';
        text += argv[i];
    }
    return text;
}

std::string Recording_Path(std::string_view command_line) {
    // A lone quote is both first and last character; the size test leaves it as it is.
    if (command_line.size() >= 2 && command_line.front() == '"' && command_line.back() == '"') {
        command_line = command_line.substr(1, command_line.size() - 2);
    }
    return std::string(command_line);
}

}  // namespace Module_canoe
