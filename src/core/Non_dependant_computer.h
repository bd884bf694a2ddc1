#pragma once
// Facts about the computer and the program that the initialisation and the about window
// collect, from the helper module Non_dependant.
#include <string>

namespace Non_dependant {

// The operating system's system folder: the folder of the system's shared libraries (the
// one holding the C library, such as /usr/lib/x86_64-linux-gnu); "/usr/lib" when it
// cannot be told.
std::string Get_System_Directory();

// This computer's name (the host name, at most 255 characters).
std::string Get_Computer_Name();

// In a built program (b_Compiled): the program file's last-change time,
// "yyyy-mm-dd hh:nn:ss" in local time; otherwise "Not compiled". A program file that
// cannot be found raises File not found (53).
std::string Exe_File_Date();

// True only inside the development environment; the built program is never there.
bool In_IDE();

}  // namespace Non_dependant
