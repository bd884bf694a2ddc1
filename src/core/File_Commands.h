#pragma once
// File-type association of the module File_Commands.
#include <string>

namespace File_Commands {

// Registers the extension as a file type with its description and icon, and the program
// as the program that opens it, for this user on the desktop (platform/file_association):
// the file type, the program entry (whose command passes the file's path as the
// program's one argument), the MIME database, the default application and the icon, in
// this order. Running it again gives the same result: every file is rewritten whole.
//
// True when every step succeeded (a step whose tool is not installed is skipped). At the
// first failed step it shows a message naming the step and why, e.g.
// "Error: writing the program entry failed!", and returns False; the steps before it
// stay done.
bool Create_File_Association(std::string& extension, std::string& program_path,
                             std::string& class_name, std::string& description,
                             std::string& icon_path);

}  // namespace File_Commands
